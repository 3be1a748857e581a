// The desktop's layout read as a Be keymap, and the changes written on top of
// it as XKB text, through libxkbcommon alone (no display), on the system's
// XKB data; and the evdev key table they rest on.
#include <gtest/gtest.h>

#include <set>

#include <DesktopLayout.h>
#include <EvdevKeys.h>
#include <KeyCodes.h>
#include <KeymapChanges.h>
#include <XkbComponents.h>
#include <XkbKeymapReader.h>
#include <XkbKeysyms.h>
#include <XkbOverlayWriter.h>

#include "DisplaySnapshot.h"
#include "KeymapFixtures.h"

using namespace BPrivate;

namespace {

const unsigned kXKeyA = 38;

struct LayoutCase {
	XkbRuleNames names;
	// What `setxkbmap -print` gives for them.
	XkbComponents components;
};

const LayoutCase kLayouts[] = {
	{{"evdev", "pc105", "us", "", ""},
		{"complete", "complete", "pc+us+inet(evdev)", ""}},
	{{"evdev", "pc105", "de", "", ""},
		{"complete", "complete", "pc+de+inet(evdev)", ""}},
	{{"evdev", "pc105", "us,ru", ",",
		 "grp:alt_shift_toggle,compose:ralt,ctrl:nocaps"},
		{"complete", "complete",
			"pc+us+ru:2+inet(evdev)+group(alt_shift_toggle)+ctrl(nocaps)"
			"+compose(ralt)",
			""}},
};

struct Overlay {
	xkb_keymap* included = nullptr; // the desktop's components included
	xkb_keymap* onText = nullptr; // on the desktop's whole keymap text

	~Overlay()
	{
		xkb_keymap_unref(included);
		xkb_keymap_unref(onText);
	}
};

xkb_keymap*
CompileText(const BString& text)
{
	xkb_context* context = NewSystemXkbContext();
	xkb_keymap* keymap = xkb_keymap_new_from_string(context, text.String(),
		XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
	xkb_context_unref(context);
	EXPECT_NE(keymap, nullptr) << text.String();
	return keymap;
}

// The result on top of the layout, written both ways and compiled.
void
CompileOverlay(const DesktopLayout& layout, const XkbComponents& components,
	const KeymapData& result, Overlay* overlay)
{
	XkbOverlayWriter writer(layout.Keymap(), layout.Base(), result);
	// Both with the keycode range moved, as every other load moves it.
	XkbServerFit fit = {0, 9};
	overlay->included = CompileText(writer.Keymap(components, fit));
	overlay->onText = CompileText(writer.OnKeymapText(fit));
}

void
Compile(const LayoutCase& test, DesktopLayout* layout)
{
	BString error;
	ASSERT_EQ(layout->Compile(test.names, &error), B_OK) << error.String();
}

// Both forms type alike, and every difference from the desktop is one that
// `allowed` accepts.
template <typename Allowed>
void
ExpectOnlyDifferences(
	const DesktopLayout& layout, const Overlay& overlay, Allowed allowed)
{
	ASSERT_TRUE(overlay.included != nullptr && overlay.onText != nullptr);
	DisplaySnapshot desktop(layout.Keymap());
	DisplaySnapshot included(overlay.included);
	EXPECT_TRUE(
		included.DifferencesFrom(DisplaySnapshot(overlay.onText)).empty());
	for (const Difference& difference : included.DifferencesFrom(desktop))
		EXPECT_TRUE(allowed(difference)) << difference.text;
}

} // namespace

TEST(XkbOverlay, NoChangeWritesNoKeyAndTypesAsTheDesktop)
{
	for (const LayoutCase& test : kLayouts) {
		DesktopLayout layout;
		Compile(test, &layout);
		XkbOverlayWriter writer(
			layout.Keymap(), layout.Base(), layout.Base().data);
		EXPECT_FALSE(writer.HasChangedKeys()) << test.names.BaseName().String();
		Overlay overlay;
		CompileOverlay(layout, test.components, layout.Base().data, &overlay);
		ExpectOnlyDifferences(
			layout, overlay, [](const Difference&) { return false; });
	}
}

// Key A's normal table set to é: only the states of group 1 that select that
// table change (with Num Lock or without); its caps, option and second-group
// levels stay the desktop's, and a change of the control table alone
// writes nothing.
TEST(XkbOverlay, OneChangedCellChangesOnlyTheStatesOfItsTable)
{
	for (const LayoutCase& test : kLayouts) {
		DesktopLayout layout;
		Compile(test, &layout);
		KeymapData result = layout.Base().data;
		result.tables[kControlTable - 1][kKeyS] = Entry("x");
		EXPECT_FALSE(XkbOverlayWriter(layout.Keymap(), layout.Base(), result)
						 .HasChangedKeys());
		result.tables[kNormalTable - 1][kKeyA] = Entry("\u00e9");
		Overlay overlay;
		CompileOverlay(layout, test.components, result, &overlay);
		int changed = 0;
		ExpectOnlyDifferences(
			layout, overlay, [&](const Difference& difference) {
				changed++;
				return difference.keycode == kXKeyA && difference.group == 0
					&& (difference.combination & ~DisplaySnapshot::kNumLock)
					== 0;
			});
		EXPECT_EQ(changed, 2) << test.names.BaseName().String();
		DisplaySnapshot typed(overlay.included);
		EXPECT_EQ(typed.Syms(kXKeyA, 0, 0),
			std::vector<xkb_keysym_t>{XKB_KEY_eacute});
	}
}

// Characters of every kind in every table of one key, a keypad key, roles
// moved: the overlay reads back as the keymap, and keys not changed type
// as the desktop's.
TEST(XkbOverlay, EveryKindOfChangeComesBack)
{
	for (const LayoutCase& test : kLayouts) {
		DesktopLayout layout;
		Compile(test, &layout);
		KeymapData result = layout.Base().data;
		const char* characters[] = {
			"\u2603", "\x1c", "\x10", "\u00e9", "\u20ac", "\x7f", "\x05", "q"};
		for (int32 table = kNormalTable; table <= kOptionCapsShiftTable;
			 table++)
			result.tables[table - 1][kKeyQ] = Entry(characters[table - 1]);
		result.tables[kNormalTable - 1][kKeyPad7] = Entry("x");
		result.tables[kShiftTable - 1][kKeyW] = KeymapEntry{};
		KeymapData roles = result;
		roles.modifierKeys[kLeftOptionRole - 1] = kKeyMenu;
		roles.modifierKeys[kMenuRole - 1] = 0;
		roles.modifierKeys[kLeftControlRole - 1] = kKeyCapsLock;
		roles.modifierKeys[kCapsLockRole - 1] = 0;
		result = KeymapChanges::Between(roles, layout.Base().data)
					 .On(layout.Base().data);
		Overlay overlay;
		CompileOverlay(layout, test.components, result, &overlay);
		ASSERT_NE(overlay.included, nullptr);
		KeymapData back;
		ReadXkbKeymap(overlay.included, &back);
		ExpectSameOnDisplay(back, result);
		std::set<unsigned> changedKeys;
		for (uint32 key : {uint32(kKeyQ), uint32(kKeyPad7), uint32(kKeyW),
				 uint32(kKeyMenu), uint32(kKeyCapsLock),
				 layout.Base().data.modifierKeys[kLeftControlRole - 1]})
			changedKeys.insert(KeyCodeToEvdev(key) + kXKeycodeOffset);
		ExpectOnlyDifferences(
			layout, overlay, [&](const Difference& difference) {
				return changedKeys.count(difference.keycode) != 0;
			});
	}
}

// What a Be keymap can hold of the desktop's layout: the keypad's Num Lock
// level in the shift tables, option on the level-three shift (none on us,
// AltGr on de), Super keys with no role, dead keys with empty cells.
TEST(XkbImport, ReadsTheDesktopFaithfully)
{
	DesktopLayout us, de;
	Compile(kLayouts[0], &us);
	Compile(kLayouts[1], &de);
	const KeymapData& usData = us.Base().data;
	EXPECT_EQ(usData.tables[kNormalTable - 1][kKeyPad7], Entry("\x01"));
	EXPECT_EQ(usData.tables[kShiftTable - 1][kKeyPad7], Entry("7"));
	EXPECT_EQ(usData.tables[kOptionShiftTable - 1][kKeyPad7], Entry("7"));
	EXPECT_EQ(usData.modifierKeys[kLeftOptionRole - 1], 0u);
	EXPECT_EQ(usData.modifierKeys[kRightOptionRole - 1], 0u);
	EXPECT_EQ(
		usData.modifierKeys[kRightCommandRole - 1], uint32(kKeyRightCommand));
	EXPECT_EQ(
		usData.modifierKeys[kLeftControlRole - 1], uint32(kKeyLeftControl));
	for (uint8 super : {kKeyLeftOption, kKeyRightOption}) {
		for (uint32 key : usData.modifierKeys)
			EXPECT_NE(key, uint32(super));
	}
	const KeymapData& deData = de.Base().data;
	EXPECT_EQ(
		deData.modifierKeys[kRightOptionRole - 1], uint32(kKeyRightCommand));
	EXPECT_EQ(deData.tables[kNormalTable - 1][kKeyY], Entry("z"));
	EXPECT_EQ(deData.tables[kOptionTable - 1][kKeyQ], Entry("@"));
	EXPECT_EQ(deData.tables[kNormalTable - 1][kKeyGrave], KeymapEntry{})
		<< "dead circumflex";
	EXPECT_EQ(deData.tables[kNormalTable - 1][kKeyEquals], KeymapEntry{})
		<< "dead acute";
}

TEST(XkbRuleNames, BaseNamesRoundTripAndUnsafeNamesAreRefused)
{
	for (const LayoutCase& test : kLayouts) {
		XkbRuleNames back;
		ASSERT_TRUE(XkbRuleNames::FromBaseName(test.names.BaseName(), &back));
		EXPECT_EQ(back, test.names);
	}
	const XkbRuleNames unsafe[] = {
		{"evdev", "pc105", "-print", "", ""},
		{"evdev", "pc105", "us", "", "ctrl:nocaps -I/tmp"},
		{"../../tmp/rules", "pc105", "us", "", ""},
		{"evdev", "pc105", "", "", ""},
	};
	for (const XkbRuleNames& names : unsafe)
		EXPECT_FALSE(names.IsSafe()) << names.BaseName().String();
	XkbRuleNames names;
	EXPECT_FALSE(XkbRuleNames::FromBaseName("built-in", &names));
	EXPECT_FALSE(XkbRuleNames::FromBaseName(
		"rules=evdev model=pc105 layout=us variant= options= extra", &names));
}

TEST(XkbComponents, ReadsWhatSetxkbmapPrints)
{
	XkbComponents components;
	ASSERT_TRUE(components.Parse(
		"xkb_keymap {\n"
		"\txkb_keycodes  { include \"evdev+aliases(qwerty)\"\t};\n"
		"\txkb_types     { include \"complete\"\t};\n"
		"\txkb_compat    { include \"complete\"\t};\n"
		"\txkb_symbols   { include \"pc+us+inet(evdev)\"\t};\n"
		"\txkb_geometry  { include \"pc(pc105)\"\t};\n"
		"};\n"));
	EXPECT_EQ(components.symbols, "pc+us+inet(evdev)");
	EXPECT_EQ(components.geometry, "pc(pc105)");
	EXPECT_FALSE(components.Parse(
		"xkb_keymap {\n\txkb_types { include \"complete\" };\n};\n"));
	EXPECT_FALSE(components.Parse("xkb_types { include \"complete\" };\n"
								  "xkb_compat { include \"complete\" };\n"
								  "xkb_symbols { include \"pc+us\\\" };\n"));
	EXPECT_FALSE(components.Parse(""));
}

struct KeysymCase {
	uint8 key;
	KeymapEntry entry;
	xkb_keysym_t sym;
};
TEST(XkbKeymap, EntriesBecomeTheKeysymsOfTheirKeys)
{
	const KeysymCase cases[] = {
		{kKeyA, Entry("a"), XKB_KEY_a},
		{kKeyA, Entry("\u00e9"), XKB_KEY_eacute},
		{kKeyA, Entry("\u2603"), 0x1002603},
		{kKeyA, Entry("\x10"), 0x1000010},
		{kKeyF1, Entry("\x10"), XKB_KEY_F1},
		{kKeyPause, Entry("\x10"), XKB_KEY_Pause},
		{kKeyHome, Entry("\x01"), XKB_KEY_Home},
		{kKeyPad7, Entry("\x01"), XKB_KEY_KP_Home},
		{kKeyPad7, Entry("7"), XKB_KEY_KP_7},
		{kKeyEnter, Entry("\n"), XKB_KEY_Return},
		{kKeyPadEnter, Entry("\n"), XKB_KEY_KP_Enter},
		{kKeyBackspace, Entry("\b"), XKB_KEY_BackSpace},
		{kKeyDelete, Entry("\x7f"), XKB_KEY_Delete},
		{kKeyA, Entry(""), XKB_KEY_NoSymbol},
		{kKeyA, Entry("\xc3", 1), XKB_KEY_NoSymbol},
		{kKeyA, Entry("\xc3\xa9\x41", 3), XKB_KEY_NoSymbol},
		{kKeyA, Entry("\xc0\x80", 2), XKB_KEY_NoSymbol},
	};
	for (const KeysymCase& test : cases) {
		EXPECT_EQ(EntryToKeysym(test.key, test.entry), test.sym)
			<< "key " << int(test.key) << " sym " << std::hex << test.sym;
	}
}

// One table for X keycodes: every key of the layout but SysRq and Break has
// an evdev code, no code is used twice, and the lookups invert each other.
TEST(EvdevKeys, EveryKeyOnceAndBack)
{
	std::set<uint32> seen;
	for (int32 i = 0; i < kKeyCodeNameCount; i++) {
		uint8 key = kKeyCodeNames[i].code;
		uint32 evdev = KeyCodeToEvdev(key);
		if (key == kKeySysRq || key == kKeyBreak) {
			EXPECT_EQ(evdev, 0u);
			continue;
		}
		EXPECT_NE(evdev, 0u) << kKeyCodeNames[i].name;
		EXPECT_TRUE(seen.insert(evdev).second) << kKeyCodeNames[i].name;
		EXPECT_EQ(EvdevToKeyCode(evdev), key) << kKeyCodeNames[i].name;
	}
	EXPECT_EQ(int32(seen.size()), kEvdevKeyCount);
	EXPECT_EQ(EvdevToKeyCode(0), -1);
	EXPECT_EQ(EvdevToKeyCode(KeyCodeToEvdev(kKeyA) + 1000), -1);
}
