// BControl: a view with a label, a value and a message. A press is tracked
// while the mouse is held (the view holds the mouse until release); a release
// inside the control clicks it, and so does Space while it has the focus.
// SetValue redraws and sends nothing.
#ifndef _CONTROL_H
#define _CONTROL_H

#include <Invoker.h>
#include <View.h>

#include <string>

enum { B_CONTROL_OFF = 0, B_CONTROL_ON = 1 };

class BControl : public BView, public BInvoker {
public:
	BControl(BRect frame, const char* name, const char* label,
		BMessage* message, uint32 resizingMode, uint32 flags);
	virtual ~BControl();

	virtual void SetLabel(const char* label);
	const char* Label() const;
	// Redraws; sends nothing.
	virtual void SetValue(int32 value);
	int32 Value() const;
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;

	// Adds "when", "source" and "be:value" to the copy it posts.
	status_t Invoke(BMessage* message = NULL) override;

	// Takes the parent's view colour; the target defaults to the window.
	void AttachedToWindow() override;
	void MouseDown(BPoint where) override;
	void MouseMoved(
		BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	// Space clicks an enabled control.
	void KeyDown(const char* bytes, int32 numBytes) override;
	// Redraws, for the focus mark.
	void MakeFocus(bool focus = true) override;

protected:
	// Pressed and the pointer still inside: drawn pushed in.
	bool IsPressed() const;
	// A press released inside the control.
	virtual void Clicked();

private:
	std::string fLabel;
	int32 fValue;
	bool fEnabled;
	bool fTracking;
	bool fInside;
};

#endif
