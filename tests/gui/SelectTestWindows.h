// What the picker and block chooser suites share: a fixture with the
// headless application, reading a window's labels and pixels, clicking and
// waiting, and a window that records the messages it is sent.
#ifndef TESTS_GUI_SELECT_TEST_WINDOWS_H
#define TESTS_GUI_SELECT_TEST_WINDOWS_H

#include <GraphicsDefs.h>
#include <String.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <mutex>
#include <ostream>
#include <vector>

#include "common/HeadlessApp.h"

using BPrivate::display_window_id;

// Failures print texts and colours readably.
inline void
PrintTo(const BString& text, std::ostream* stream)
{
	*stream << '"' << text.String() << '"';
}

inline void
PrintTo(const rgb_color& colour, std::ostream* stream)
{
	*stream << '(' << int(colour.red) << ", " << int(colour.green) << ", "
			<< int(colour.blue) << ", " << int(colour.alpha) << ')';
}

constexpr rgb_color kPanel = {216, 216, 216, 255};
constexpr rgb_color kBlack = {0, 0, 0, 255};

// The centre of the cell in that row and column of the picker's grid.
BPoint CellCentre(int32 row, int32 column);

class SelectFixture : public ::testing::Test {
protected:
	SelectFixture();

	BPrivate::HeadlessDisplay& Display() { return fApp.Display(); }

	// Opens a picker or a
	// block chooser as their openers do, and waits until it has drawn.
	// By default for an entry that holds no character (Left Shift's shift
	// table), where the picker opens on its first page with nothing picked.
	display_window_id OpenPicker(int32 table = 2, int32 key = 0x4B);
	display_window_id OpenChooser();
	// Waits until the newest window with the title is shown and has
	// nothing left to do, and everything else is idle too.
	display_window_id WaitForDrawn(const char* title);
	// The same without waiting for the other windows (one of them may be
	// busy, e.g. waiting for an alert).
	display_window_id WaitForShown(const char* title);

	// The text of the string view `name`, read under the window lock.
	BString LabelText(display_window_id id, const char* name);
	void ClickAndWait(display_window_id id, BPoint where);
	// Tells the picker to show the first page of the block, as the block
	// chooser does.
	void ChooseBlock(display_window_id picker, int32 block);
	bool IsOpen(const char* title);
	// Waits until no window has the title, then for every looper to be
	// idle; false when one is still open after five seconds. (A window that
	// quits may still be on the display for a moment after its loop ended.)
	bool WaitUntilClosed(const char* title);

	// The top left pixel inside the cell's rules (no glyph reaches it).
	rgb_color CellColour(display_window_id id, int32 row, int32 column);
	// Whether any pixel of the cell's inside, or of the area, is near black.
	bool CellHasText(display_window_id id, int32 row, int32 column);
	bool AreaHasText(display_window_id id, BRect area);

	HeadlessApp fApp;
};

// A plain window that records the messages of one code it is sent, with
// their "Table" field (-1 when there is none).
class RecordingWindow : public BWindow {
public:
	RecordingWindow(const char* title, uint32 code);

	void MessageReceived(BMessage* message) override;
	std::vector<int32> Received() const;

private:
	uint32 fCode;
	mutable std::mutex fLock;
	std::vector<int32> fReceived;
};

#endif
