// The changes as a real Wayland compositor hands them out: weston compiles its
// keyboard with its own libxkbcommon, which reads $XDG_CONFIG_HOME/xkb, and
// sends the keymap to every client (wayland_keymap_client prints it). With
// zorvel:changes among the options that keymap types the change and leaves
// the rest of de as it is; without the option it is de's own.
//
// Under weston's Xwayland (22.1, which has no XWAYLAND extension, and whose
// rules names say us whatever the compositor uses) the keymap command takes
// the compositor's layout for the base, changes only the changed keys for
// the X clients, gives the compositor's keymap back on --import and runs no
// watcher.
//
// weston runs on its x11 backend, in an Xvfb of the test's own: the headless
// backend of weston 10 has no seat, so it sends no keymap at all. The x11
// backend takes the rule names from the X display (_XKB_RULES_NAMES, which
// setxkbmap writes), not from weston.ini.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include <DesktopLayout.h>
#include <KeyCodes.h>
#include <KeymapStore.h>
#include <KeymapWriter.h>

#include <DisplayKeyboard.h>
#include <SystemKeymap.h>
#include <XwaylandCheck.h>

#include "DeLayoutStore.h"
#include "DisplaySnapshot.h"
#include "KeyClient.h"
#include "KeymapFixtures.h"
#include "common/WaitUntil.h"
#include "common/XvfbServer.h"
#include "e2e/ChildProcess.h"
#include "keymap/RunKeymap.h"

using namespace BPrivate;

namespace {

const unsigned kXKeyA = 38;
const unsigned kXKeyY = 52;
const unsigned kXKeyZ = 29; // the key that types z on de
const unsigned kXCapsLock = 66;
const unsigned kXLeftShift = 50, kXLevelThree = 92;
const char kSocket[] = "wayland-zorvel";

std::string
ConfigHome()
{
	return getenv("XDG_CONFIG_HOME");
}

std::string
Variable(const char* name)
{
	const char* value = getenv(name);
	return std::string(name) + "=" + (value != nullptr ? value : "");
}

bool
OnPath(const std::string& program)
{
	std::string path = getenv("PATH") != nullptr ? getenv("PATH") : "";
	for (size_t start = 0; start <= path.size();) {
		size_t end = path.find(':', start);
		if (end == std::string::npos)
			end = path.size();
		std::string candidate = path.substr(start, end - start) + "/" + program;
		if (access(candidate.c_str(), X_OK) == 0)
			return true;
		start = end + 1;
	}
	return false;
}

class WestonKeymap : public DeLayoutStore {
protected:
	// A store made against de, loaded with key A's normal table set to é,
	// as WaylandOption does; the change is in the user's XKB folder for both
	// cases, so that only the option tells them apart.
	void SetUp() override
	{
		if (!OnPath("weston"))
			GTEST_SKIP() << "weston is not installed (scripts/install-deps)";
		ASSERT_NO_FATAL_FAILURE(DeLayoutStore::SetUp());
		KeymapRun run = LoadWithKeyA("\u00e9");
		ASSERT_EQ(run.status, 0) << run.err;

		fXvfb = std::make_unique<XvfbServer>();
		ASSERT_FALSE(fXvfb->Name().empty()) << "Xvfb did not start";
		// weston wants a runtime folder of the user's alone for its socket.
		std::string pattern = ConfigHome() + "/runtime-XXXXXX";
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		fRuntimeDir = pattern;
		// kiosk-shell and no input method: weston starts no clients of its
		// own, which would outlive it.
		fConfig = ConfigHome() + "/weston.ini";
		std::ofstream(fConfig) << "[core]\nshell=kiosk-shell.so\n\n"
								  "[input-method]\npath=\n";
	}

	// The keymap weston sends its clients when the X display it runs on
	// names de with `options`; null (and a failure) when none came.
	xkb_keymap* KeymapSent(const std::string& options)
	{
		EXPECT_EQ(Setxkbmap(fXvfb->Name(),
					  {"-layout", "de", "-option", "", "-option", options}),
			0);
		// The whole environment: no XKB_DEFAULT_* of the caller's.
		e2e::ChildProcess weston(
			{"weston", "--backend=x11-backend.so", "--config=" + fConfig,
				"--use-pixman", "--socket=" + std::string(kSocket),
				"--idle-time=0"},
			{Variable("PATH"), Variable("HOME"), Variable("XDG_CONFIG_HOME"),
				"DISPLAY=" + fXvfb->Name(), "XDG_RUNTIME_DIR=" + fRuntimeDir},
			ConfigHome() + "/weston");
		const std::string socket = fRuntimeDir + "/" + kSocket;
		for (int waited = 0; !std::filesystem::exists(socket) && waited < 10000
			 && !weston.Exited();
			 waited += 20)
			weston.Wait(20);
		EXPECT_TRUE(std::filesystem::exists(socket)) << weston.Errors();

		e2e::ChildProcess client({"wayland_keymap_client"},
			{Variable("PATH"), "XDG_RUNTIME_DIR=" + fRuntimeDir,
				"WAYLAND_DISPLAY=" + std::string(kSocket)},
			ConfigHome() + "/client");
		EXPECT_EQ(client.Wait(10000), 0) << client.Errors() << weston.Errors();
		std::string text = client.Output();
		client.Stop();
		weston.Stop();

		xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
		xkb_keymap* keymap = xkb_keymap_new_from_string(context, text.c_str(),
			XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
		xkb_context_unref(context);
		EXPECT_NE(keymap, nullptr) << text.substr(0, 200) << weston.Errors();
		return keymap;
	}

	void TearDown() override
	{
		fXvfb.reset();
		if (!fRuntimeDir.empty())
			std::filesystem::remove_all(fRuntimeDir);
	}

	std::unique_ptr<XvfbServer> fXvfb;
	std::string fRuntimeDir;
	std::string fConfig;
};

std::vector<xkb_keysym_t>
Sym(xkb_keysym_t sym)
{
	return {sym};
}

} // namespace

TEST_F(WestonKeymap, WithTheOptionClientsGetTheChange)
{
	xkb_keymap* keymap = KeymapSent("ctrl:nocaps,zorvel:changes");
	ASSERT_NE(keymap, nullptr);
	DisplaySnapshot sent(keymap);
	xkb_keymap_unref(keymap);
	EXPECT_EQ(sent.Syms(kXKeyA, 0, 0), Sym(XKB_KEY_eacute));
	EXPECT_EQ(sent.Syms(kXKeyA, 0, DisplaySnapshot::kShift), Sym(XKB_KEY_A));
	EXPECT_EQ(sent.Syms(kXKeyY, 0, 0), Sym(XKB_KEY_y));
	// The other option still applies: the user's rules hold the system's.
	EXPECT_EQ(sent.Syms(kXCapsLock, 0, 0), Sym(XKB_KEY_Control_L));
}

TEST_F(WestonKeymap, WithoutTheOptionClientsGetTheLayoutsOwn)
{
	xkb_keymap* keymap = KeymapSent("ctrl:nocaps");
	ASSERT_NE(keymap, nullptr);
	DisplaySnapshot sent(keymap);
	xkb_keymap_unref(keymap);
	EXPECT_EQ(sent.Syms(kXKeyA, 0, 0), Sym(XKB_KEY_a));
	EXPECT_EQ(sent.Syms(kXKeyY, 0, 0), Sym(XKB_KEY_y));
	EXPECT_EQ(sent.Syms(kXCapsLock, 0, 0), Sym(XKB_KEY_Control_L));
}

namespace {

// weston with Xwayland on an Xvfb of the test's own whose layout (the
// compositor's, as its x11 backend takes it) is de.
class XwaylandKeymap : public ::testing::Test {
protected:
	void SetUp() override
	{
		if (!OnPath("weston") || !OnPath("Xwayland"))
			GTEST_SKIP() << "weston or Xwayland is not installed";
		ASSERT_FALSE(fXvfb.Name().empty()) << "Xvfb did not start";
		ASSERT_EQ(Setxkbmap(fXvfb.Name(), {"-layout", "de", "-option", ""}), 0);
		std::string pattern = ConfigHome() + "/runtime-XXXXXX";
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		fRuntimeDir = pattern;
		const std::string config = ConfigHome() + "/weston.ini";
		std::ofstream(config) << "[core]\nshell=kiosk-shell.so\n\n"
								 "[input-method]\npath=\n";
		fWeston = std::make_unique<e2e::ChildProcess>(
			std::vector<std::string>{"weston", "--backend=x11-backend.so",
				"--config=" + config, "--use-pixman",
				"--socket=" + std::string(kSocket), "--idle-time=0",
				"--xwayland"},
			std::vector<std::string>{Variable("PATH"), Variable("HOME"),
				Variable("XDG_CONFIG_HOME"), "DISPLAY=" + fXvfb.Name(),
				"XDG_RUNTIME_DIR=" + fRuntimeDir},
			ConfigHome() + "/weston");
		const char kListening[] = "listening on display ";
		ASSERT_TRUE(fWeston->WaitForErrors(kListening, 10000))
			<< fWeston->Errors();
		std::string log = fWeston->Errors();
		size_t at = log.find(kListening) + strlen(kListening);
		fDisplay =
			log.substr(at, log.find_first_not_of(":0123456789", at) - at);
		// Xwayland starts at the first client and takes the compositor's
		// keymap once it has its seat.
		ASSERT_TRUE(WaitUntil(
			[&] {
				return DisplaySnapshot(fDisplay).Syms(kXKeyZ, 0, 0)
					== std::vector<xkb_keysym_t>{XKB_KEY_z};
			},
			10000))
			<< fWeston->Errors();
		setenv("DISPLAY", fDisplay.c_str(), 1);
	}

	void TearDown() override
	{
		unsetenv("DISPLAY");
		fWeston.reset();
		if (!fRuntimeDir.empty())
			std::filesystem::remove_all(fRuntimeDir);
	}

	XvfbServer fXvfb;
	std::unique_ptr<e2e::ChildProcess> fWeston;
	std::string fRuntimeDir;
	std::string fDisplay;
};

} // namespace

// The display is Xwayland by its devices and VidMode model alone; the base
// is the compositor's layout, for -d and for the program's own reading
// alike; no watcher runs there.
TEST_F(XwaylandKeymap, IsKnownAndItsBaseIsTheCompositorsLayout)
{
	EXPECT_TRUE(IsXwayland(BString(fDisplay.c_str())));
	EXPECT_FALSE(IsXwayland(BString(fXvfb.Name().c_str())));

	KeymapData dumped = Parse(RunKeymap({"-d"}).out);
	EXPECT_EQ(dumped.tables[kNormalTable - 1][kKeyY], Entry("z"));
	DisplayKeyboard::InstallAsImporter();
	EXPECT_EQ(
		CurrentSystemKeymap().data.tables[kNormalTable - 1][kKeyY], Entry("z"));

	e2e::ChildProcess watcher(std::vector<std::string>{"keymap", "--watch"},
		{Variable("PATH"), Variable("XDG_CONFIG_HOME"), "DISPLAY=" + fDisplay},
		ConfigHome() + "/watcher");
	EXPECT_EQ(watcher.Wait(5000), 0);
	EXPECT_EQ(watcher.Output(),
		"keymap: display " + fDisplay
			+ " is Xwayland, whose keyboard the Wayland compositor sets;"
			  " nothing to watch\n");
}

// A change reaches the X clients as that change alone: key A types é, every
// other state as the compositor's keymap gives it; --import gives that
// keymap back whole.
TEST_F(XwaylandKeymap, ALoadChangesExactlyTheChangedKeysAndImportUndoesIt)
{
	const DisplaySnapshot compositor(fDisplay);
	KeymapData data = Parse(RunKeymap({"-d"}).out);
	data.tables[kNormalTable - 1][kKeyA] = Entry("\u00e9");
	BString text = WriteKeymapSource(data);
	KeymapRun run =
		RunKeymap({"-l"}, std::string(text.String(), text.Length()));
	ASSERT_EQ(run.status, 0) << run.err;
	std::vector<Difference> differences =
		DisplaySnapshot(fDisplay).DifferencesFrom(compositor);
	EXPECT_EQ(differences.size(), 2u) << Lines(differences);
	for (const Difference& difference : differences) {
		EXPECT_TRUE(difference.keycode == kXKeyA && difference.group == 0
			&& (difference.combination & ~DisplaySnapshot::kNumLock) == 0)
			<< difference.text;
	}
	KeyClient client(fDisplay);
	ASSERT_TRUE(client.IsOpen());
	EXPECT_EQ(client.Type(kXKeyA), "\u00e9");
	EXPECT_EQ(client.Type(kXKeyZ), "z");

	run = RunKeymap({"--import"});
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(Lines(DisplaySnapshot(fDisplay).DifferencesFrom(compositor)), "");
	EXPECT_EQ(Parse(RunKeymap({"-d"}).out).tables[kNormalTable - 1][kKeyA],
		Entry("a"));
}

// An X client that runs from before the change types it: the changed key's
// new type reaches it too (Shift on A, a level key A on de has not).
TEST_F(XwaylandKeymap, ARunningClientTypesTheChange)
{
	KeyClient client(fDisplay);
	ASSERT_TRUE(client.IsOpen());
	ASSERT_EQ(client.Type(kXKeyA, {kXLeftShift}), "A");
	KeymapData data = Parse(RunKeymap({"-d"}).out);
	data.tables[kShiftTable - 1][kKeyA] = Entry("\u2603");
	data.tables[kOptionTable - 1][kKeyA] = Entry("\u2604");
	BString text = WriteKeymapSource(data);
	KeymapRun run =
		RunKeymap({"-l"}, std::string(text.String(), text.Length()));
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(client.Type(kXKeyA, {kXLeftShift}), "\u2603");
	EXPECT_EQ(client.Type(kXKeyA, {kXLevelThree}), "\u2604");
	EXPECT_EQ(client.Type(kXKeyA), "a");
}
