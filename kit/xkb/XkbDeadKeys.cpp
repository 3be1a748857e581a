/*
 * Puts dead keysyms into words through one fixed table. DeadKeyOfBase checks its arguments, picks
 * the keysym that the base holds for a key and a Be table, and hands it to DeadKeyText, which
 * searches the table. Both answer with an empty string when there is nothing to name, and neither
 * keeps state between calls.
 */
#include "XkbDeadKeys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include "XkbKeysyms.h"
#include "XkbOverlayWriter.h"
#include "XkbStates.h"

namespace BPrivate {

namespace {

struct DeadKey {
	uint32 keysym;
	// Without the "dead " prefix, which DeadKeyText puts in front.
	const char* mark;
};

// X's names run words together ("dead_abovering"); these are the marks as
// Unicode names them.
const DeadKey kDeadKeys[] = {
	{XKB_KEY_dead_grave, "grave"},
	{XKB_KEY_dead_acute, "acute"},
	{XKB_KEY_dead_circumflex, "circumflex"},
	{XKB_KEY_dead_tilde, "tilde"},
	{XKB_KEY_dead_macron, "macron"},
	{XKB_KEY_dead_breve, "breve"},
	{XKB_KEY_dead_abovedot, "dot above"},
	{XKB_KEY_dead_diaeresis, "diaeresis"},
	{XKB_KEY_dead_abovering, "ring above"},
	{XKB_KEY_dead_doubleacute, "double acute"},
	{XKB_KEY_dead_caron, "caron"},
	{XKB_KEY_dead_cedilla, "cedilla"},
	{XKB_KEY_dead_ogonek, "ogonek"},
	{XKB_KEY_dead_iota, "iota"},
	{XKB_KEY_dead_voiced_sound, "voiced sound"},
	{XKB_KEY_dead_semivoiced_sound, "semi-voiced sound"},
	{XKB_KEY_dead_belowdot, "dot below"},
	{XKB_KEY_dead_hook, "hook"},
	{XKB_KEY_dead_horn, "horn"},
	{XKB_KEY_dead_stroke, "stroke"},
	{XKB_KEY_dead_abovecomma, "comma above"},
	{XKB_KEY_dead_abovereversedcomma, "reversed comma above"},
	{XKB_KEY_dead_doublegrave, "double grave"},
	{XKB_KEY_dead_belowring, "ring below"},
	{XKB_KEY_dead_belowmacron, "macron below"},
	{XKB_KEY_dead_belowcircumflex, "circumflex below"},
	{XKB_KEY_dead_belowtilde, "tilde below"},
	{XKB_KEY_dead_belowbreve, "breve below"},
	{XKB_KEY_dead_belowdiaeresis, "diaeresis below"},
	{XKB_KEY_dead_invertedbreve, "inverted breve"},
	{XKB_KEY_dead_belowcomma, "comma below"},
	{XKB_KEY_dead_currency, "currency"},
	{XKB_KEY_dead_a, "a"},
	{XKB_KEY_dead_A, "A"},
	{XKB_KEY_dead_e, "e"},
	{XKB_KEY_dead_E, "E"},
	{XKB_KEY_dead_i, "i"},
	{XKB_KEY_dead_I, "I"},
	{XKB_KEY_dead_o, "o"},
	{XKB_KEY_dead_O, "O"},
	{XKB_KEY_dead_u, "u"},
	{XKB_KEY_dead_U, "U"},
	{XKB_KEY_dead_small_schwa, "small schwa"},
	{XKB_KEY_dead_capital_schwa, "capital schwa"},
	{XKB_KEY_dead_greek, "greek"},
	{XKB_KEY_dead_lowline, "low line"},
	{XKB_KEY_dead_aboveverticalline, "vertical line above"},
	{XKB_KEY_dead_belowverticalline, "vertical line below"},
	{XKB_KEY_dead_longsolidusoverlay, "long solidus overlay"},
};

} // namespace

BString
DeadKeyText(uint32 keysym)
{
	// Matches by value, so an alias reads as its twin: dead_perispomeni equals dead_tilde and
	// gives "dead tilde". A dead keysym without a row here gives the empty string, like an
	// ordinary one.
	for (const DeadKey& dead : kDeadKeys) {
		if (dead.keysym == keysym)
			return BString("dead ") << dead.mark;
	}
	return BString();
}

BString
DeadKeyOfBase(const KeyboardBase& base, uint8 key, int32 table)
{
	// The bounds come first because `key` indexes base.keysyms below and a uint8 can reach 255;
	// the signed `table` is checked at both ends, so 0 and negative numbers are turned away too.
	if (key >= kKeymapKeyCount || table < kNormalTable
		|| table > kOptionCapsShiftTable || RoleOfKey(base.data, key) != 0)
		return BString();
	// A key's keysyms are indexed by combination, not by Be table number, so the table is
	// converted first, and the conversion takes into account whether the key is on the keypad. An
	// ordinary keysym found there comes back from DeadKeyText as empty.
	return DeadKeyText(base.keysyms[key][XkbStates::CombinationOfTable(
		table, IsKeypadKey(key))]);
}

} // namespace BPrivate
