/*
 * Builds a column of radio buttons from one table, kRoles, whose row number is the role number.
 * That index links a button's position, its entry in fRadios and its message code. Attaching the
 * view creates the buttons and then marks the key's present role; RoleOfCode later leads the
 * window from a received code back to the role.
 */
#include "gui/GuiZorvelModifiersView.h"

#include <Box.h>
#include <Message.h>
#include <RadioButton.h>
#include <Window.h>

#include "gui/GuiViewButton.h"
#include "model/keymap.h"

namespace {

struct RoleChoice {
	const char* label;
	const char* name;
	// Must differ between rows and from the window's own 'Modf' and 'Cncl', because the window
	// tests for a role code first.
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
constexpr float kFirstRadioTop = 20;
constexpr float kRadioHeight = 15;

} // namespace

GuiZorvelModifiersView::GuiZorvelModifiersView(
	BRect frame, const char* name, int index) :
	BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	fKey(index),
	fInnerFrame(frame.InsetByCopy(10, 10)),
	fRadios{}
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
	box->SetLabel("Select a modifier");
	AddChild(box);

	for (int role = 0; role < kRoleCount; role++)
		AddRadioButton(box, role);
	AddViewButton(this, BRect(20, 290, 65, 310), "Cancel", 'Cncl', box);
	Window()->SetDefaultButton(
		AddViewButton(this, BRect(75, 290, 120, 310), "Modify", 'Modf', box));

	BKeymap keymap;
	int role = keymap.ModifierNum(fKey);
	// The array has to be full before it is indexed by role. All the buttons share the box as
	// parent, so turning on another one turns this one off.
	fRadios[role]->SetValue(B_CONTROL_ON);
	fRadios[role]->MakeFocus();
	// The window's loop is not running yet, so this is handled before any
	// click.
	Window()->PostMessage(kRoles[role].code);
}

void
GuiZorvelModifiersView::AddRadioButton(BView* box, int role)
{
	// Role 12, the last, gets top 20 + 12 * 20 = 260 and bottom 275, which leaves 15 pixels above
	// the buttons at 290.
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

int
GuiZorvelModifiersView::RoleOfCode(uint32 code)
{
	for (int role = 0; role < kRoleCount; role++) {
		if (kRoles[role].code == code)
			return role;
	}
	// Zero cannot stand for no match, as it is the role of "None".
	return -1;
}
