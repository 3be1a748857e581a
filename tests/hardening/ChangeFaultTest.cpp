// A change through either window that makes one (the character picker and
// the modifier chooser) when the keymap command is missing or fails: an
// alert names the failure, the window still closes, and the system keymap
// is the one from before the change.
#include <Alert.h>
#include <TextView.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include <functional>
#include <string>

#include "gui/GuiZorvelModifiersWindow.h"
#include "gui/SelectTestWindows.h"
#include "model/keymap.h"
#include "model/keymap_commands.h"
#include "model/TmpFiles.h"

namespace {

const uint32 kEnter = 0x47;
const int32 kKey = 0x26;

struct Fault {
	const char* name;
	// Makes the keymap command fail.
	std::function<void()> cause;
	const char* reason; // what the alert must name
};

class ChangeFault;

struct ChangingWindow {
	const char* name;
	const char* title;
	// Opens the window and presses "Modify".
	void (ChangeFault::*change)();
};

struct FaultCase {
	Fault fault;
	ChangingWindow window;
};

void
PrintTo(const FaultCase& c, std::ostream* out)
{
	*out << c.fault.name << " in " << c.window.name;
}

std::string
StorePath()
{
	return std::string(getenv("XDG_CONFIG_HOME")) + "/zorvel/system.keymap";
}

class ChangeFault : public SelectFixture,
					public ::testing::WithParamInterface<FaultCase> {
public:
	// é on the Shift Map of the tab key.
	void Pick()
	{
		const display_window_id picker = OpenPicker(2, kKey);
		ClickAndWait(picker, CellCentre(6, 29));
		Display().Click(picker, BPoint(655, 480));
	}

	// The menu role for the tab key.
	void ChooseMenuRole()
	{
		new GuiZorvelModifiersWindow(BRect(350, 150, 510, 490), kKey);
		const display_window_id chooser = WaitForDrawn("Choose a modifier");
		ClickAndWait(chooser, BPoint(40, 37 + 20 * 12));
		Display().Click(chooser, BPoint(107, 310));
	}

protected:
	void SetUp() override
	{
		unlink(kKeymapPath);
		// A store of its own, so that "as it was" is a file to compare.
		ASSERT_TRUE(LoadKeymapFile(BKeymap().DumpToFile()).ok);
	}

	void TearDown() override
	{
		SetKeymapFolderForTesting(nullptr);
		setenv("PATH", fPath.c_str(), 1);
		if (unlink(kKeymapPath) != 0)
			rmdir(kKeymapPath);
		rmdir(FallbackPath(kKeymapPath).c_str());
	}

	std::string AlertText(display_window_id alert)
	{
		std::string text;
		fApp.WithWindow(alert, [&text](BWindow* window) {
			text = static_cast<BAlert*>(window)->TextView()->Text();
		});
		return text;
	}

	std::string fPath = getenv("PATH");
};

TEST_P(ChangeFault, IsNamedInAnAlertAndLeavesTheKeymap)
{
	const FaultCase& c = GetParam();
	const std::string before = ReadFile(StorePath());
	c.fault.cause();
	(this->*c.window.change)();

	const display_window_id alert = WaitForShown("Keymap");
	const std::string text = AlertText(alert);
	EXPECT_NE(text.find(c.fault.reason), std::string::npos) << text;
	Display().PressKey(alert, kEnter);
	EXPECT_TRUE(WaitUntilClosed("Keymap"));
	EXPECT_TRUE(WaitUntilClosed(c.window.title));
	EXPECT_TRUE(ReadFile(StorePath()) == before);
}

const Fault kNoCommand{"no keymap command",
	[] {
		const std::string nowhere = ScratchPath("empty");
		mkdir(nowhere.c_str(), 0700);
		SetKeymapFolderForTesting(nowhere.c_str());
		setenv("PATH", nowhere.c_str(), 1);
	},
	"Cannot find the keymap command beside this program or on PATH"};

const Fault kCommandFails{"keymap exits 1",
	[] {
		const std::string folder = ScratchPath("fake");
		mkdir(folder.c_str(), 0700);
		WriteFile(folder + "/keymap",
			"#!/bin/sh\necho 'keymap: cannot write the store: disk on fire' "
			">&2\nexit 1\n",
			0755);
		SetKeymapFolderForTesting(folder.c_str());
	},
	"keymap: cannot write the store: disk on fire"};

const Fault kLockNotAFile{"a FIFO as the store's lock",
	[] {
		const std::string lock = StorePath() + ".lock";
		unlink(lock.c_str());
		mkfifo(lock.c_str(), 0600);
	},
	"cannot lock "};

const Fault kOptionUnwritable{"an option file that cannot be replaced",
	[] {
		// The option's folder for key types is a file.
		const std::string types =
			std::string(getenv("XDG_CONFIG_HOME")) + "/xkb/types";
		std::filesystem::remove_all(types);
		std::ofstream(types) << "";
	},
	"keymap: nothing changed: the XKB option zorvel:changes cannot be"
	" written"};

// Neither the fixed name nor the private folder's can take the file.
const Fault kTmpNamesBlocked{"both names of the keymap file blocked",
	[] {
		unlink(kKeymapPath);
		mkdir(kKeymapPath, 0700);
		mkdir(FallbackPath("/tmp").c_str(), 0700);
		mkdir(FallbackPath(kKeymapPath).c_str(), 0700);
	},
	"Cannot write "};

const ChangingWindow kPicker{
	"the picker", "Select a character", &ChangeFault::Pick};
const ChangingWindow kChooser{
	"the chooser", "Choose a modifier", &ChangeFault::ChooseMenuRole};

INSTANTIATE_TEST_SUITE_P(Faults, ChangeFault,
	::testing::Values(FaultCase{kNoCommand, kPicker},
		FaultCase{kNoCommand, kChooser}, FaultCase{kCommandFails, kPicker},
		FaultCase{kCommandFails, kChooser}, FaultCase{kLockNotAFile, kPicker},
		FaultCase{kOptionUnwritable, kChooser},
		FaultCase{kTmpNamesBlocked, kPicker}));

} // namespace
