// For suites that use the two fixed /tmp files: each case starts and ends
// without them, and has a scratch folder and a way to stand in a fake
// keymap command.
#ifndef ZORVEL_TESTS_MODEL_TMP_FILES_H
#define ZORVEL_TESTS_MODEL_TMP_FILES_H

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "model/keymap_runner.h"
#include "model/tmp_paths.h"

#include "common/Files.h"

const char* const kKeymapPath = "/tmp/ZorvelKeymap.txt";
const char* const kBackupPath = "/tmp/ZorvelBackupKeymap.txt";

inline std::string
ScratchPath(const std::string& name)
{
	return std::string(getenv("XDG_CONFIG_HOME")) + "/" + name;
}

inline void
WriteFile(const std::string& path, const std::string& text, mode_t mode = 0600)
{
	std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
	ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

inline bool
IsRegularFile(const char* path)
{
	struct stat info;
	return lstat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// The same names in the private folder used when another user holds them.
inline std::string
FallbackPath(const char* fixed)
{
	return std::string(getenv("XDG_RUNTIME_DIR")) + "/zorvel"
		+ std::string(fixed).substr(4);
}

class TmpFiles : public ::testing::Test {
protected:
	void SetUp() override { RemoveFixedFiles(); }

	void TearDown() override
	{
		RemoveFixedFiles();
		SetKeymapFolderForTesting(nullptr);
	}

	// A link at `path` to a scratch file holding `text`; gives the target.
	std::string PlantLink(const char* path, const std::string& text)
	{
		const std::string target = ScratchPath("link-target");
		WriteFile(target, text);
		EXPECT_EQ(symlink(target.c_str(), path), 0);
		return target;
	}

	// Stands a shell script in for the keymap command.
	void FakeKeymap(const std::string& script)
	{
		const std::string folder = ScratchPath("fake");
		mkdir(folder.c_str(), 0700);
		WriteFile(folder + "/keymap", script, 0755);
		SetKeymapFolderForTesting(folder.c_str());
	}

private:
	// Each case chooses its paths afresh.
	static void RemoveFixedFiles()
	{
		for (const char* path : {kKeymapPath, kBackupPath}) {
			if (unlink(path) != 0)
				rmdir(path);
			unlink(FallbackPath(path).c_str());
		}
		ForgetTmpPathsForTesting();
	}
};

#endif
