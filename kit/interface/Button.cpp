/*
 * Adds the default role and the Enter key to BControl's press handling. The role is held twice, as
 * a flag here and as the window's default button; MakeDefault sets both, or just the flag while
 * there is no window.
 */
#include "Button.h"

#include <Window.h>

#include "ControlLook.h"

BButton::BButton(BRect frame, const char* name, const char* label,
	BMessage* message, uint32 resizingMode, uint32 flags) :
	BControl(frame, name, label, message, resizingMode, flags),
	fDefault(false)
{
}

BButton::~BButton()
{
}

void
BButton::MakeDefault(bool isDefault)
{
	if (isDefault == fDefault)
		return;
	fDefault = isDefault;
	Invalidate();
	BWindow* window = Window();
	if (window == NULL)
		return;
	// Giving up the role clears the window's default only if it is still this button, so another
	// button's role survives.
	if (isDefault)
		window->SetDefaultButton(this);
	else if (window->DefaultButton() == this)
		window->SetDefaultButton(NULL);
}

bool
BButton::IsDefault() const
{
	return fDefault;
}

void
BButton::AttachedToWindow()
{
	BControl::AttachedToWindow();
	if (fDefault)
		Window()->SetDefaultButton(this);
}

void
BButton::Draw(BRect)
{
	using namespace BPrivate::ControlLook;
	DrawButton(this, Bounds(), Label(), IsPressed(), fDefault, IsEnabled());
	if (IsFocus())
		DrawFocusUnderline(this, Label(), Bounds(), B_ALIGN_CENTER);
}

void
BButton::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && bytes[0] == B_ENTER && IsEnabled())
		Clicked();
	else
		BControl::KeyDown(bytes, numBytes);
}
