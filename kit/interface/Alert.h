// BAlert: a small application-modal window with a text and one to three
// buttons, sized to its text. Go() shows it, blocks the calling thread (any
// thread, also the main thread before BApplication::Run() and a window's own
// thread) until a button is pressed, returns the button's index and deletes
// the alert. Enter presses the rightmost (default) button; the close box
// counts as that button.
#ifndef _ALERT_H
#define _ALERT_H

#include <Window.h>

#include <memory>

class BButton;
class BTextView;

namespace BPrivate {
class AlertResult;
}

enum alert_type {
	B_EMPTY_ALERT = 0,
	B_INFO_ALERT,
	B_IDEA_ALERT,
	B_WARNING_ALERT,
	B_STOP_ALERT
};

enum button_width {
	B_WIDTH_AS_USUAL = 0,
	B_WIDTH_FROM_WIDEST,
	B_WIDTH_FROM_LABEL
};

enum button_spacing { B_EVEN_SPACING = 0, B_OFFSET_SPACING };

class BAlert : public BWindow {
public:
	BAlert(const char* title, const char* text, const char* button1,
		const char* button2 = NULL, const char* button3 = NULL,
		button_width width = B_WIDTH_AS_USUAL,
		button_spacing spacing = B_EVEN_SPACING,
		alert_type type = B_INFO_ALERT);
	virtual ~BAlert();

	int32 Go();

	BTextView* TextView() const;
	BButton* ButtonAt(int32 index) const;

	void MessageReceived(BMessage* message) override;
	// The close box: the default button.
	bool QuitRequested() override;

private:
	void AddButton(const char* label);
	void Layout();
	void Place();
	float ButtonWidth(int32 index) const;
	void Finish(int32 index);
	int32 DefaultIndex() const;

	BTextView* fTextView;
	BButton* fButtons[3];
	int32 fButtonCount;
	button_width fWidth;
	button_spacing fSpacing;
	alert_type fType;
	std::shared_ptr<BPrivate::AlertResult> fResult;
};

#endif
