/*
 * Builds a fixed-size window with a menu bar above a labelled box of controls, and reports on
 * standard output what the controls send. The constructor attaches the content view and the box
 * first, then fills the box and adds the menus; from then on the work happens in MessageReceived.
 * Menu codes open the list window or an alert, or ask the application to quit, while key messages
 * and other codes are logged and passed on to BWindow.
 */
#include "ControlsDemoWindow.h"

#include <Alert.h>
#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <RadioButton.h>
#include <StringView.h>
#include <TextView.h>

#include "ListDemoWindow.h"
#include "layer_demo/DemoLog.h"

namespace {

// Runs parallel to kRadioCodes: entry i labels the button that sends code i, so both arrays must
// keep the same order and length.
const char* const kRadios[] = {"None", "Caps Lock", "Right Command"};
const uint32 kRadioCodes[] = {'MdNM', 'MdCL', 'MdRC'};

// The leading spaces centre these lines only in a fixed-width font, which is why the alert's text
// view is switched to be_fixed_font.
const char* kAboutText =
	"          Zorvel\n\n     Controls demo\n"
	"   of the Be-API layer\n\n      see README.md\n\n\n          2026\n\n";

// A code holds four characters with the first in the top byte, so shifting by 24, 16, 8 and 0
// spells it out: 0x436E636C prints as 'Cncl'.
void
LogCode(uint32 code)
{
	DemoLog("controls '%c%c%c%c'", (char)(code >> 24), (char)(code >> 16),
		(char)(code >> 8), (char)code);
}

} // namespace

ControlsDemoWindow::ControlsDemoWindow() :
	BWindow(BRect(20, 40, 400, 340), "Controls Demo", B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
{
	BRect frame = Bounds();
	// The menu bar's frame ends at y = 18, so the content starts right below it at 19.
	frame.top += 19;
	BView* content =
		new BView(frame, "Content", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	content->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(content);
	BBox* box = new BBox(BRect(10, 10, 370, 270), "Box1", B_FOLLOW_NONE);
	box->SetLabel("Keyboard Layout");
	content->AddChild(box);
	AddControls(box);
	AddMenus();
}

void
ControlsDemoWindow::AddMenus()
{
	BMenuBar* bar = new BMenuBar(BRect(0, 0, 10000, 18), "MenuBar");
	AddChild(bar);
	BMenu* file = new BMenu("File");
	bar->AddItem(file);
	file->AddItem(new BMenuItem("Show List", new BMessage('list')));
	file->AddItem(new BMenuItem("Show Alert", new BMessage('alrt')));
	file->AddSeparatorItem();
	file->AddItem(new BMenuItem("Quit", new BMessage('mnqt')));
	BMenu* about = new BMenu("About");
	bar->AddItem(about);
	about->AddItem(new BMenuItem("About", new BMessage('mnab')));
}

void
ControlsDemoWindow::AddControls(BView* box)
{
	box->AddChild(new BStringView(
		BRect(10, 20, 340, 30), "lbl1", "Key(s) pressed hex value :"));
	BStringView* fixed = new BStringView(
		BRect(10, 40, 340, 55), "lbl2", "Modifier              : Left Shift");
	fixed->SetFont(be_fixed_font);
	box->AddChild(fixed);
	BStringView* clipped = new BStringView(BRect(10, 60, 120, 70), "lbl3",
		"18 - 0x12; 75 - 0x4B; 127 - 0x7F, clipped at its frame");
	box->AddChild(clipped);

	// A radio button that is turned on turns off its siblings, so the three get a box of their own
	// as their common parent.
	BBox* choices = new BBox(BRect(10, 85, 150, 165), "Box2", B_FOLLOW_NONE);
	choices->SetLabel("Select a modifier");
	box->AddChild(choices);
	for (int32 i = 0; i < 3; i++) {
		BRadioButton* radio =
			new BRadioButton(BRect(15, 20 + 20 * i, 120, 35 + 20 * i),
				kRadios[i], kRadios[i], new BMessage(kRadioCodes[i]));
		choices->AddChild(radio);
		if (i == 0)
			radio->SetValue(B_CONTROL_ON);
	}

	// Targeted at the box, which hands the codes on to the window.
	const char* labels[] = {"Cancel", "Modify"};
	const uint32 codes[] = {'Cncl', 'Modf'};
	for (int32 i = 0; i < 2; i++) {
		// Steps of 55 put "Cancel" at x 20 to 65 and "Modify" at 75 to 120.
		BButton* button = new BButton(BRect(20 + 55 * i, 185, 65 + 55 * i, 205),
			NULL, labels[i], new BMessage(codes[i]), B_FOLLOW_ALL_SIDES,
			B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE);
		box->AddChild(button);
		// A target must already belong to a looper to be reachable; the box does, because the
		// constructor attaches it before it calls AddControls.
		button->SetTarget(box);
	}
	BButton* table = new BButton(
		BRect(140, 190, 190, 205), NULL, "Table", new BMessage('ScTb'));
	box->AddChild(table);
	BButton* select = new BButton(
		BRect(200, 185, 290, 205), NULL, "Select", new BMessage('TMdf'));
	box->AddChild(select);
	select->MakeDefault(true);
}

void
ControlsDemoWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case 'list':
			(new ListDemoWindow())->Show();
			break;
		case 'alrt':
			ShowAlert();
			break;
		case 'mnab': {
			BAlert* about = new BAlert("About", kAboutText, "Ok", NULL, NULL,
				B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_INFO_ALERT);
			// Must come before Go, which shows the alert, waits for a button and then deletes the
			// alert.
			about->TextView()->SetFontAndColor(be_fixed_font, B_FONT_ALL, NULL);
			DemoLog("about %d", (int)about->Go());
			break;
		}
		case 'mnqt':
			be_app->PostMessage(B_QUIT_REQUESTED);
			break;
		default:
			// DemoLogKeyMessage returns false for anything but a key message, and only then is the
			// bare code logged, so no message gets two lines.
			if (!DemoLogKeyMessage("controls", message))
				LogCode(message->what);
			BWindow::MessageReceived(message);
	}
}

void
ControlsDemoWindow::ShowAlert()
{
	BAlert* alert = new BAlert("Keymap",
		"The keymap could not be loaded.\n\nkeymap: line 12: the key 0x26 "
		"is listed twice, so nothing was changed.",
		"Cancel", "Retry", "Load Anyway", B_WIDTH_AS_USUAL, B_OFFSET_SPACING,
		B_STOP_ALERT);
	// Go returns the button's index from the left, so "Load Anyway" logs "alert 2".
	DemoLog("alert %d", (int)alert->Go());
}

bool
ControlsDemoWindow::QuitRequested()
{
	// Returning true closes only this window; the posted message is what ends the application.
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}
