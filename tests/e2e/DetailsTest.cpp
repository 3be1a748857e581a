// The "Key Mapping" window on a real X display (Xvfb and openbox), driven
// the way a user drives it: a new shift character through the picker and a
// new modifier role through the chooser, each seen in the window's
// refreshed lines and in what `keymap -d` prints afterwards.
#include <gtest/gtest.h>

#include "X11KeyTable.h"
#include "XSession.h"
#include "common/CommandOutput.h"
#include "common/WaitUntil.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

namespace {

// Key 0x27 is the q key.
const char* const kKey = "0x27";

// In the details window's content (box inset 10): the centre of the
// "Modify" button of line 0-9.
int
ModifyX()
{
	return 10 + 405;
}
int
ModifyY(int line)
{
	return 10 + 60 + 25 * line;
}

// In the picker: the centre of a code point's cell on the first page, and
// its "Modify" button.
int
CellX(int code)
{
	return 20 + 20 * (code % 34);
}
int
CellY(int code)
{
	return 20 + 20 * (code / 34);
}
const int kPickerModifyX = 655;
const int kPickerModifyY = 480;

// In the chooser (box inset 10): a role's radio button and "Modify".
int
RadioX()
{
	return 10 + 30;
}
int
RadioY(int role)
{
	return 10 + 27 + 20 * role;
}
const int kChooserModifyX = 10 + 97;
const int kChooserModifyY = 10 + 340;

const int kMenuRole = 12;
const int kEAcute = 0xE9;

std::string
DumpedKeymap(const std::string& display)
{
	int status;
	std::string text =
		CommandOutput("DISPLAY=" + display + " keymap -d", &status);
	EXPECT_EQ(status, 0);
	return text;
}

// The line of the keymap text that starts with `start`.
std::string
LineStarting(const std::string& text, const std::string& start)
{
	std::istringstream in(text);
	std::string line;
	while (std::getline(in, line)) {
		if (line.compare(0, start.size(), start) == 0)
			return line;
	}
	return "";
}

// The cells of a key line, split at blanks.
std::vector<std::string>
Cells(const std::string& keyLine)
{
	std::istringstream in(keyLine.substr(keyLine.find('=') + 1));
	std::vector<std::string> cells;
	std::string cell;
	while (in >> cell)
		cells.push_back(cell);
	return cells;
}

// The last report of the demo's lines.
std::string
LastReport(const e2e::ChildProcess& demo)
{
	std::string output = demo.Output();
	size_t end = output.rfind("end\n");
	if (end == std::string::npos)
		return "";
	size_t start = output.rfind("end\n", end == 0 ? 0 : end - 1);
	start = start == std::string::npos ? 0 : start + 4;
	return output.substr(start, end - start);
}

std::string
ReportedLine(const e2e::ChildProcess& demo, const std::string& name)
{
	std::string line = LineStarting(LastReport(demo), name + "=");
	return line.empty() ? "" : line.substr(name.size() + 1);
}

} // namespace

TEST(DetailsWindow, ShowsChangesFromThePickerAndTheChooser)
{
	e2e::XSession session;
	// The store made from the display's layout, as the program makes it at
	// its start: the demo's window alone would start from the built-in
	// keymap, and its first change would put every key on the display anew
	// (each one a keyboard notice that the window manager takes seconds to
	// work through).
	ASSERT_EQ(session.Run({"keymap", "--import"}).status, 0);
	e2e::ChildProcess& demo = session.Start({"details_demo", kKey});
	Window details = session.WaitForWindow("Key Mapping");
	ASSERT_NE(details, 0u) << demo.Errors();
	ASSERT_TRUE(demo.WaitForOutput("end\n")) << demo.Errors();
	e2e::WindowGeometry geometry = session.Geometry(details);
	EXPECT_EQ(geometry.width, 461);
	EXPECT_EQ(geometry.height, 336);

	// The lines as the display's own keymap gives them.
	std::vector<std::string> cells =
		Cells(LineStarting(DumpedKeymap(session.DisplayName()),
			std::string("Key ") + kKey + " ="));
	ASSERT_EQ(cells.size(), 9u);
	EXPECT_EQ(cells[0], "'q'");
	EXPECT_EQ(ReportedLine(demo, "lblIndex"), "Selected key index : 39 - 0x27");
	EXPECT_EQ(
		ReportedLine(demo, "lbl0"), "Modifier              : Not a modifier");
	EXPECT_EQ(ReportedLine(demo, "lbl1"),
		"Normal Map            : UTF-8/ASCII Code 113 - \"q\"");
	session.SaveScreenshot(session.Capture(details), "details");

	// The shift character through the picker.
	session.Activate(details);
	session.Click(details, ModifyX(), ModifyY(2));
	Window picker = session.WaitForWindow("Select a character");
	ASSERT_NE(picker, 0u);
	session.Activate(picker);
	session.Click(picker, CellX(kEAcute), CellY(kEAcute));
	session.Click(picker, kPickerModifyX, kPickerModifyY);
	ASSERT_TRUE(session.WaitForNoWindow("Select a character"));
	const std::string shiftLine =
		"Shift Map             : UTF-8 Code xC3xA9    - \"\xC3\xA9\"";
	EXPECT_TRUE(WaitUntil([&] {
		return ReportedLine(demo, "lbl2") == shiftLine;
	})) << ReportedLine(demo, "lbl2");

	// The role through the chooser.
	session.Activate(details);
	session.Click(details, ModifyX(), ModifyY(0));
	Window chooser = session.WaitForWindow("Choose a modifier");
	ASSERT_NE(chooser, 0u);
	session.Activate(chooser);
	const BPrivate::Framebuffer unchosen = session.CaptureSettled(chooser);
	session.Click(chooser, RadioX(), RadioY(kMenuRole));
	session.SaveScreenshot(
		session.CaptureSettled(chooser, &unchosen), "modifiers");
	session.Click(chooser, kChooserModifyX, kChooserModifyY);
	ASSERT_TRUE(session.WaitForNoWindow("Choose a modifier"));
	EXPECT_TRUE(WaitUntil([&] {
		return ReportedLine(demo, "lbl0") == "Modifier              : Menu";
	})) << ReportedLine(demo, "lbl0");
	EXPECT_EQ(ReportedLine(demo, "lbl2"), shiftLine);
	EXPECT_EQ(ReportedLine(demo, "lblIndex"), "Selected key index : 39 - 0x27");

	std::string after = DumpedKeymap(session.DisplayName());
	EXPECT_EQ(LineStarting(after, "Menu ="), "Menu = 0x27");
	cells = Cells(LineStarting(after, std::string("Key ") + kKey + " ="));
	ASSERT_EQ(cells.size(), 9u);
	EXPECT_EQ(cells[0], "'q'");
	EXPECT_EQ(cells[1], "0xC3A9");

	session.Close(details);
	EXPECT_TRUE(session.WaitForNoWindow("Key Mapping"));
}

// On a desktop whose layout has dead keys, the rows of such a key name them
// as the display's keymap has them, and the control line says that X makes
// control characters, with its "Modify" off.
TEST(DetailsWindow, RowsSayWhatTheDisplayGivesForDeadKeysAndControl)
{
	struct Case {
		const char* layout;
		const char* variant;
		const char* key;
		KeySym normal, shift;
		const char* normalLine;
		const char* shiftLine;
		const char* screenshot;
	};
	const Case cases[] = {
		{"de", "", "0x1D", XK_dead_acute, XK_dead_grave,
			"Normal Map            : dead acute",
			"Shift Map             : dead grave", "details-dead-de"},
		{"us", "intl", "0x46", XK_dead_acute, XK_dead_diaeresis,
			"Normal Map            : dead acute",
			"Shift Map             : dead diaeresis", "details-dead-us-intl"},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.layout + std::string("(") + test.variant + ")");
		e2e::XSession session;
		ASSERT_EQ(session
					  .Run({"setxkbmap", "-layout", test.layout, "-variant",
						  test.variant})
					  .status,
			0);
		ASSERT_EQ(session.Run({"keymap", "--import"}).status, 0);
		const KeyCode code =
			BPrivate::KeyCodeToXKeycode(std::stoi(test.key, nullptr, 16));
		EXPECT_EQ(
			XkbKeycodeToKeysym(session.Connection(), code, 0, 0), test.normal);
		EXPECT_EQ(
			XkbKeycodeToKeysym(session.Connection(), code, 0, 1), test.shift);

		e2e::ChildProcess& demo = session.Start({"details_demo", test.key});
		Window details = session.WaitForWindow("Key Mapping");
		ASSERT_NE(details, 0u) << demo.Errors();
		ASSERT_TRUE(demo.WaitForOutput("end\n")) << demo.Errors();
		EXPECT_EQ(ReportedLine(demo, "lbl1"), test.normalLine);
		EXPECT_EQ(ReportedLine(demo, "lbl2"), test.shiftLine);
		EXPECT_EQ(ReportedLine(demo, "lbl9"),
			"Control Map           : X makes control characters");
		session.SaveScreenshot(
			session.CaptureSettled(details), test.screenshot);

		session.Activate(details);
		session.Click(details, ModifyX(), ModifyY(9));
		EXPECT_EQ(session.WaitForWindow("Select a character", 500), 0u);
		session.Click(details, ModifyX(), ModifyY(2));
		EXPECT_NE(session.WaitForWindow("Select a character"), 0u);
	}
}
