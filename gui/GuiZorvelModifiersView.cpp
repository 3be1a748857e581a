/*
 * Offers the modifier roles for one key and tells when the chosen role would be taken from another
 * key. The role number ties the parts together: it indexes kRoles and fRadios and is the number
 * passed to the keymap. A radio button only sends its role's code; the window turns that back into
 * a role with RoleOfCode and calls ShowChoice, which fills the two lines.
 */
#include "gui/GuiZorvelModifiersView.h"

#include <Box.h>
#include <Message.h>
#include <RadioButton.h>
#include <StringView.h>
#include <Window.h>

#include "gui/GuiViewButton.h"
#include "model/hex.h"
#include "model/keymap.h"

namespace {

// The code must differ for each role, as RoleOfCode returns the first match.
struct RoleChoice {
	const char* label;
	const char* name;
	uint32 code;
};

// In role order. The control roles use 'MLCN' and 'MRCN' because 'MdLC'
// and 'MdRC' are the command roles'.
const RoleChoice kRoles[GuiZorvelModifiersView::kRoleCount] = {
	{"None", "NotMod", 'MdNM'},
	{"Caps Lock", "CapsLock", 'MdCL'},
	{"Scroll Lock", "ScrollLock", 'MdSL'},
	{"Num Lock", "NumLock", 'MdNL'},
	{"Left Shift", "LeftShift", 'MdLS'},
	{"Right Shift", "RightShift", 'MdRS'},
	{"Left Command", "LeftCommand", 'MdLC'},
	{"Right Command", "RightCommand", 'MdRC'},
	{"Left Control", "LeftControl", 'MLCN'},
	{"Right Control", "RightControl", 'MRCN'},
	{"Left Option", "LeftOption", 'MdLO'},
	{"Right Option", "RightOption", 'MdRO'},
	{"Menu", "Menu", 'MdMN'},
};

// Radio buttons are 20 pixels apart and 15 high.
constexpr float kRadioSpacing = 20;
// The last of the 13 buttons, role 12, starts at 20 + 12 * 20 = 260 and ends at 275, above the
// first line at 285. One more role would start at 280 and run into that line.
constexpr float kFirstRadioTop = 20;
constexpr float kRadioHeight = 15;
// The two lines under the last radio button, the buttons under them.
constexpr float kFirstMoveLineTop = 285;
constexpr float kMoveLineSpacing = 17;
constexpr float kButtonTop = 330;

BString
KeyName(int key)
{
	Hex hex;
	// The cast keeps only the low eight bits, so a key code must be within 0-255 to be named
	// correctly.
	hex.Set(static_cast<unsigned char>(key));
	return BString("key 0x") << hex.GetString();
}

} // namespace

// The control pointers stay null until AttachedToWindow builds the controls, so ShowChoice must
// not be called earlier.
GuiZorvelModifiersView::GuiZorvelModifiersView(
	BRect frame, const char* name, int index) :
	BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	fKey(index),
	fInnerFrame(frame.InsetByCopy(10, 10)),
	fRadios{},
	fMoveLines{}
{
}

GuiZorvelModifiersView::~GuiZorvelModifiersView()
{
}

void
GuiZorvelModifiersView::AttachedToWindow()
{
	BBox* box = new BBox(fInnerFrame, "Box1", B_FOLLOW_NONE,
		B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
	box->SetLabel(BoxLabel(fKey).String());
	AddChild(box);

	// The radio buttons share the box as their parent, which is what makes one turn the others
	// off.
	for (int role = 0; role < kRoleCount; role++)
		AddRadioButton(box, role);
	for (int line = 0; line < 2; line++) {
		const float top = kFirstMoveLineTop + line * kMoveLineSpacing;
		fMoveLines[line] = new BStringView(
			BRect(20, top, fInnerFrame.Width() - 10, top + kRadioHeight),
			line == 0 ? "lbl0" : "lbl1", "", B_FOLLOW_LEFT | B_FOLLOW_TOP,
			B_WILL_DRAW);
		box->AddChild(fMoveLines[line]);
	}
	AddViewButton(this, BRect(20, kButtonTop, 65, kButtonTop + 20), "Cancel",
		'Cncl', box);
	Window()->SetDefaultButton(AddViewButton(this,
		BRect(75, kButtonTop, 120, kButtonTop + 20), "Modify", 'Modf', box));

	BKeymap keymap;
	// The role indexes both fRadios and kRoles, so it must lie within 0-12. SetValue lights the
	// button without sending its message, which is why the code is posted separately.
	int role = keymap.ModifierNum(fKey);
	fRadios[role]->SetValue(B_CONTROL_ON);
	fRadios[role]->MakeFocus();
	// The window's loop is not running yet, so this is handled before any
	// click.
	Window()->PostMessage(kRoles[role].code);
}

void
GuiZorvelModifiersView::AddRadioButton(BView* box, int role)
{
	float top = kFirstRadioTop + role * kRadioSpacing;
	fRadios[role] = new BRadioButton(BRect(20, top, 125, top + kRadioHeight),
		kRoles[role].name, kRoles[role].label, new BMessage(kRoles[role].code),
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	box->AddChild(fRadios[role]);
}

void
GuiZorvelModifiersView::Draw(BRect)
{
}

BString
GuiZorvelModifiersView::BoxLabel(int key)
{
	return BString("Select a modifier for ") << KeyName(key);
}

void
GuiZorvelModifiersView::MoveLines(
	const BKeymap& keymap, int key, int role, BString* first, BString* second)
{
	*first = BString();
	*second = BString();
	const int holder = keymap.ModifierKey(role);
	if (holder == 0 || holder == key)
		return;
	// The move is tried on a copy to see what the old holder has left. If key 0x5c holds Left
	// Control and key 0x3b takes it, the copy tells whether 0x5c still has another role.
	BKeymap after = keymap;
	after.SetModifier(role, key);
	*first = BString(kRoles[role].label)
		<< " is on " << KeyName(holder) << " now;";
	*second = after.IsModifier(holder)
		? BString("that key will stay ") << after.ModifierName(holder)
		: BString("that key will have no role");
}

void
GuiZorvelModifiersView::ShowChoice(int role)
{
	BString first, second;
	MoveLines(BKeymap(), fKey, role, &first, &second);
	// Empty strings are set too, which clears the lines left by the previous choice.
	fMoveLines[0]->SetText(first.String());
	fMoveLines[1]->SetText(second.String());
}

// 'MdNM' gives 0 and 'MLCN' gives 8, so a caller must test for >= 0 and not for nonzero.
int
GuiZorvelModifiersView::RoleOfCode(uint32 code)
{
	for (int role = 0; role < kRoleCount; role++) {
		if (kRoles[role].code == code)
			return role;
	}
	return -1;
}
