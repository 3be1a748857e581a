#include "Alert.h"

#include <Application.h>
#include <Button.h>
#include <Message.h>
#include <TextView.h>

#include "AlertView.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace BPrivate {

// The pressed button's index, handed from the alert's thread to the thread
// waiting in Go(); it outlives the alert.
class AlertResult {
public:
	void Set(int32 index)
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (fIndex < 0)
			fIndex = index;
		fChanged.notify_all();
	}

	int32 Wait()
	{
		std::unique_lock<std::mutex> lock(fLock);
		fChanged.wait(lock, [this] { return fIndex >= 0; });
		return fIndex;
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	int32 fIndex = -1;
};

} // namespace BPrivate

namespace {

const uint32 kMsgButton = '_ABN';
const float kMargin = 10;
const float kMinWidth = 310;
const float kMaxTextWidth = 480;
const float kButtonHeight = 24;
const float kButtonSpacing = 10;
// B_OFFSET_SPACING sets the first button this much further apart.
const float kOffsetGap = 26;
const float kUsualButtonWidth = 75;
const float kButtonPadding = 20;
// Where an alert stands when no locked window is there to centre it on.
const BPoint kDefaultPosition(100, 100);

} // namespace

BAlert::BAlert(const char* title, const char* text, const char* button1,
	const char* button2, const char* button3, button_width width,
	button_spacing spacing, alert_type type) :
	BWindow(BRect(0, 0, kMinWidth - 1, 99), title, B_MODAL_WINDOW_LOOK,
		B_MODAL_APP_WINDOW_FEEL, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
	fTextView(NULL),
	fButtons{NULL, NULL, NULL},
	fButtonCount(0),
	fWidth(width),
	fSpacing(spacing),
	fType(type),
	fResult(std::make_shared<BPrivate::AlertResult>())
{
	BView* background = new BPrivate::AlertView(Bounds(), type);
	AddChild(background);
	fTextView = new BTextView(BRect(0, 0, 0, 0), "_tv_", BRect(0, 0, 0, 0),
		B_FOLLOW_NONE, B_WILL_DRAW);
	fTextView->SetViewColor(background->ViewColor());
	fTextView->MakeEditable(false);
	fTextView->MakeSelectable(false);
	fTextView->SetText(text);
	background->AddChild(fTextView);
	for (const char* label : {button1, button2, button3}) {
		if (label != NULL)
			AddButton(label);
	}
	if (fButtonCount > 0)
		fButtons[DefaultIndex()]->MakeDefault(true);
	Layout();
}

BAlert::~BAlert()
{
}

void
BAlert::AddButton(const char* label)
{
	BMessage* message = new BMessage(kMsgButton);
	message->AddInt32("index", fButtonCount);
	fButtons[fButtonCount] = new BButton(BRect(0, 0, 0, 0), NULL, label,
		message, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	ChildAt(0)->AddChild(fButtons[fButtonCount]);
	fButtonCount++;
}

int32
BAlert::Go()
{
	Layout();
	Place();
	// The alert deletes itself when a button is pressed; only the result
	// may be touched after Show().
	std::shared_ptr<BPrivate::AlertResult> result = fResult;
	Show();
	return result->Wait();
}

BTextView*
BAlert::TextView() const
{
	return fTextView;
}

BButton*
BAlert::ButtonAt(int32 index) const
{
	return index >= 0 && index < fButtonCount ? fButtons[index] : NULL;
}

void
BAlert::MessageReceived(BMessage* message)
{
	int32 index;
	switch (message->what) {
		case kMsgButton:
			if (message->FindInt32("index", &index) == B_OK)
				Finish(index);
			break;
		default:
			BWindow::MessageReceived(message);
	}
}

bool
BAlert::QuitRequested()
{
	fResult->Set(DefaultIndex());
	return true;
}

void
BAlert::Finish(int32 index)
{
	fResult->Set(index);
	Quit();
}

int32
BAlert::DefaultIndex() const
{
	return std::max<int32>(fButtonCount - 1, 0);
}

float
BAlert::ButtonWidth(int32 index) const
{
	auto labelWidth = [this](int32 i) {
		return std::ceil(fButtons[i]->StringWidth(fButtons[i]->Label()))
			+ kButtonPadding;
	};
	switch (fWidth) {
		case B_WIDTH_FROM_LABEL:
			return labelWidth(index);
		case B_WIDTH_FROM_WIDEST: {
			float widest = 0;
			for (int32 i = 0; i < fButtonCount; i++)
				widest = std::max(widest, labelWidth(i));
			return widest;
		}
		default:
			return std::max(kUsualButtonWidth, labelWidth(index));
	}
}

// Sizes the window to the text's lines and the row of buttons.
void
BAlert::Layout()
{
	float textLeft = BPrivate::AlertView::TextLeft(fType);
	float rowWidth = 0;
	for (int32 i = 0; i < fButtonCount; i++)
		rowWidth += ButtonWidth(i) + (i > 0 ? kButtonSpacing : 0);
	if (fSpacing == B_OFFSET_SPACING && fButtonCount > 1)
		rowWidth += kOffsetGap;

	fTextView->SetTextRect(BRect(0, 0, kMaxTextWidth - 1, 0));
	float textWidth = 0;
	for (int32 i = 0; i < fTextView->CountLines(); i++)
		textWidth = std::max(textWidth, std::ceil(fTextView->LineWidth(i)));
	float width = std::max({kMinWidth, textLeft + textWidth + kMargin,
		textLeft + rowWidth + kMargin});
	textWidth = width - textLeft - kMargin;
	fTextView->SetTextRect(BRect(0, 0, textWidth - 1, 0));
	float textHeight = fTextView->TextHeight();
	float height =
		std::max(kMargin + textHeight + kMargin + kButtonHeight + kMargin,
			BPrivate::AlertView::MinHeight(fType));
	// The window first: the views that follow its edges move with it.
	ResizeTo(width - 1, height - 1);

	fTextView->MoveTo(textLeft, kMargin);
	fTextView->ResizeTo(textWidth - 1, std::max(textHeight, 1.0f) - 1);
	float buttonTop = height - kMargin - kButtonHeight;
	float right = width - kMargin;
	for (int32 i = fButtonCount - 1; i >= 0; i--) {
		float buttonWidth = ButtonWidth(i);
		fButtons[i]->MoveTo(right - buttonWidth, buttonTop);
		fButtons[i]->ResizeTo(buttonWidth - 1, kButtonHeight - 1);
		right -= buttonWidth + kButtonSpacing;
		if (i == 1 && fSpacing == B_OFFSET_SPACING)
			right -= kOffsetGap;
	}
}

// Centres the alert over the window whose thread calls Go() (that window is
// locked, so its frame holds still), else puts it at a fixed place.
void
BAlert::Place()
{
	BPoint where = kDefaultPosition;
	for (int32 i = 0; be_app != NULL; i++) {
		BWindow* window = be_app->WindowAt(i);
		if (window == NULL)
			break;
		if (window == this || !window->IsLocked())
			continue;
		BRect over = window->Frame();
		BRect own = Frame();
		where.x = std::max(
			0.0f, std::floor(over.left + (over.Width() - own.Width()) / 2));
		where.y = std::max(
			0.0f, std::floor(over.top + (over.Height() - own.Height()) / 3));
		break;
	}
	MoveTo(where);
}
