// The content of the "Choose a modifier" window: one radio button for each
// modifier role 0-12, the key's current role on, and "Cancel" and "Modify".
#ifndef GUI_ZORVEL_MODIFIERS_VIEW_H
#define GUI_ZORVEL_MODIFIERS_VIEW_H

#include <View.h>

class BRadioButton;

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

private:
	void AddRadioButton(BView* box, int role);

	int32 fKey;
	BRect fInnerFrame;
	BRadioButton* fRadios[kRoleCount];
};

#endif
