// The system keymap as the keyboard of a real X display (an Xvfb of the
// test's own): loads reach programs already running, imports give the loaded
// keymap back, a refused load keeps the store and says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include <DefaultKeymap.h>
#include <DisplayKeyboard.h>
#include <KeyCodes.h>
#include <KeymapWriter.h>
#include <SystemKeymap.h>

#include "KeyClient.h"
#include "KeymapFixtures.h"
#include "common/XvfbServer.h"
#include "keymap/RunKeymap.h"

using namespace BPrivate;

extern char** environ;

namespace {

// X keycodes (evdev + 8).
const unsigned kXKeyA = 38, kXKeyS = 39, kXLeftShift = 50, kXLeftOption = 133,
	kXCapsLock = 66, kXNumLock = 77, kXPad7 = 79, kXEnter = 36;

// The default with the A key given a different character in each of its
// eight tables (one of them U+2603, which has no keysym name) and the S key
// none at all.
KeymapData TestKeymap()
{
	KeymapData data = DefaultKeymap();
	const char* aKey[] = {"a", "A", "\u00e0", "\u00c0", "\u2603", "\u00e5",
		"\u00c5", "\u20ac"};
	for (int32 table = kNormalTable; table <= kOptionCapsShiftTable; table++)
		data.tables[table - 1][kKeyA] = Entry(aKey[table - 1]);
	for (int32 table = kNormalTable; table <= kControlTable; table++)
		data.tables[table - 1][kKeyS] = KeymapEntry{};
	return data;
}

std::string TestKeymapText()
{
	BString text = WriteKeymapSource(TestKeymap());
	return std::string(text.String(), text.Length());
}

std::string StoreText()
{
	return ReadFile(std::string(getenv("XDG_CONFIG_HOME"))
		+ "/zorvel/system.keymap");
}

int RunProgram(std::vector<std::string> args)
{
	std::vector<char*> argv;
	for (std::string& arg : args)
		argv.push_back(arg.data());
	argv.push_back(nullptr);
	pid_t pid;
	if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
		return -1;
	int status = 0;
	waitpid(pid, &status, 0);
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class DisplayKeymapTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_FALSE(fServer.Name().empty()) << "cannot start Xvfb";
		fDisplay = "DISPLAY=" + fServer.Name();
	}

	KeymapRun Keymap(const std::vector<std::string>& args,
		const std::string& input = "")
	{
		return RunKeymap(args, input, {fDisplay});
	}

	XvfbServer fServer;
	std::string fDisplay;
};

struct TypedCase {
	const char* what;
	unsigned keycode;
	std::vector<unsigned> held;
	std::vector<unsigned> locks;
	const char* text;
};

const TypedCase kTypedCases[] = {
	{"normal", kXKeyA, {}, {}, "a"},
	{"shift", kXKeyA, {kXLeftShift}, {}, "A"},
	{"caps lock", kXKeyA, {}, {kXCapsLock}, "\u00e0"},
	{"caps lock + shift", kXKeyA, {kXLeftShift}, {kXCapsLock}, "\u00c0"},
	{"option (no named keysym)", kXKeyA, {kXLeftOption}, {}, "\u2603"},
	{"option + shift", kXKeyA, {kXLeftOption, kXLeftShift}, {}, "\u00e5"},
	{"a key with no character", kXKeyS, {}, {}, ""},
	{"enter", kXEnter, {}, {}, "\r"},
	{"keypad 7 is Home", kXPad7, {}, {}, ""},
	{"keypad 7 with num lock", kXPad7, {}, {kXNumLock}, "7"},
	{"keypad 7 with shift", kXPad7, {kXLeftShift}, {}, "7"},
};

void ExpectTyped(KeyClient& client)
{
	for (const TypedCase& test : kTypedCases)
		EXPECT_EQ(client.Type(test.keycode, test.held, test.locks), test.text)
			<< test.what;
}

}	// namespace

// Two loads in a row, both seen by a client that was typing before them.
TEST_F(DisplayKeymapTest, LoadsReachARunningClient)
{
	KeyClient client(fServer.Name());
	ASSERT_TRUE(client.IsOpen());
	ASSERT_EQ(Keymap({"-l"}, std::string(kDefaultKeymapSource,
		kDefaultKeymapSourceSize)).status, 0);
	ASSERT_EQ(client.Type(kXKeyS), "s");

	KeymapRun run = Keymap({"-l"}, TestKeymapText());
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(run.err, "");
	ExpectTyped(client);
}

TEST_F(DisplayKeymapTest, ImportGivesTheLoadedKeymapBack)
{
	ASSERT_EQ(Keymap({"-l"}, TestKeymapText()).status, 0);
	KeymapRun run = Keymap({"--import"});
	ASSERT_EQ(run.status, 0) << run.err;
	ExpectSameOnDisplay(Parse(StoreText()), TestKeymap());
}

// Two loads at once, in either order: the display ends with the keymap
// that the store ends with.
TEST_F(DisplayKeymapTest, LoadsAtOnceLeaveTheDisplayWithTheStoresKeymap)
{
	KeymapData other = TestKeymap();
	other.tables[kNormalTable - 1][kKeyA] = Entry("b");
	BString otherText = WriteKeymapSource(other);
	for (int round = 0; round < 8; round++) {
		KeymapRun otherRun;
		std::thread otherLoad([&] {
			otherRun = Keymap({"-l"},
				std::string(otherText.String(), otherText.Length()));
		});
		EXPECT_EQ(Keymap({"-l"}, TestKeymapText()).status, 0);
		otherLoad.join();
		EXPECT_EQ(otherRun.status, 0) << otherRun.err;
		KeymapData onDisplay;
		BString error;
		ASSERT_EQ(DisplayKeyboard(fServer.Name().c_str()).Import(&onDisplay,
			&error), B_OK);
		ExpectSameOnDisplay(onDisplay, Parse(StoreText()));
	}
}

// setxkbmap leaves a client that has typed before with the old keysyms (it
// announces no new keyboard), so its load is seen by a fresh import here.
TEST_F(DisplayKeymapTest, ApplyRestoresTheKeymapAfterSetxkbmap)
{
	ASSERT_EQ(Keymap({"-l"}, TestKeymapText()).status, 0);
	KeyClient client(fServer.Name());
	ASSERT_EQ(RunProgram({"setxkbmap", "-display", fServer.Name(), "us"}), 0);
	KeymapData us;
	BString error;
	ASSERT_EQ(DisplayKeyboard(fServer.Name().c_str()).Import(&us, &error), B_OK);
	ASSERT_EQ(us.tables[kNormalTable - 1][kKeyS], Entry("s"));

	KeymapRun run = Keymap({"--apply"});
	ASSERT_EQ(run.status, 0) << run.err;
	ExpectTyped(client);
	EXPECT_EQ(StoreText(), TestKeymapText());
}

// Without a store the system keymap is the display's layout, for the
// command and for a program that installed the importer alike, also after
// the layout changes.
TEST_F(DisplayKeymapTest, WithoutAStoreTheDisplayLayoutIsTheSystemKeymap)
{
	setenv("DISPLAY", fServer.Name().c_str(), 1);
	DisplayKeyboard::InstallAsImporter();
	for (const char* layout : {"us", "de"}) {
		ASSERT_EQ(RunProgram({"setxkbmap", "-display", fServer.Name(), layout}),
			0);
		KeymapRun dump = Keymap({"-d"});
		ASSERT_EQ(dump.status, 0) << dump.err;
		SystemKeymap inProgram = CurrentSystemKeymap();
		EXPECT_EQ(dump.out,
			std::string(inProgram.source.String(), inProgram.source.Length()))
			<< layout;
		KeymapData imported;
		BString error;
		ASSERT_EQ(DisplayKeyboard().Import(&imported, &error), B_OK)
			<< error.String();
		EXPECT_EQ(inProgram.data, imported) << layout;
	}
	EXPECT_EQ(Parse(Keymap({"-d"}).out).tables[kNormalTable - 1][kKeyY],
		Entry("z"));
	SetKeymapImporter(nullptr);
}

TEST(DisplayKeymap, WithoutADisplayThereIsNothingToApply)
{
	KeymapRun run = RunKeymap({"-l"}, TestKeymapText(), {"DISPLAY="});
	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(run.err, "");
	EXPECT_EQ(StoreText(), TestKeymapText());
	EXPECT_EQ(RunKeymap({"--apply"}, "", {"DISPLAY="}).status, 0);
	EXPECT_EQ(RunKeymap({"--import"}, "", {"DISPLAY="}).status, 1);
}

// The display cannot take the keymap: it is not there, or xkbcomp is not
// there to load it. The store holds the new keymap all the same, the
// command says in one line that the display kept its old keyboard, and a
// running client types as before.
TEST_F(DisplayKeymapTest, ARefusedLoadKeepsTheStoreAndSaysSo)
{
	struct RefusalCase {
		std::vector<std::string> environment;
		std::string reason;
	};
	const RefusalCase cases[] = {
		{{"DISPLAY=:4711"}, "keymap: display :4711 kept its old keyboard: "
			"cannot open display :4711\n"},
		{{fDisplay, "PATH=/nonexistent"}, "keymap: display " + fServer.Name()
			+ " kept its old keyboard: cannot run xkbcomp: No such file or"
			" directory\n"},
	};
	KeyClient client(fServer.Name());
	for (const RefusalCase& test : cases) {
		std::string text = TestKeymapText();
		KeymapRun run = RunKeymap({"-l"}, text, test.environment);
		EXPECT_EQ(run.status, 2);
		EXPECT_EQ(run.err, test.reason);
		EXPECT_EQ(StoreText(), text);
	}
	EXPECT_EQ(client.Type(kXKeyS), "s");
	EXPECT_EQ(client.Type(kXKeyA, {kXLeftOption}), "a");
}
