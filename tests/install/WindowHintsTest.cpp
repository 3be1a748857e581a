// What the window manager learns about the program's windows, read back with
// xprop under a real session (Xvfb and openbox): WM_CLASS for the desktop
// entry's StartupWMClass, WM_CLIENT_MACHINE with _NET_WM_PID, and the icon
// compiled in from the same picture as the icon theme's.
#include <gtest/gtest.h>

#include "InstallRun.h"
#include "common/Files.h"
#include "XSession.h"

#include <climits>
#include <cstdio>
#include <sstream>
#include <unistd.h>

namespace {

// The main window's menu bar: the title "About" and its first item, in the
// window's content.
const int kAboutX = 133;
const int kAboutTitleY = 9;
const int kAboutItemY = 30;

std::string
Hex(Window window)
{
	char text[32];
	snprintf(text, sizeof(text), "0x%lx", window);
	return text;
}

std::string
HostName()
{
	char name[HOST_NAME_MAX + 1] = {};
	gethostname(name, sizeof(name) - 1);
	return name;
}

// xprop's properties of `window`, each as the text after its "NAME(TYPE) = ".
// The icon comes as plain numbers (-f), not as a picture.
std::map<std::string, std::string>
Properties(e2e::XSession& session, Window window)
{
	e2e::RunResult run =
		session.Run({"xprop", "-id", Hex(window), "-f", "_NET_WM_ICON", "32c",
			"WM_CLASS", "_NET_WM_PID", "WM_CLIENT_MACHINE", "_NET_WM_ICON"});
	EXPECT_EQ(0, run.status) << run.errors;
	std::map<std::string, std::string> properties;
	std::istringstream lines(run.output);
	for (std::string text; std::getline(lines, text);) {
		size_t type = text.find('(');
		size_t value = text.find(") = ");
		if (type != std::string::npos && value != std::string::npos)
			properties[text.substr(0, type)] = text.substr(value + 4);
	}
	return properties;
}

std::vector<unsigned long>
Numbers(const std::string& list)
{
	std::vector<unsigned long> numbers;
	std::istringstream items(list);
	for (std::string item; std::getline(items, item, ',');)
		numbers.push_back(std::stoul(item));
	return numbers;
}

class WindowHints : public ::testing::Test {
protected:
	e2e::XSession fSession;
};

TEST_F(WindowHints, EveryWindowNamesTheProgramItsHostItsProcessAndItsIcon)
{
	e2e::ChildProcess& program = fSession.Start({"zorvel"});
	Window main = fSession.WaitForWindow("Zorvel");
	ASSERT_NE(0u, main) << program.Errors();
	// The About box, a window of its own, from the menu: its title is
	// clicked once the window is drawn, its item once the menu is.
	fSession.Activate(main);
	const BPrivate::Framebuffer drawn = fSession.CaptureSettled(main);
	fSession.Click(main, kAboutX, kAboutTitleY);
	fSession.CaptureSettled(main, &drawn, 10000);
	fSession.Click(main, kAboutX, kAboutItemY);
	const Window about = fSession.WaitForWindow("About");
	ASSERT_NE(0u, about) << program.Errors();

	// The icon: 32 x 32 and 64 x 64, each its width, its height and then
	// its pixels as 0xAARRGGBB, the first the build's RGBA rows.
	std::string rgba = ReadFile(ZORVEL_TEST_WINDOW_ICON_32);
	ASSERT_EQ(32u * 32 * 4, rgba.size());
	std::vector<unsigned long> pixels;
	for (size_t i = 0; i < rgba.size(); i += 4) {
		auto byte = [&](size_t at) {
			return (unsigned long)(uint8_t)rgba[at];
		};
		pixels.push_back(
			byte(i + 3) << 24 | byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2));
	}

	for (Window window : {main, about}) {
		std::map<std::string, std::string> properties =
			Properties(fSession, window);
		EXPECT_EQ("\"zorvel\", \"Zorvel\"", properties["WM_CLASS"]);
		EXPECT_EQ(std::to_string(program.Pid()), properties["_NET_WM_PID"]);
		EXPECT_EQ("\"" + HostName() + "\"", properties["WM_CLIENT_MACHINE"]);

		std::vector<unsigned long> icon = Numbers(properties["_NET_WM_ICON"]);
		ASSERT_EQ(2u + 32 * 32 + 2 + 64 * 64, icon.size());
		EXPECT_EQ(32u, icon[0]);
		EXPECT_EQ(32u, icon[1]);
		EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), icon.begin() + 2))
			<< "the 32 x 32 pixels differ from the build's";
		EXPECT_EQ(64u, icon[2 + 32 * 32]);
		EXPECT_EQ(64u, icon[3 + 32 * 32]);
	}
}

// The names are the program's own, as it was started, not the layer's: the
// same program under another name has that name and its capitalised class.
TEST_F(WindowHints, TheClassNamesComeFromTheProgramsName)
{
	install::TemporaryFolder folder;
	std::filesystem::path renamed = folder.Path() / "keyviewer";
	std::filesystem::create_symlink(
		install::BuildDir() / "bin/zorvel", renamed);

	e2e::ChildProcess& program = fSession.Start({renamed.string()});
	Window main = fSession.WaitForWindow("Zorvel");
	ASSERT_NE(0u, main) << program.Errors();
	EXPECT_EQ(
		"\"keyviewer\", \"Keyviewer\"", Properties(fSession, main)["WM_CLASS"]);
}

} // namespace
