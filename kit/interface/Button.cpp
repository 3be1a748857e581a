#include "Button.h"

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
}

bool
BButton::IsDefault() const
{
	return fDefault;
}

void
BButton::Draw(BRect)
{
	BPrivate::ControlLook::DrawButton(
		this, Bounds(), Label(), IsPressed(), fDefault, IsEnabled());
}
