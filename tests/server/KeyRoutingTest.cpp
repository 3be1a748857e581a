// The shared input routing: key messages by kind from the system keymap,
// the modifier and lock state, mouse messages, and modality.
#include <KeyboardDefs.h>
#include <Looper.h>
#include <Message.h>

#include "DefaultKeymap.h"
#include "InputRouter.h"
#include "KeymapStore.h"

#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using BPrivate::InputRouter;

namespace {

// Keeps copies of the messages it gets, B_QUIT_REQUESTED too.
class Inbox : public BLooper {
public:
	// Run starts the looper's own thread, so it comes last, once the members that thread uses are
	// built.
	Inbox() :
		BLooper("inbox")
	{
		Run();
	}

	// The base class is not called, so a B_QUIT_REQUESTED is only recorded and does not end the
	// looper. The message is copied because the looper deletes it after dispatch.
	void DispatchMessage(BMessage* message, BHandler*) override
	{
		std::lock_guard<std::mutex> lock(fMutex);
		fMessages.push_back(*message);
	}

	// Every message so far, once the queue is empty.
	std::vector<BMessage> Drain()
	{
		// The looper dispatches in the order of its queue, so once the fence is the last message
		// kept, whatever was queued before it has been kept too. The fence itself is cut off the
		// result.
		BMessage fence('fnce');
		PostMessage(&fence);
		for (int i = 0; i < 5000; i++) {
			{
				std::lock_guard<std::mutex> lock(fMutex);
				if (!fMessages.empty() && fMessages.back().what == 'fnce') {
					std::vector<BMessage> messages(
						fMessages.begin(), fMessages.end() - 1);
					// Emptied so that the next Drain gives only what came since;
					// NavigationKeysGiveBesBytes drains the same inbox twice.
					fMessages.clear();
					return messages;
				}
			}
			// Slept outside the lock's scope, or the looper thread could not add messages
			// meanwhile. With 5000 rounds the wait lasts at least five seconds before it fails.
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		ADD_FAILURE() << "the inbox did not drain";
		return {};
	}

private:
	// Guards fMessages, which the looper's thread fills and the test's thread reads and clears.
	std::mutex fMutex;
	std::vector<BMessage> fMessages;
};

// Starts from -1 because 0 is a real value for "modifiers" and "buttons".
int32
Int32(const BMessage& message, const char* name)
{
	int32 value = -1;
	message.FindInt32(name, &value);
	return value;
}

// "(none)" tells a message without the field from one whose string is empty.
std::string
Bytes(const BMessage& message)
{
	const char* bytes = nullptr;
	return message.FindString("bytes", &bytes) == B_OK ? bytes : "(none)";
}

// Window 1 is shown and not modal from the start. The two modal inboxes run as well, but get
// nothing from the router until a test adds their windows.
class RoutingTest : public ::testing::Test {
protected:
	RoutingTest()
	{
		fRouter.AddWindow(1, fMain, false);
		fRouter.SetWindowShown(1, true);
	}
	~RoutingTest() override
	{
		// Quit must be called with the looper locked, and it deletes the looper, so the inboxes
		// are made with new and never deleted here.
		for (Inbox* inbox : {fMain, fModal, fSecondModal}) {
			inbox->Lock();
			inbox->Quit();
		}
	}

	void Press(int32 window, uint32 key)
	{
		fRouter.KeyEvent(window, key, true);
		fRouter.KeyEvent(window, key, false);
	}

	InputRouter fRouter;
	Inbox* fMain = new Inbox;
	Inbox* fModal = new Inbox;
	Inbox* fSecondModal = new Inbox;
};

} // namespace

TEST_F(RoutingTest, KeysByKind)
{
	const uint32 kA = 0x3c, kF1 = 0x02, kLeftShift = 0x4b, kCapsLock = 0x3b;
	Press(1, kA);
	Press(1, kF1);
	fRouter.KeyEvent(1, kLeftShift, true);
	fRouter.KeyEvent(1, kLeftShift, true); // auto-repeat of a modifier
	Press(1, kA);
	fRouter.KeyEvent(1, kLeftShift, false);
	// One tap of Caps Lock gives a single B_MODIFIERS_CHANGED and the lock outlasts the release,
	// so the next A is a capital; the second tap brings the modifiers back to 0.
	Press(1, kCapsLock);
	Press(1, kA);
	Press(1, kCapsLock);

	const std::vector<BMessage> got = fMain->Drain();
	struct Expected {
		uint32 what;
		int32 key;
		std::string bytes;
		int32 modifiers;
	} const expected[] = {
		{B_KEY_DOWN, 0x3c, "a", 0},
		{B_KEY_UP, 0x3c, "a", 0},
		{B_KEY_DOWN, 0x02, "\x10", 0},
		{B_KEY_UP, 0x02, "\x10", 0},
		{B_MODIFIERS_CHANGED, -1, "(none)", B_SHIFT_KEY | B_LEFT_SHIFT_KEY},
		{B_KEY_DOWN, 0x3c, "A", B_SHIFT_KEY | B_LEFT_SHIFT_KEY},
		{B_KEY_UP, 0x3c, "A", B_SHIFT_KEY | B_LEFT_SHIFT_KEY},
		{B_MODIFIERS_CHANGED, -1, "(none)", 0},
		{B_MODIFIERS_CHANGED, -1, "(none)", B_CAPS_LOCK},
		{B_KEY_DOWN, 0x3c, "A", B_CAPS_LOCK},
		{B_KEY_UP, 0x3c, "A", B_CAPS_LOCK},
		{B_MODIFIERS_CHANGED, -1, "(none)", 0},
	};
	ASSERT_EQ(got.size(), std::size(expected));
	for (size_t i = 0; i < got.size(); i++) {
		SCOPED_TRACE(i);
		EXPECT_EQ(got[i].what, expected[i].what);
		EXPECT_EQ(Int32(got[i], "key"), expected[i].key);
		EXPECT_EQ(Bytes(got[i]), expected[i].bytes);
		EXPECT_EQ(Int32(got[i], "modifiers"), expected[i].modifiers);
		// A missing field must not pass for an expected 0.
		EXPECT_TRUE(got[i].HasInt32("modifiers"));
	}
	int8 byte = 0;
	EXPECT_EQ(got[0].FindInt8("byte", &byte), B_OK);
	EXPECT_EQ(byte, 'a');
	int64 when = 0;
	EXPECT_EQ(got[0].FindInt64("when", &when), B_OK);
	EXPECT_GT(when, 0);
	EXPECT_EQ(fRouter.Modifiers(), 0u);
}

// The keys the dialogs navigate with give Be's bytes in the default keymap,
// with and without Shift (Shift+Tab goes back), and as "raw_char".
TEST_F(RoutingTest, NavigationKeysGiveBesBytes)
{
	const struct {
		uint32 key;
		char byte;
	} kKeys[] = {{0x01, 0x1b}, // Escape
		{0x47, 0x0a}, {0x5b, 0x0a}, // Enter, keypad Enter
		{0x26, 0x09}, {0x5e, 0x20}, // Tab, Space
		{0x61, 0x1c}, {0x63, 0x1d}, {0x57, 0x1e}, {0x62, 0x1f}, // arrows
		{0x21, 0x0b}, {0x36, 0x0c}}; // Page Up, Page Down
	const uint32 kLeftShift = 0x4b;
	for (bool shift : {false, true}) {
		if (shift)
			fRouter.KeyEvent(1, kLeftShift, true);
		for (const auto& key : kKeys)
			Press(1, key.key);
		if (shift)
			fRouter.KeyEvent(1, kLeftShift, false);
		std::vector<BMessage> got = fMain->Drain();
		// Drops the releases and the B_MODIFIERS_CHANGED of Shift. In the pass with Shift, 24
		// messages (two for each of 11 keys, two for Shift) come down to 11, in the order of
		// kKeys.
		std::erase_if(
			got, [](const BMessage& m) { return m.what != B_KEY_DOWN; });
		ASSERT_EQ(got.size(), std::size(kKeys));
		for (size_t i = 0; i < got.size(); i++) {
			SCOPED_TRACE(testing::Message()
				<< "key " << kKeys[i].key << (shift ? " with shift" : ""));
			EXPECT_EQ(Int32(got[i], "key"), (int32)kKeys[i].key);
			EXPECT_EQ(Bytes(got[i]), std::string(1, kKeys[i].byte));
			EXPECT_EQ(Int32(got[i], "raw_char"), kKeys[i].byte);
		}
	}
}

TEST_F(RoutingTest, AKeyUnmappedInTheStoreIsUnmappedAfterTheStoreChanges)
{
	Press(1, 0x3c);
	std::string source(
		BPrivate::kDefaultKeymapSource, BPrivate::kDefaultKeymapSourceSize);
	// The pattern runs to the end of the line, so the nine columns of key 0x3C are emptied and the
	// other keys keep theirs.
	source = std::regex_replace(source, std::regex("Key 0x3C = [^\n]*"),
		"Key 0x3C = ''  ''  ''  ''  ''  ''  ''  ''  ''");
	BString error;
	ASSERT_EQ(
		BPrivate::KeymapStore().Replace(BString(source.c_str()), &error), B_OK)
		<< error.String();
	fRouter.KeymapChanged(); // what the display does when it sees that
	Press(1, 0x3c);

	// The first two messages are the press made under the old keymap, the last two the same key
	// after the change.
	const std::vector<BMessage> got = fMain->Drain();
	ASSERT_EQ(got.size(), 4u);
	EXPECT_EQ(got[0].what, (uint32)B_KEY_DOWN);
	EXPECT_EQ(got[2].what, (uint32)B_UNMAPPED_KEY_DOWN);
	EXPECT_EQ(Int32(got[2], "key"), 0x3c);
	EXPECT_FALSE(got[2].HasString("bytes"));
	EXPECT_EQ(got[3].what, (uint32)B_UNMAPPED_KEY_UP);
}

TEST_F(RoutingTest, MouseMessagesCarryPositionButtonsAndClicks)
{
	fRouter.MouseDown(1, BPoint(10, 20), B_PRIMARY_MOUSE_BUTTON);
	fRouter.MouseUp(1, BPoint(10, 20), B_PRIMARY_MOUSE_BUTTON);
	fRouter.MouseDown(1, BPoint(11, 21), B_PRIMARY_MOUSE_BUTTON);
	fRouter.MouseMoved(1, BPoint(30, 40));
	fRouter.WheelChanged(1, 1);
	fRouter.MouseUp(1, BPoint(30, 40), B_PRIMARY_MOUSE_BUTTON);

	const std::vector<BMessage> got = fMain->Drain();
	ASSERT_EQ(got.size(), 6u);
	const uint32 whats[] = {B_MOUSE_DOWN, B_MOUSE_UP, B_MOUSE_DOWN,
		B_MOUSE_MOVED, B_MOUSE_WHEEL_CHANGED, B_MOUSE_UP};
	// The buttons held after each event: a release already reports 0, while the move and the wheel
	// between press and release still report 1.
	const int32 buttons[] = {1, 0, 1, 1, 1, 0};
	for (size_t i = 0; i < got.size(); i++) {
		EXPECT_EQ(got[i].what, whats[i]);
		EXPECT_EQ(Int32(got[i], "buttons"), buttons[i]);
	}
	EXPECT_EQ(Int32(got[0], "clicks"), 1);
	// The second press is one pixel off in each direction and follows at once, so it still counts
	// as a double click.
	EXPECT_EQ(Int32(got[2], "clicks"), 2) << "a second press close by";
	BPoint where;
	got[3].FindPoint("where", &where);
	EXPECT_EQ(where, BPoint(30, 40));
	float delta = 0;
	EXPECT_EQ(got[4].FindFloat("be:wheel_delta_y", &delta), B_OK);
	EXPECT_EQ(delta, 1);
}

TEST_F(RoutingTest, ANewerModalWindowTakesTheInputButCloseRequestsPass)
{
	fRouter.AddWindow(2, fModal, true);
	fRouter.SetWindowShown(2, true);
	Press(1, 0x3c);
	fRouter.MouseDown(1, BPoint(5, 5), 1);
	fRouter.CloseRequested(1);
	Press(2, 0x3c);
	EXPECT_FALSE(fRouter.TakesInput(1));

	fRouter.AddWindow(3, fSecondModal, true);
	fRouter.SetWindowShown(3, true);
	// Window 2 is modal too, but window 3 is newer, so this press reaches no inbox.
	Press(2, 0x3d);
	Press(3, 0x3d);
	fRouter.RemoveWindow(3);
	fRouter.RemoveWindow(2);
	Press(1, 0x3e);

	const std::vector<BMessage> main = fMain->Drain();
	// The close request, then the press and release of 0x3e; the key and mouse press sent while
	// window 2 was up are gone.
	ASSERT_EQ(main.size(), 3u);
	EXPECT_EQ(main[0].what, (uint32)B_QUIT_REQUESTED);
	EXPECT_EQ(Int32(main[1], "key"), 0x3e) << "input again once it closed";
	// Only the press of 0x3c made before window 3 was shown.
	EXPECT_EQ(fModal->Drain().size(), 2u);
	const std::vector<BMessage> second = fSecondModal->Drain();
	ASSERT_EQ(second.size(), 2u);
	EXPECT_EQ(Int32(second[0], "key"), 0x3d);
}

TEST_F(RoutingTest, APressKeepsItsReleaseWhenAModalWindowOpensMeanwhile)
{
	fRouter.MouseDown(1, BPoint(5, 5), 1);
	fRouter.AddWindow(2, fModal, true);
	fRouter.SetWindowShown(2, true);
	// The press went to window 1 before the modal window was shown, so its release follows there;
	// without it the window would go on taking the button as held. The next pair starts under the
	// modal window and is dropped whole, which leaves two messages.
	fRouter.MouseUp(1, BPoint(5, 5), 1);
	fRouter.MouseDown(1, BPoint(6, 6), 1);
	fRouter.MouseUp(1, BPoint(6, 6), 1);

	const std::vector<BMessage> main = fMain->Drain();
	ASSERT_EQ(main.size(), 2u) << "the second press and release are input";
	EXPECT_EQ(main[0].what, (uint32)B_MOUSE_DOWN);
	EXPECT_EQ(main[1].what, (uint32)B_MOUSE_UP);
	EXPECT_EQ(Int32(main[1], "buttons"), 0);
}
