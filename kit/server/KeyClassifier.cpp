/*
 * Turns one raw key event into at most one message and keeps the state that later keys depend on.
 * Classify works in order: it refreshes the keymap if needed, notes whether the key is held, then
 * either changes the modifiers for a key with a role or looks up the key's bytes in the table the
 * modifiers select. It has no lock of its own; InputRouter calls it under fLock.
 */
#include "KeyClassifier.h"

#include <KeyMapBuilder.h>
#include <KeymapData.h>

#include <cstdlib>
#include <cstring>

namespace BPrivate {

namespace {

// The modifier bit that each role holds or toggles, by role number.
const uint32 kRoleBits[] = {0, B_CAPS_LOCK, B_SCROLL_LOCK, B_NUM_LOCK,
	B_LEFT_SHIFT_KEY, B_RIGHT_SHIFT_KEY, B_LEFT_COMMAND_KEY,
	B_RIGHT_COMMAND_KEY, B_LEFT_CONTROL_KEY, B_RIGHT_CONTROL_KEY,
	B_LEFT_OPTION_KEY, B_RIGHT_OPTION_KEY, B_MENU_KEY};

const uint32 kLockBits = B_CAPS_LOCK | B_SCROLL_LOCK | B_NUM_LOCK;

uint32
WithSideSummaries(uint32 modifiers)
{
	// The summary bits are rebuilt from the side bits, so with both Shift keys held, letting go of
	// one keeps B_SHIFT_KEY set.
	modifiers &= ~(B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY);
	if (modifiers & (B_LEFT_SHIFT_KEY | B_RIGHT_SHIFT_KEY))
		modifiers |= B_SHIFT_KEY;
	if (modifiers & (B_LEFT_COMMAND_KEY | B_RIGHT_COMMAND_KEY))
		modifiers |= B_COMMAND_KEY;
	if (modifiers & (B_LEFT_CONTROL_KEY | B_RIGHT_CONTROL_KEY))
		modifiers |= B_CONTROL_KEY;
	if (modifiers & (B_LEFT_OPTION_KEY | B_RIGHT_OPTION_KEY))
		modifiers |= B_OPTION_KEY;
	return modifiers;
}

} // namespace

KeyClassifier::KeyClassifier() :
	fMap(nullptr),
	fChars(nullptr),
	fStale(false),
	fLoaded(false),
	fModifiers(0)
{
	memset(fHeld, 0, sizeof(fHeld));
}

KeyClassifier::~KeyClassifier()
{
	free(fMap);
	free(fChars);
}

// A keymap that could not be read is tried again at the next key.
void
KeyClassifier::ReloadIfStale()
{
	if (fLoaded && !fStale && fMap != nullptr)
		return;
	free(fMap);
	free(fChars);
	fMap = nullptr;
	fChars = nullptr;
	get_key_map(&fMap, &fChars);
	fStale = false;
	// Lock settings come from the keymap at the first attempt only; a later reload keeps what the
	// user has toggled.
	if (!fLoaded && fMap != nullptr)
		fModifiers = fMap->lock_settings & kLockBits;
	fLoaded = true;
}

bool
KeyClassifier::Classify(
	uint32 key, bool down, bigtime_t when, BMessage* message)
{
	// fHeld has 16 bytes, one bit for each key from 0 to 127; a higher key would index past it.
	if (key > 127)
		return false;
	ReloadIfStale();
	if (fMap == nullptr)
		return false;
	// Key 75 is in byte 9, with bit 0x80 >> 3 = 0x10.
	const uint8 bit = 0x80 >> (key % 8);
	const bool wasHeld = fHeld[key / 8] & bit;
	fHeld[key / 8] = down ? fHeld[key / 8] | bit : fHeld[key / 8] & ~bit;

	*message = BMessage();
	message->AddInt64("when", when);
	const int32 role = RoleOf(key);
	if (role != 0) {
		const uint32 old = fModifiers;
		// Without the wasHeld test, a repeating Caps Lock would toggle at each repeat.
		if ((down && wasHeld) || !ApplyModifierKey(role, down))
			return false;
		message->what = B_MODIFIERS_CHANGED;
		message->AddInt32("modifiers", (int32)fModifiers);
		message->AddInt32("be:old_modifiers", (int32)old);
		return true;
	}

	const std::string bytes = BytesOf(key, TableFor(fModifiers));
	if (bytes.empty())
		message->what = down ? B_UNMAPPED_KEY_DOWN : B_UNMAPPED_KEY_UP;
	else
		message->what = down ? B_KEY_DOWN : B_KEY_UP;
	message->AddInt32("key", (int32)key);
	message->AddInt32("modifiers", (int32)fModifiers);
	if (!bytes.empty()) {
		message->AddInt8("byte", (int8)bytes[0]);
		message->AddString("bytes", bytes.c_str());
		const std::string raw = BytesOf(key, kNormalTable);
		// The cast keeps a byte such as 0xC3 at 195, where a signed char would give -61.
		message->AddInt32("raw_char", raw.empty() ? 0 : (uint8)raw[0]);
	}
	if (down && wasHeld)
		message->AddInt32("be:key_repeat", 1);
	return true;
}

int32
KeyClassifier::RoleOf(uint32 key) const
{
	for (int32 role = kCapsLockRole; role <= kMenuRole; role++) {
		if (KeyMapModifierKey(fMap, role) == key)
			return role;
	}
	return 0;
}

// Returns whether the modifier state changed.
bool
KeyClassifier::ApplyModifierKey(int32 role, bool down)
{
	const uint32 old = fModifiers;
	const uint32 bit = kRoleBits[role];
	if (bit & kLockBits) {
		if (down)
			fModifiers ^= bit;
	} else
		fModifiers = down ? fModifiers | bit : fModifiers & ~bit;
	fModifiers = WithSideSummaries(fModifiers);
	return fModifiers != old;
}

// The keymap table that the modifiers select.
int32
KeyClassifier::TableFor(uint32 modifiers) const
{
	// Control wins over Shift, Caps Lock and Option.
	if (modifiers & B_CONTROL_KEY)
		return kControlTable;
	const bool shift = modifiers & B_SHIFT_KEY;
	const bool caps = modifiers & B_CAPS_LOCK;
	if (modifiers & B_OPTION_KEY) {
		return caps ? (shift ? kOptionCapsShiftTable : kOptionCapsTable)
					: (shift ? kOptionShiftTable : kOptionTable);
	}
	return caps ? (shift ? kCapsShiftTable : kCapsTable)
				: (shift ? kShiftTable : kNormalTable);
}

std::string
KeyClassifier::BytesOf(uint32 key, int32 table) const
{
	// At the offset stands a length byte, then that many bytes: 2, 0xC3, 0xA9 gives a two-byte
	// string, and 0 gives an empty one, which Classify reports as unmapped.
	const int32 offset = KeyMapTable(fMap, table)[key];
	const uint8 count = (uint8)fChars[offset];
	return std::string(fChars + offset + 1, count);
}

} // namespace BPrivate
