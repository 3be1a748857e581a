/*
 * Opens the windows under test on the headless display, then waits, clicks and reads labels or
 * pixels back. The openers go through WaitForDrawn, which adds an application-wide idle wait to
 * WaitForShown. Clicks and block choices also end in that wait, so a test can read the result
 * straight afterwards.
 */
#include "SelectTestWindows.h"

#include <Message.h>
#include <StringView.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "gui/GuiZorvelSelectWindow.h"
#include "gui/GuiZorvelTablesWindow.h"

namespace {

bool
IsNearBlack(rgb_color colour)
{
	// All three channels must be under 100, so a strong single colour such as (250, 210, 0) does
	// not count, nor does the panel's 216 grey.
	return colour.red < 100 && colour.green < 100 && colour.blue < 100;
}

} // namespace

BPoint
CellCentre(int32 row, int32 column)
{
	// Cells repeat every 20 pixels with their insides starting at 11, so row 20, column 12 gives
	// the point (260, 420).
	return BPoint(20 * column + 20, 20 * row + 20);
}

SelectFixture::SelectFixture()
{
	// A load must never reach a real desktop's keyboard.
	unsetenv("DISPLAY");
}

display_window_id
SelectFixture::OpenPicker(int32 table, int32 key)
{
	new ZorvelSelectWindow(BRect(50, 50, 750, 570), table, key);
	return WaitForDrawn("Select a character");
}

display_window_id
SelectFixture::OpenChooser()
{
	new ZorvelTablesWindow(BRect(50, 50, 280, 400));
	return WaitForDrawn("Select a table");
}

display_window_id
SelectFixture::WaitForDrawn(const char* title)
{
	display_window_id id = WaitForShown(title);
	fApp.WaitIdle();
	return id;
}

display_window_id
SelectFixture::WaitForShown(const char* title)
{
	// A window is on the display from its construction, but takes input
	// only once it is shown.
	display_window_id id = Display().WaitForWindow(title);
	// These checks do not stop the test: after a failure the id is still returned, and may be
	// kNoDisplayWindow.
	EXPECT_NE(id, BPrivate::kNoDisplayWindow) << title;
	const auto deadline =
		std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (
		!Display().IsShown(id) && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	EXPECT_TRUE(Display().IsShown(id)) << title;
	Display().WaitIdle(id);
	return id;
}

BString
SelectFixture::LabelText(display_window_id id, const char* name)
{
	// This text survives if the callback never runs, so a comparison fails with a telling value.
	BString text("<no window>");
	fApp.WithWindow(id, [&](BWindow* window) {
		BStringView* label = dynamic_cast<BStringView*>(window->FindView(name));
		text = label != NULL ? label->Text() : "<no label>";
	});
	return text;
}

void
SelectFixture::ClickAndWait(display_window_id id, BPoint where)
{
	Display().Click(id, where);
	fApp.WaitIdle();
}

void
SelectFixture::ChooseBlock(display_window_id picker, int32 block)
{
	BMessage choice('UpTb');
	choice.AddInt32("Table", block);
	Display().LooperOf(picker)->PostMessage(&choice);
	fApp.WaitIdle();
}

bool
SelectFixture::IsOpen(const char* title)
{
	return Display().FindWindow(title) != BPrivate::kNoDisplayWindow;
}

bool
SelectFixture::WaitUntilClosed(const char* title)
{
	const auto deadline =
		std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (IsOpen(title)) {
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	// Reached only once the title is gone; the result is then that of the idle wait.
	return fApp.WaitIdle();
}

rgb_color
SelectFixture::CellColour(display_window_id id, int32 row, int32 column)
{
	return Display().PixelAt(id, 20 * column + 11, 20 * row + 11);
}

bool
SelectFixture::AreaHasText(display_window_id id, BRect area)
{
	for (int32 y = area.top; y <= area.bottom; y++) {
		for (int32 x = area.left; x <= area.right; x++) {
			if (IsNearBlack(Display().PixelAt(id, x, y)))
				return true;
		}
	}
	return false;
}

bool
SelectFixture::CellHasText(display_window_id id, int32 row, int32 column)
{
	// Covers 19 by 19 pixels: column 0 spans x 11 to 29 and column 1 starts at 31, leaving out the
	// rule at 30 between them.
	return AreaHasText(id,
		BRect(
			20 * column + 11, 20 * row + 11, 20 * column + 29, 20 * row + 29));
}

RecordingWindow::RecordingWindow(const char* title, uint32 code) :
	BWindow(BRect(800, 50, 900, 100), title, B_TITLED_WINDOW, 0),
	fCode(code)
{
	// Showing starts the window's thread, so fCode must be set by then.
	Show();
}

void
RecordingWindow::MessageReceived(BMessage* message)
{
	if (message->what != fCode) {
		BWindow::MessageReceived(message);
		return;
	}
	int32 block = -1;
	message->FindInt32("Table", &block);
	// The window's thread appends here while a test's thread may be in Received().
	std::lock_guard<std::mutex> lock(fLock);
	fReceived.push_back(block);
}

std::vector<int32>
RecordingWindow::Received() const
{
	std::lock_guard<std::mutex> lock(fLock);
	// The copy is made before the lock is released, so later messages cannot change what the
	// caller holds.
	return fReceived;
}
