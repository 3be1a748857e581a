// The "Keyboard" window on the headless display: the physical keyboards it
// draws (keys in place, none overlapping, each Be key code once), the
// labels from the keymap, held keys lit, a click opening "Key Mapping".
#include <gtest/gtest.h>

#include <Window.h>

#include "common/HeadlessApp.h"
#include "gui/GuiKeyboardLayout.h"
#include "gui/GuiKeymapChange.h"
#include "gui/GuiZorvelKeyboardView.h"
#include "gui/GuiZorvelKeyboardWindow.h"
#include "gui/GuiZorvelSelectWindow.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using BPrivate::display_window_id;
using BPrivate::kNoDisplayWindow;

namespace {

// Checks the key tables and model lookup of GuiKeyboardLayout directly, then drives a real window
// through the headless display. In the window tests Open() creates the window and returns its
// display id, and View() turns that id into the view whose labels and frames are examined. Clicks
// and key presses go in through fApp.Display(), and results come back as label text, pixel colours
// or the appearance of another window. Labels depend on the current keymap as well as the layout,
// so two tests change the keymap and read the labels again. Waits between steps let the
// application finish handling one event before the next step relies on it.
typedef GuiKeyboardLayout::Form Form;
// The 0x6A check below uses form >= kJis, so it depends on the numeric order of the enum as well
// as on this list.
const Form kForms[] = {GuiKeyboardLayout::kAnsi, GuiKeyboardLayout::kIso,
	GuiKeyboardLayout::kJis, GuiKeyboardLayout::kAbnt2};

// The comparisons are strict, so keys that merely share an edge do not overlap: with a at x 0,
// width 10, and b at x 10, the test 10 < 0 + 10 fails.
bool
Overlap(const PhysicalKey& a, const PhysicalKey& b)
{
	return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height
		&& b.y < a.y + a.height;
}

TEST(KeyboardLayout, EveryKeyInPlaceOnceAndNoneOverAnother)
{
	for (Form form : kForms) {
		const GuiKeyboardLayout layout(form);
		const auto& keys = layout.Keys();
		std::set<int32> codes;
		for (size_t i = 0; i < keys.size(); i++) {
			const PhysicalKey& key = keys[i];
			EXPECT_TRUE(key.x >= 0 && key.y >= 0
				&& key.x + key.width <= layout.Width()
				&& key.y + key.height <= layout.Height())
				<< "form " << form << " key " << key.code;
			// insert() returns false in second when the code is already in the set, so a duplicate
			// is reported at its second appearance.
			EXPECT_TRUE(codes.insert(key.code).second)
				<< "form " << form << " key " << key.code << " twice";
			// Starting at i + 1 compares a pair once and never a key with itself; Overlap gives
			// the same answer in either order.
			for (size_t j = i + 1; j < keys.size(); j++)
				EXPECT_FALSE(Overlap(key, keys[j]))
					<< "form " << form << ": " << key.code << " (" << key.name
					<< ") and " << keys[j].code << " (" << keys[j].name << ")";
		}
		// The 101 keys every form has, and the ISO key where it belongs.
		for (int32 code : {0x01, 0x11, 0x1E, 0x26, 0x33, 0x3B, 0x47, 0x4B, 0x56,
				 0x5C, 0x5E, 0x60, 0x22, 0x5B, 0x65, 0x63})
			EXPECT_EQ(codes.count(code), 1u) << "form " << form << " " << code;
		EXPECT_EQ(codes.count(0x69),
			form == GuiKeyboardLayout::kIso || form == GuiKeyboardLayout::kAbnt2
				? 1u
				: 0u)
			<< "form " << form;
		// Ro and the ABNT2 /? key; the other JIS keys.
		EXPECT_EQ(codes.count(0x6A), form >= GuiKeyboardLayout::kJis ? 1u : 0u);
		for (int32 code : {0x6B, 0x6C, 0x6D, 0x6E})
			EXPECT_EQ(
				codes.count(code), form == GuiKeyboardLayout::kJis ? 1u : 0u)
				<< "form " << form << " " << code;
	}
}

TEST(KeyboardLayout, TheModelPicksTheForm)
{
	const struct {
		const char* base;
		Form form;
	} cases[] = {
		{"rules=evdev model=pc104 layout=us variant= options=",
			GuiKeyboardLayout::kAnsi},
		{"rules=evdev model=pc105 layout=de variant= options=",
			GuiKeyboardLayout::kIso},
		{"rules=evdev model=jp106 layout=jp variant= options=",
			GuiKeyboardLayout::kJis},
		{"rules=evdev model=abnt2 layout=br variant= options=",
			GuiKeyboardLayout::kAbnt2},
		{"built-in", GuiKeyboardLayout::kIso},
	};
	// Two steps are tested together: the model is taken from the base string, then mapped to a
	// form. "built-in" has no model= field and must still give kIso.
	for (const auto& c : cases) {
		EXPECT_EQ(GuiKeyboardLayout::FormOfModel(
					  GuiKeyboardLayout::ModelOfBase(c.base)),
			c.form)
			<< c.base;
	}
}

class KeyboardWindowTest : public ::testing::Test {
protected:
	// Googletest constructs the fixture, fApp included, before calling SetUp, so DISPLAY is
	// removed after fApp exists but before a test opens a window.
	void SetUp() override { unsetenv("DISPLAY"); }

	display_window_id Open(Form form)
	{
		// No delete is needed, since a BWindow frees itself when it quits.
		new ZorvelKeyboardWindow(BPoint(20, 360), form);
		display_window_id id = fApp.Display().WaitForWindow("Keyboard");
		fApp.WaitIdle();
		return id;
	}

	ZorvelKeyboardView* View(display_window_id id)
	{
		// Stays NULL if the view is not found, which callers must check. The pointer is good only
		// while the window is open.
		ZorvelKeyboardView* view = NULL;
		fApp.WithWindow(id, [&](BWindow* window) {
			view = static_cast<ZorvelKeyboardView*>(
				window->FindView("ZorvelKeyboardView"));
		});
		return view;
	}

	BPoint Middle(BRect frame)
	{
		return BPoint(
			(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
	}

	HeadlessApp fApp;
};

// Characters from the normal and shift tables of the built-in keymap, or
// the key's name where it types none; on the keypad the digit over its
// cursor function, as GNOME's keyboard display shows them. With the normal
// table of keypad 5 empty, as X's Begin leaves it, the key's name stands
// there.
TEST_F(KeyboardWindowTest, KeysSayWhatTheyType)
{
	struct Case {
		int32 code;
		const char* label;
	};
	// A failed ASSERT returns from this lambda only, and the test body goes on. The ISO form is
	// used because the list includes 0x69, which the ANSI and JIS forms lack.
	auto expectLabels = [&](const std::vector<Case>& cases) {
		ZorvelKeyboardView* view = View(Open(GuiKeyboardLayout::kIso));
		ASSERT_NE(view, nullptr);
		for (const Case& c : cases) {
			// Without this count, a code missing from the layout would skip the label check and
			// pass unnoticed.
			int found = 0;
			for (const PhysicalKey& key : view->Layout().Keys()) {
				if (key.code != c.code)
					continue;
				EXPECT_STREQ(view->KeyLabel(key).String(), c.label) << c.code;
				found++;
			}
			EXPECT_EQ(found, 1) << c.code;
		}
	};
	expectLabels({{0x3C, "A\na"}, {0x12, "!\n1"}, {0x69, ">\n<"}, {0x26, "Tab"},
		{0x01, "Esc"}, {0x02, "F1"}, {0x47, "Enter"}, {0x4B, "Shift"},
		{0x5F, "AltGr"}, {0x20, "Home"}, {0x37, "7\nHome"}, {0x38, "8\nUp"},
		{0x39, "9\nPg Up"}, {0x48, "4\nLeft"}, {0x49, "5\n5"},
		{0x4A, "6\nRight"}, {0x58, "1\nEnd"}, {0x59, "2\nDown"},
		{0x5A, "3\nPg Dn"}, {0x64, "0\nIns"}, {0x65, ".\nDel"}});
	fApp.SaveScreenshot(
		fApp.Display().FindWindow("Keyboard"), "keyboard-keypad");

	// Only the lower line of keypad 5 should change, from "5\n5" to "5\nBegin", because the shift
	// table still holds its 5. Keypad 7 is read again to show that its label is unaffected.
	BKeymap keymap;
	keymap.ClearKey(0x49, 1);
	ASSERT_TRUE(ApplyKeymapChange(keymap).ok);
	expectLabels({{0x49, "5\nBegin"}, {0x37, "7\nHome"}});
}

TEST_F(KeyboardWindowTest, HeldKeysLightAndStayLitAfterRelease)
{
	display_window_id id = Open(GuiKeyboardLayout::kAnsi);
	ZorvelKeyboardView* view = View(id);
	ASSERT_NE(view, nullptr);
	// The colour is compared exactly, so the sampled point must fall on the key's background and
	// not on its label.
	const BPoint a = Middle(view->KeyFrame(0x3C)) + BPoint(6, 0);
	const BPoint s = Middle(view->KeyFrame(0x3D)) + BPoint(6, 0);
	const rgb_color lit = {250, 210, 0, 255};
	// Proves the key starts unlit; otherwise the later match could pass without any highlight
	// being drawn.
	EXPECT_NE(fApp.Display().PixelAt(id, a.x, a.y), lit);
	fApp.Display().SetHeldKeys({0x4B, 0x3C});
	EXPECT_TRUE(fApp.PressKey(id, 0x3C));
	EXPECT_EQ(fApp.Display().PixelAt(id, a.x, a.y), lit);
	EXPECT_NE(fApp.Display().PixelAt(id, s.x, s.y), lit);
	fApp.SaveScreenshot(id, "keyboard-held");
	// Nothing held at the next poll: the last combination stays.
	fApp.Display().SetHeldKeys({});
	// The held set is empty here although a key event arrives, so A staying lit shows that an
	// empty set does not clear the highlight.
	EXPECT_TRUE(fApp.PressKey(id, 0x3D));
	EXPECT_EQ(fApp.Display().PixelAt(id, a.x, a.y), lit);
}

TEST_F(KeyboardWindowTest, AClickOnAKeyOpensItsKeyMapping)
{
	for (Form form : kForms) {
		display_window_id id = Open(form);
		ZorvelKeyboardView* view = View(id);
		ASSERT_NE(view, nullptr);
		// The Enter key's frame is asked of the view on each pass, so the click follows the form
		// being shown.
		fApp.Display().Click(id, Middle(view->KeyFrame(0x47)));
		display_window_id details = fApp.Display().WaitForWindow("Key Mapping");
		ASSERT_NE(details, kNoDisplayWindow) << "form " << form;
		fApp.SaveScreenshot(
			id, ("keyboard-form-" + std::to_string(form)).c_str());
		// Both windows are closed before the next pass because windows are looked up by title, and
		// a leftover one could be mistaken for the new one.
		fApp.Display().Close(details);
		fApp.Display().Close(id);
		fApp.WaitIdle();
	}
}

// A change through the picker shows on the keyboard at once.
TEST_F(KeyboardWindowTest, FollowsAChange)
{
	display_window_id id = Open(GuiKeyboardLayout::kIso);
	ZorvelKeyboardView* view = View(id);
	ASSERT_NE(view, nullptr);
	// Returns an empty string if the layout has no key 0x3C, which then fails the comparisons.
	auto labelOfA = [&]() {
		BString label;
		fApp.WithWindow(id, [&](BWindow*) {
			for (const PhysicalKey& key : view->Layout().Keys()) {
				if (key.code == 0x3C)
					label = view->KeyLabel(key);
			}
		});
		return std::string(label.String());
	};
	ASSERT_EQ(labelOfA(), "A\na");
	new ZorvelSelectWindow(BRect(50, 50, 750, 570), 1, 0x3C);
	display_window_id picker =
		fApp.Display().WaitForWindow("Select a character");
	fApp.WaitIdle();
	// The point is (600, 140) in the picker, counted in 20-pixel steps, so a change to its grid or
	// cell size would select another character.
	fApp.Display().Click(picker, BPoint(20 * 29 + 20, 20 * 6 + 20)); // U+00E9
	fApp.WaitIdle();
	fApp.Display().Click(picker, BPoint(655, 480)); // Modify
	fApp.WaitIdle();
	EXPECT_EQ(labelOfA(), "A\n\u00e9");
}

} // namespace
