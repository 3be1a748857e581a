// The program itself under Xvfb when the machine fails it: /tmp full during
// a change (in a private mount namespace with a tiny tmpfs on /tmp, which
// needs root), and the X server going away. Neither may crash it, hang it or
// touch the system keymap.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "HardeningProcesses.h"
#include "X11KeyTable.h"
#include "XSession.h"
#include "common/WaitUntil.h"
#include "common/XvfbServer.h"
#include "model/keymap.h"
#include "model/keymap_commands.h"
#include "model/tmp_paths.h"

namespace {

const uint8 kKeyA = 0x3C;
const uint8 kEnter = 0x47;

// The middle of key `key`'s cell in the main window's content (content view
// (0, 19), box (10, 10), grid (10, 10), 19-pixel cells from 15).
int
CellX(int key)
{
	return 20 + 15 + 19 * (key % 16) + 8;
}
int
CellY(int key)
{
	return 39 + 15 + 19 * (key / 16) + 8;
}

class ProgramFault : public ::testing::Test {
protected:
	void SetUp() override
	{
		// Outside /tmp, which the namespace case covers with its own tmpfs;
		// so are the copies of the programs it runs there, since the build
		// itself may lie under /tmp.
		std::string scratch = "/var/tmp/zorvel-fault-XXXXXX";
		ASSERT_NE(mkdtemp(scratch.data()), nullptr);
		fScratch = scratch;
		fConfig = fScratch + "/config";
		std::filesystem::create_directories(fConfig);
		fOldConfig = getenv("XDG_CONFIG_HOME");
		setenv("XDG_CONFIG_HOME", fConfig.c_str(), 1);
		ASSERT_TRUE(LoadKeymapFile(BKeymap().DumpToFile()).ok);
		fBefore = ReadFile(StorePath());
		ASSERT_FALSE(fBefore.empty());
	}

	void TearDown() override
	{
		setenv("XDG_CONFIG_HOME", fOldConfig.c_str(), 1);
		std::error_code ignored;
		std::filesystem::remove_all(fScratch, ignored);
	}

	// A copy of a built program in the scratch folder, beside the copies
	// made before (the program finds `keymap` beside itself).
	std::string CopiedProgram(const char* name)
	{
		const std::string copy = fScratch + "/bin/" + name;
		std::filesystem::create_directories(fScratch + "/bin");
		std::filesystem::copy_file(BuiltProgram(name), copy);
		return copy;
	}

	// The main window of `program`, activated.
	Window MainWindow(e2e::XSession& session, e2e::ChildProcess& program)
	{
		const Window window = session.WaitForWindow("Zorvel");
		EXPECT_NE(0u, window) << program.Errors();
		if (window != 0)
			session.Activate(window);
		return window;
	}

	std::string fScratch;
	std::string fConfig;
	std::string fOldConfig;
	std::string fBefore;
};

TEST_F(ProgramFault, FullTmpDuringAChangeIsShownAndLeavesTheKeymap)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "needs root: /tmp is filled in a private mount "
						"namespace (unshare -m)";
	if (RunToEnd({"/usr/bin/unshare", "-m", "/bin/sh", "-c",
					 "mount -t tmpfs -o size=64k tmpfs /tmp"})
			.status
		!= 0)
		GTEST_SKIP() << "no private mount namespace with a tmpfs here (unshare "
						"-m, mount)";
	CopiedProgram("keymap");
	const std::string changer = CopiedProgram("hardening_changer");
	const std::string zorvel = CopiedProgram("zorvel");
	e2e::XSession session;
	// Room for the backup at start; filled up once the backup is whole.
	e2e::ChildProcess& program = session.Start({"unshare", "-m", "sh", "-c",
		"mount -t tmpfs -o size=256k,mode=1777 tmpfs /tmp && exec " + zorvel});
	const Window window = MainWindow(session, program);
	ASSERT_NE(0u, window);
	const std::string inside = std::to_string(program.Pid());
	// The window shows while the backup is still being written: filled
	// before it is whole, /tmp would fail the backup instead of the change.
	const std::string backup = session.Run({"keymap", "-d"}).output;
	ASSERT_TRUE(WaitUntil([&] {
		return session
				   .Run({"nsenter", "-t", inside, "-m", "cat",
					   "/tmp/ZorvelBackupKeymap.txt"})
				   .output
			== backup;
	})) << program.Errors();
	// The start, its backup included, has brought the store, made without
	// a display, onto the display's layout.
	fBefore = ReadFile(StorePath());
	session.Run({"nsenter", "-t", inside, "-m", "dd", "if=/dev/zero",
		"of=/tmp/fill", "bs=4k"});
	// What a change meets in there, in the words the alert gives it.
	EXPECT_EQ(
		session.Run({"nsenter", "-t", inside, "-m", changer, "38", "1"}).output,
		"Cannot write /tmp/ZorvelKeymap.txt: No space left on device\n");

	// Shift Map of A: "Modify", then "Q" and "Modify" in the picker.
	session.Click(window, CellX(kKeyA), CellY(kKeyA));
	const Window details = session.WaitForWindow("Key Mapping");
	ASSERT_NE(0u, details);
	session.Activate(details);
	session.Click(details, 415, 120);
	const Window picker = session.WaitForWindow("Select a character");
	ASSERT_NE(0u, picker);
	session.Activate(picker);
	const BPrivate::Framebuffer opened = session.CaptureSettled(picker);
	session.Click(picker, 10 + 20 * 13 + 10, 10 + 20 * 2 + 10);
	session.CaptureSettled(picker, &opened);
	session.Click(picker, 655, 480);

	const Window alert = session.WaitForWindow("Keymap");
	ASSERT_NE(0u, alert) << program.Errors();
	session.Activate(alert);
	session.PressKey(BPrivate::KeyCodeToXKeycode(kEnter));
	EXPECT_TRUE(session.WaitForNoWindow("Keymap"));
	EXPECT_TRUE(session.WaitForNoWindow("Select a character"));
	EXPECT_FALSE(program.Exited());
	EXPECT_TRUE(ReadFile(StorePath()) == fBefore);
}

// An Xvfb of the test's own, without a window manager, that the test can
// take away: the harness's session keeps a connection of its own, which
// would end the test process with the server.
class BareServer {
public:
	const std::string& Name() const { return fServer.Name(); }
	void Kill() { fServer.Kill(); }

	std::vector<std::string> Environment() const
	{
		std::vector<std::string> environment;
		for (char** entry = environ; *entry != nullptr; entry++) {
			if (strncmp(*entry, "PATH=", 5) != 0)
				environment.push_back(*entry);
		}
		environment.push_back("PATH=" + std::string(getenv("ZORVEL_BUILD_DIR"))
			+ "/bin:" + getenv("PATH"));
		if (!Name().empty())
			environment.push_back("DISPLAY=" + Name());
		return environment;
	}

	// Whether a mapped top-level window has the title; asked on a
	// connection of its own, closed again at once.
	bool HasWindow(const char* title) const
	{
		Display* display = XOpenDisplay(Name().c_str());
		if (display == nullptr)
			return false;
		bool found = false;
		Window root, parent, *children = nullptr;
		unsigned count = 0;
		XQueryTree(display, DefaultRootWindow(display), &root, &parent,
			&children, &count);
		for (unsigned i = 0; i < count && !found; i++) {
			char* name = nullptr;
			XWindowAttributes attributes;
			found = XFetchName(display, children[i], &name)
				&& strcmp(name, title) == 0
				&& XGetWindowAttributes(display, children[i], &attributes)
				&& attributes.map_state == IsViewable;
			XFree(name);
		}
		XFree(children);
		XCloseDisplay(display);
		return found;
	}

private:
	XvfbServer fServer;
};

TEST_F(ProgramFault, TheXServerGoingAwayEndsTheProgramWithAMessage)
{
	const std::string logs = fConfig + "/";
	BareServer server;
	e2e::ChildProcess program(
		{"zorvel"}, server.Environment(), logs + "zorvel");
	bool shown = false;
	for (int waited = 0; waited < 10000 && !shown; waited += 50) {
		shown = server.HasWindow("Zorvel");
		e2e::SleepMs(50);
	}
	ASSERT_TRUE(shown) << program.Errors();
	// The start, its backup included, has brought the store, made without
	// a display, onto the display's layout; the window shows before the
	// backup is whole.
	e2e::ChildProcess dump(
		{"keymap", "-d"}, server.Environment(), logs + "keymap");
	ASSERT_EQ(0, dump.Wait()) << dump.Errors();
	ASSERT_TRUE(WaitUntil([&] {
		return ReadFile(TmpPath("ZorvelBackupKeymap.txt").String())
			== dump.Output();
	})) << program.Errors();
	fBefore = ReadFile(StorePath());

	server.Kill();
	const int status = program.Wait(10000);
	EXPECT_TRUE(program.Exited()) << "still running, or ended by a signal";
	EXPECT_NE(0, status);
	EXPECT_NE(std::string::npos, program.Errors().find(server.Name()))
		<< program.Errors();
	EXPECT_TRUE(ReadFile(StorePath()) == fBefore);
}

} // namespace
