// The package's program on a real X display (Xvfb and openbox), run out of a
// throw-away root: it takes the backup through the keymap command beside it,
// shows its first frame and ends when its window is closed.
#include <gtest/gtest.h>

#include "InstallRun.h"
#include "XSession.h"
#include "common/Files.h"
#include "common/WaitUntil.h"

using install::RunProgram;
using std::filesystem::path;

namespace {

const char* const kBackupPath = "/tmp/ZorvelBackupKeymap.txt";
// The middle of the first cell of the key grid, in the main window's
// content, and its colour while the key is up.
const int kFirstCellX = 43;
const int kFirstCellY = 62;
const rgb_color kUnlit = {50, 150, 25, 255};

TEST(PackageRun, ItsProgramShowsItsFirstFrameAndEndsWhenClosed)
{
	path deb = install::BuiltPackage();
	ASSERT_FALSE(deb.empty())
		<< "no package in " << install::BuildDir() / "package";
	install::TemporaryFolder folder;
	path root = folder.Path() / "root";
	install::Run extract =
		RunProgram({"dpkg-deb", "-x", deb.string(), root.string()});
	ASSERT_EQ(0, extract.status) << extract.err;
	std::filesystem::remove(kBackupPath);

	e2e::XSession session;
	e2e::ChildProcess& program =
		session.Start({(root / "usr/bin/zorvel").string()});
	Window window = session.WaitForWindow("Zorvel");
	ASSERT_NE(0u, window) << program.Errors();
	EXPECT_TRUE(WaitUntil([&] {
		return BPrivate::Framebuffer::Unpack(
				   session.Capture(window).Pixel(kFirstCellX, kFirstCellY))
			== kUnlit;
	})) << "the grid never showed";
	session.SaveScreenshot(session.Capture(window), "package-first-frame");
	// The backup is taken after the first frame.
	EXPECT_TRUE(WaitUntil([] {
		return ReadFile(kBackupPath).starts_with("#!/bin/keymap -l\n");
	})) << program.Errors();

	session.Close(window);
	EXPECT_EQ(0, program.Wait()) << program.Errors();
}

} // namespace
