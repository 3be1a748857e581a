/*
 * Hosts the drawn keyboard in a fixed-size window and turns window messages into calls on its one
 * view. A single form sizes both the window and the view, so the two match; it comes from the
 * keymap's base name unless the caller gives one. Key messages make the view look at the held keys
 * again, and 'UpLb' makes it relabel them.
 */
#include "gui/GuiZorvelKeyboardWindow.h"

#include <InterfaceDefs.h>
#include <Message.h>
#include <SystemKeymap.h>

#include "gui/GuiZorvelKeyboardView.h"

namespace {

// The desktop's keyboard, as the base the keymap was made against names
// its XKB model.
GuiKeyboardLayout::Form
DesktopForm()
{
	return GuiKeyboardLayout::FormOfModel(GuiKeyboardLayout::ModelOfBase(
		BPrivate::CurrentSystemKeymap().baseName));
}

BRect
WindowFrame(BPoint where, GuiKeyboardLayout::Form form)
{
	return ZorvelKeyboardView::FrameFor(form).OffsetByCopy(where.x, where.y);
}

} // namespace

ZorvelKeyboardWindow::ZorvelKeyboardWindow(BPoint where) :
	ZorvelKeyboardWindow(where, DesktopForm())
{
}

ZorvelKeyboardWindow::ZorvelKeyboardWindow(
	BPoint where, GuiKeyboardLayout::Form form) :
	BWindow(WindowFrame(where, form), "Keyboard", B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE)
{
	ZorvelKeyboardView* view = new ZorvelKeyboardView(
		ZorvelKeyboardView::FrameFor(form), "ZorvelKeyboardView", form);
	view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(view);
	// Show() starts the window's message loop, so the view is attached before it.
	Show();
}

ZorvelKeyboardWindow::~ZorvelKeyboardWindow()
{
}

void
ZorvelKeyboardWindow::MessageReceived(BMessage* message)
{
	// Found by the name the constructor gave the view, so the two strings must stay equal.
	ZorvelKeyboardView* view =
		static_cast<ZorvelKeyboardView*>(FindView("ZorvelKeyboardView"));
	switch (message->what) {
		case B_KEY_DOWN:
		case B_UNMAPPED_KEY_DOWN:
		case B_MODIFIERS_CHANGED:
		case 'KbPl':
			view->KeyPressDetected();
			// 'KbPl' is finished here, while the system's key messages still go on to BWindow.
			if (message->what == 'KbPl')
				break;
			BWindow::MessageReceived(message);
			break;
		case 'UpLb':
			view->KeymapChanged();
			break;
		case 'KbAc':
			Activate();
			break;
		default:
			BWindow::MessageReceived(message);
	}
}

bool
ZorvelKeyboardWindow::QuitRequested()
{
	return true;
}
