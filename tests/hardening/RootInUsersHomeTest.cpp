// Root with a user's HOME and runtime folder (sudo keeping them): the
// program, the watcher and every command leave the user's folders as they
// were, byte for byte and owner for owner, with ~/.config there or not.
// The program says in one line that it follows no outside change, the
// watcher exits 1 with one line; the program's backup, whose /tmp name the
// user holds, goes to a folder of root's own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "HardeningProcesses.h"
#include "XSession.h"
#include "common/Files.h"
#include "common/WaitUntil.h"
#include "common/XvfbServer.h"

// Runs the build's `keymap` and `zorvel` as root against a home and a runtime folder owned by
// another user, then checks that both folders are unchanged. SetUp builds and hands over the two
// folders and records them with Tree; the test runs the programs under the variables from
// Environment and compares fresh Tree results with those records. Logs and the input keymap lie
// outside both folders, so the test's own writes do not count as changes. The whole case runs once
// with an empty home and once with a filled one.
extern char** environ;

namespace {

// Refusal spells this number out in the expected message, so the two must change together.
const uid_t kUser = 65534;

// Each entry under `folder`, the folder too: its type and mode, owner,
// group, and bytes or link target.
std::map<std::string, std::string>
Tree(const std::string& folder)
{
	std::map<std::string, std::string> tree;
	std::vector<std::string> paths = {folder};
	for (const auto& entry :
		std::filesystem::recursive_directory_iterator(folder))
		paths.push_back(entry.path().string());
	for (const std::string& path : paths) {
		struct stat info;
		// lstat describes a link itself, so a link swapped for a file with the same bytes still
		// shows up in the mode.
		if (lstat(path.c_str(), &info) != 0)
			continue;
		std::string what = std::to_string(info.st_mode) + " "
			+ std::to_string(info.st_uid) + ":" + std::to_string(info.st_gid);
		if (S_ISREG(info.st_mode))
			what += " " + ReadFile(path);
		if (S_ISLNK(info.st_mode))
			what += " -> " + std::filesystem::read_symlink(path).string();
		tree[path] = what;
	}
	return tree;
}

// Returns void because the ASSERT macros need it; a failure here ends only this helper, not the
// SetUp that called it.
void
GiveToUser(const std::string& folder)
{
	for (const auto& entry :
		std::filesystem::recursive_directory_iterator(folder))
		ASSERT_EQ(lchown(entry.path().c_str(), kUser, kUser), 0);
	ASSERT_EQ(lchown(folder.c_str(), kUser, kUser), 0);
}

class RootInUsersHome : public ::testing::TestWithParam<bool> {
protected:
	void SetUp() override
	{
		if (geteuid() != 0)
			GTEST_SKIP() << "needs root";
		ASSERT_FALSE(fServer.Name().empty()) << "cannot start Xvfb";
		std::string scratch = std::string(getenv("XDG_CONFIG_HOME")) + "/root";
		fHome = scratch + "/home";
		fRuntime = scratch + "/run";
		fLogs = scratch + "/logs/";
		for (const std::string& folder : {fHome, fRuntime, fLogs})
			std::filesystem::create_directories(folder);
		// Without this branch the home stays empty, so even a bare .config folder made by a
		// program would appear as a new entry.
		if (GetParam()) {
			std::filesystem::create_directories(fHome + "/.config/zorvel");
			std::filesystem::create_directories(fHome + "/.config/xkb/rules");
			std::ofstream(fHome + "/.config/zorvel/system.keymap")
				<< ReadFile(std::string(getenv("ZORVEL_SOURCE_DIR"))
					   + "/kit/input/default.keymap");
			std::ofstream(fHome + "/.config/xkb/rules/evdev") << "// mine\n";
		}
		// The handover comes after the folders are filled, since whatever root created later would
		// stay root's.
		GiveToUser(fHome);
		GiveToUser(fRuntime);
		ASSERT_EQ(chmod(fRuntime.c_str(), 0700), 0);
		// The user's backup from an earlier run of the program.
		std::ofstream(kBackup) << "";
		ASSERT_EQ(lchown(kBackup, kUser, kUser), 0);
		// Recorded last, so that the owners and modes set above belong to the expected state.
		fBefore = Tree(fHome);
		fRuntimeBefore = Tree(fRuntime);
	}

	void TearDown() override
	{
		unlink(kBackup);
		std::error_code ignored;
		std::filesystem::remove_all("/tmp/zorvel-0", ignored);
	}

	std::vector<std::string> Environment() const
	{
		// XDG_CONFIG_HOME is dropped and not set again, which makes the programs fall back to
		// .config under the user's HOME. The names compared end in "=", so a variable that merely
		// starts with HOME is kept.
		std::vector<std::string> environment;
		for (char** entry = environ; *entry != nullptr; entry++) {
			bool ours = false;
			for (const char* name :
				{"HOME=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=", "PATH="})
				ours = ours || strncmp(*entry, name, strlen(name)) == 0;
			if (!ours)
				environment.push_back(*entry);
		}
		environment.insert(environment.end(),
			{"HOME=" + fHome, "XDG_RUNTIME_DIR=" + fRuntime,
				"DISPLAY=" + fServer.Name(),
				"PATH=" + std::string(getenv("ZORVEL_BUILD_DIR"))
					+ "/bin:" + getenv("PATH")});
		return environment;
	}

	std::string Refusal() const
	{
		return "refusing to write " + fHome
			+ "/.config/zorvel as root: it belongs to user 65534 (run"
			  " keymap as that user, or set XDG_CONFIG_HOME)\n";
	}

	static constexpr const char* kBackup = "/tmp/ZorvelBackupKeymap.txt";
	XvfbServer fServer;
	std::string fHome, fRuntime, fLogs;
	std::map<std::string, std::string> fBefore, fRuntimeBefore;
};

TEST_P(RootInUsersHome, LeavesTheUsersFoldersAsTheyWere)
{
	const std::string input = fLogs + "input";
	std::ofstream(input) << ReadFile(
		std::string(getenv("ZORVEL_SOURCE_DIR")) + "/kit/input/default.keymap");
	struct Command {
		std::vector<std::string> argv;
		int status;
		std::string errors;
	};
	// Commands that would write the store or follow it must exit 1 with the refusal; those that
	// only print must exit 0 and leave standard error empty.
	const Command commands[] = {
		{{"keymap", "-d"}, 0, ""},
		{{"keymap", "-l", input}, 1, "keymap: " + Refusal()},
		{{"keymap", "--apply"}, 1, "keymap: " + Refusal()},
		{{"keymap", "--import"}, 1, "keymap: " + Refusal()},
		{{"keymap", "--watch"}, 1, "keymap: " + Refusal()},
		{{"keymap", "-h"}, 0, ""},
		{{"keymap", "--version"}, 0, ""},
	};
	int run = 0;
	for (const Command& command : commands) {
		e2e::ChildProcess child(
			command.argv, Environment(), fLogs + std::to_string(run++));
		EXPECT_EQ(child.Wait(15000), command.status) << command.argv[1];
		EXPECT_EQ(child.Errors(), command.errors) << command.argv[1];
	}

	e2e::ChildProcess program({"zorvel"}, Environment(), fLogs + "zorvel");
	const std::string told =
		"zorvel: changes made outside the program are not followed: "
		+ Refusal();
	EXPECT_TRUE(program.WaitForErrors(told, 10000)) << program.Errors();
	// The backup has to appear before the program is stopped, or stopping could cut the start
	// short. The 0 in the folder name is root's user id.
	EXPECT_TRUE(WaitUntil(
		[] {
			return std::filesystem::exists(
				"/tmp/zorvel-0/ZorvelBackupKeymap.txt");
		},
		10000))
		<< program.Errors();
	program.Stop();
	// The first and last places of the message are the same only if it was printed once; the wait
	// above has already shown that it is there.
	EXPECT_EQ(program.Errors().find(told), program.Errors().rfind(told));

	EXPECT_TRUE(Tree(fHome) == fBefore);
	EXPECT_TRUE(Tree(fRuntime) == fRuntimeBefore);
	EXPECT_EQ(ReadFile(kBackup), "");
}

std::string
ConfigFolderName(const ::testing::TestParamInfo<bool>& param)
{
	return param.param ? "There" : "Missing";
}

// The values false and true become the suffixes Missing and There in the test names.
INSTANTIATE_TEST_SUITE_P(ConfigFolder, RootInUsersHome,
	::testing::Values(false, true), ConfigFolderName);

} // namespace
