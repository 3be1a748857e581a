/*
 * Builds the keys of one physical keyboard form as rectangles in key units, and finds the form
 * from an XKB base name. ModelOfBase cuts the model out of that name and FormOfModel turns it into
 * the form the constructor takes. The constructor then fills fKeys in steps: the shared block, the
 * row ends of the form, its extra keys and the blocks on the right. The order matters, because the
 * extra-keys step also moves and removes keys added before it.
 */
#include "gui/GuiKeyboardLayout.h"

#include <algorithm>
#include <string>

namespace {

// The rows' tops: the function keys, a gap, then five rows.
constexpr float kFunctionRow = 0;
constexpr float kRow1 = 1.5f, kRow2 = 2.5f, kRow3 = 3.5f, kRow4 = 4.5f,
				kRow5 = 5.5f;
// The navigation block and the keypad start here.
constexpr float kNavigation = 15.25f;
// The main block ends at 15 and the navigation block is three keys wide, 15.25 + 3 = 18.25, so a
// quarter unit stays free before each block.
constexpr float kKeypad = 18.5f;

} // namespace

GuiKeyboardLayout::GuiKeyboardLayout(Form form) :
	fForm(form)
{
	AddMainBlock();
	if (form == kAnsi)
		AddAnsiRows();
	else
		AddIsoRows();
	// Must follow the main block and the ISO rows: Reshape changes only keys already in fKeys and
	// does nothing for a code it cannot find.
	AddExtraKeys();
	AddRightBlocks();
}

GuiKeyboardLayout::Form
GuiKeyboardLayout::FormOfModel(const BString& model)
{
	const std::string name(model.String());
	if (name == "pc104" || name == "pc101" || name == "pc104alt")
		return kAnsi;
	// A prefix test, so jp106 and any other model starting with "jp" share the JIS form; the other
	// names must match in full.
	if (name.starts_with("jp"))
		return kJis;
	if (name == "abnt2")
		return kAbnt2;
	// An empty model, which ModelOfBase gives when the base names none, ends here too.
	return kIso;
}

BString
GuiKeyboardLayout::ModelOfBase(const BString& baseName)
{
	const std::string name(baseName.String());
	const size_t start = name.find("model=");
	if (start == std::string::npos)
		return "";
	// Skips the six characters of "model=". In "rules=evdev model=pc105 layout=us" start is 12,
	// from is 18 and end is 23, which gives "pc105"; with no later space the rest of the name is
	// taken.
	const size_t from = start + 6;
	const size_t end = name.find(' ', from);
	return BString(
		name.substr(
				from, end == std::string::npos ? std::string::npos : end - from)
			.c_str());
}

float
GuiKeyboardLayout::Width() const
{
	return kKeypad + 4;
}

float
GuiKeyboardLayout::Height() const
{
	return kRow5 + 1;
}

// Every form shares the function keys, the digits, the letters' rows and
// the bottom row; the rows' ends differ.
void
GuiKeyboardLayout::AddMainBlock()
{
	fKeys.push_back({0x01, 0, kFunctionRow, 1, 1, "Esc"});
	static const char* const kFunctionNames[12] = {"F1", "F2", "F3", "F4", "F5",
		"F6", "F7", "F8", "F9", "F10", "F11", "F12"};
	for (int32 i = 0; i < 12; i++) {
		// The integer division i / 4 adds half a unit after every four keys: F1 is at 2, F5 at
		// 6.5, F9 at 11 and F12 at 14, so the row ends at 15, level with Backspace.
		const float x = 2 + i + 0.5f * (i / 4);
		fKeys.push_back({0x02 + i, x, kFunctionRow, 1, 1, kFunctionNames[i]});
	}
	fKeys.push_back({0x0E, kNavigation, kFunctionRow, 1, 1, "PrtSc"});
	fKeys.push_back({0x0F, kNavigation + 1, kFunctionRow, 1, 1, "ScrLk"});
	fKeys.push_back({0x10, kNavigation + 2, kFunctionRow, 1, 1, "Pause"});

	for (int32 i = 0; i < 13; i++)
		fKeys.push_back({0x11 + i, (float)i, kRow1, 1, 1, ""});
	fKeys.push_back({0x1E, 13, kRow1, 2, 1, "Backspace"});
	fKeys.push_back({0x26, 0, kRow2, 1.5f, 1, "Tab"});
	for (int32 i = 0; i < 12; i++)
		fKeys.push_back({0x27 + i, 1.5f + i, kRow2, 1, 1, ""});
	fKeys.push_back({0x3B, 0, kRow3, 1.75f, 1, "Caps Lock"});
	for (int32 i = 0; i < 11; i++)
		fKeys.push_back({0x3C + i, 1.75f + i, kRow3, 1, 1, ""});
	for (int32 i = 0; i < 10; i++)
		fKeys.push_back({0x4C + i, 2.25f + i, kRow4, 1, 1, ""});

	fKeys.push_back({0x5C, 0, kRow5, 1.25f, 1, "Ctrl"});
	fKeys.push_back({0x66, 1.25f, kRow5, 1.25f, 1, "Super"});
	fKeys.push_back({0x5D, 2.5f, kRow5, 1.25f, 1, "Alt"});
	fKeys.push_back({0x5E, 3.75f, kRow5, 6.25f, 1, "Space"});
	fKeys.push_back({0x5F, 10, kRow5, 1.25f, 1, "AltGr"});
	fKeys.push_back({0x67, 11.25f, kRow5, 1.25f, 1, "Super"});
	fKeys.push_back({0x68, 12.5f, kRow5, 1.25f, 1, "Menu"});
	fKeys.push_back({0x60, 13.75f, kRow5, 1.25f, 1, "Ctrl"});
}

void
GuiKeyboardLayout::AddAnsiRows()
{
	fKeys.push_back({0x33, 13.5f, kRow2, 1.5f, 1, ""});
	fKeys.push_back({0x47, 12.75f, kRow3, 2.25f, 1, "Enter"});
	fKeys.push_back({0x4B, 0, kRow4, 2.25f, 1, "Shift"});
	fKeys.push_back({0x56, 12.25f, kRow4, 2.75f, 1, "Shift"});
}

// The tall Enter, the key left of it on the home row, and the key between
// left Shift and Z.
void
GuiKeyboardLayout::AddIsoRows()
{
	// Two units high, so it also closes the home row, where the key at 12.75 ends at 13.75.
	fKeys.push_back({0x47, 13.75f, kRow2, 1.25f, 2, "Enter"});
	fKeys.push_back({0x33, 12.75f, kRow3, 1, 1, ""});
	fKeys.push_back({0x4B, 0, kRow4, 1.25f, 1, "Shift"});
	fKeys.push_back({0x69, 1.25f, kRow4, 1, 1, ""});
	// JIS and ABNT2 have one more key at 12.25, so right Shift starts at 13.25 and is 1.75 wide;
	// either way it ends at 15.
	const bool shortShift = fForm == kJis || fForm == kAbnt2;
	fKeys.push_back({0x56, shortShift ? 13.25f : 12.25f, kRow4,
		shortShift ? 1.75f : 2.75f, 1, "Shift"});
}

// The keys of the Japanese and Brazilian keyboards (the Ro key and the
// ABNT2 /? key are one key code, AB11).
void
GuiKeyboardLayout::AddExtraKeys()
{
	if (fForm == kJis || fForm == kAbnt2)
		fKeys.push_back(
			{0x6A, 12.25f, kRow4, 1, 1, fForm == kJis ? "Ro" : "/?"});
	if (fForm != kJis)
		return;
	fKeys.push_back({0x6B, 13, kRow1, 1, 1, "Yen"});
	fKeys.push_back({0x6D, 3.75f, kRow5, 1, 1, "Muhenkan"});
	fKeys.push_back({0x6C, 8.75f, kRow5, 1.25f, 1, "Henkan"});
	fKeys.push_back({0x6E, 10, kRow5, 1, 1, "Kana"});
	// The space bar is short on a JIS keyboard and the keys beside it move;
	// there is no key beside left Shift and no right Super.
	Reshape(0x5E, 4.75f, 4);
	Reshape(0x1E, 14, 1);
	Reshape(0x4B, 0, 2.25f);
	Reshape(0x5F, 11, 1.25f);
	Reshape(0x68, 12.25f, 1.5f);
	Reshape(0x60, 13.75f, 1.25f);
	// Left Shift, now 2.25 wide, covers the place of 0x69, and AltGr and Menu cover that of 0x67,
	// so both would overlap their neighbours if they stayed.
	std::erase_if(fKeys, [](const PhysicalKey& key) {
		return key.code == 0x67 || key.code == 0x69;
	});
}

void
GuiKeyboardLayout::Reshape(int32 code, float x, float width)
{
	for (PhysicalKey& key : fKeys) {
		if (key.code == code) {
			key.x = x;
			key.width = width;
		}
	}
}

void
GuiKeyboardLayout::AddRightBlocks()
{
	fKeys.push_back({0x1F, kNavigation, kRow1, 1, 1, "Insert"});
	fKeys.push_back({0x20, kNavigation + 1, kRow1, 1, 1, "Home"});
	fKeys.push_back({0x21, kNavigation + 2, kRow1, 1, 1, "PgUp"});
	fKeys.push_back({0x34, kNavigation, kRow2, 1, 1, "Delete"});
	fKeys.push_back({0x35, kNavigation + 1, kRow2, 1, 1, "End"});
	fKeys.push_back({0x36, kNavigation + 2, kRow2, 1, 1, "PgDn"});
	fKeys.push_back({0x57, kNavigation + 1, kRow4, 1, 1, "Up"});
	fKeys.push_back({0x61, kNavigation, kRow5, 1, 1, "Left"});
	fKeys.push_back({0x62, kNavigation + 1, kRow5, 1, 1, "Down"});
	fKeys.push_back({0x63, kNavigation + 2, kRow5, 1, 1, "Right"});

	fKeys.push_back({0x22, kKeypad, kRow1, 1, 1, "Num"});
	fKeys.push_back({0x23, kKeypad + 1, kRow1, 1, 1, ""});
	fKeys.push_back({0x24, kKeypad + 2, kRow1, 1, 1, ""});
	fKeys.push_back({0x25, kKeypad + 3, kRow1, 1, 1, ""});
	const int32 padRows[3][3] = {
		{0x37, 0x38, 0x39}, {0x48, 0x49, 0x4A}, {0x58, 0x59, 0x5A}};
	const float rowTops[3] = {kRow2, kRow3, kRow4};
	// Only three columns: in these rows the fourth holds the two keys of double height added
	// below.
	for (int32 row = 0; row < 3; row++) {
		for (int32 column = 0; column < 3; column++) {
			const int32 code = padRows[row][column];
			fKeys.push_back({code, kKeypad + column, rowTops[row], 1, 1,
				code == 0x49 ? "Begin" : ""});
		}
	}
	fKeys.push_back({0x3A, kKeypad + 3, kRow2, 1, 2, ""});
	fKeys.push_back({0x5B, kKeypad + 3, kRow4, 1, 2, "Enter"});
	fKeys.push_back({0x64, kKeypad, kRow5, 2, 1, ""});
	fKeys.push_back({0x65, kKeypad + 2, kRow5, 1, 1, ""});
}
