// The content of the "Choose a modifier" window, for one key that its box
// names: one radio button for each modifier role 0-12, the key's current
// role on, two lines that tell when the chosen role is on another key now,
// and "Cancel" and "Modify".
#ifndef GUI_ZORVEL_MODIFIERS_VIEW_H
#define GUI_ZORVEL_MODIFIERS_VIEW_H

#include <String.h>
#include <View.h>

class BKeymap;
class BRadioButton;
class BStringView;

class GuiZorvelModifiersView : public BView {
public:
	// Role 0 (no role) and the twelve modifier roles.
	static constexpr int kRoleCount = 13;

	GuiZorvelModifiersView(BRect frame, const char* name, int index);
	~GuiZorvelModifiersView() override;

	// Builds the controls, turns the key's current role on and posts that
	// role's message to the window, so it is the window's pending choice
	// before any click arrives.
	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;

	// The role 0-12 whose radio button sends `code`; -1 for any other code.
	static int RoleOfCode(uint32 code);

	// "Select a modifier for key 0x<two hex digits>".
	static BString BoxLabel(int key);
	// When `role` is on another key than `key` in `keymap`, the two lines
	// that say so and what that key keeps once `key` takes it; two empty
	// lines otherwise.
	static void MoveLines(const BKeymap& keymap, int key, int role,
		BString* first, BString* second);
	// Shows the lines for the chosen role, from a fresh snapshot.
	void ShowChoice(int role);

private:
	void AddRadioButton(BView* box, int role);

	int32 fKey;
	BRect fInnerFrame;
	BRadioButton* fRadios[kRoleCount];
	BStringView* fMoveLines[2];
};

#endif
