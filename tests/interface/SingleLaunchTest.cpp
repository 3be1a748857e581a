// The launch lock between processes: a second launch learns which process
// holds it, and the lock goes with its holder even while a child of the
// holder, spawned but not yet exec'd, still has the descriptor.
#include <SingleLaunch.h>

#include <gtest/gtest.h>

#include "common/ScopedEnvironment.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SingleLaunch : public ::testing::Test {
protected:
	void SetUp() override
	{
		char pattern[] = "/tmp/zorvel-launch-XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		fFolder = pattern;
		fRuntime.emplace("XDG_RUNTIME_DIR", fFolder);
		// No server there: the holder's window is never found.
		fDisplay.emplace("DISPLAY", ":zorvel-none");
	}

	void TearDown() override { std::filesystem::remove_all(fFolder); }

	// A child that takes the lock and says so on `told`, then, when
	// `keepCopy`, forks a grandchild that keeps every descriptor without
	// exec'ing (as a spawn's child does until its exec), says its pid and
	// ends; else it waits to be killed. The child's pid.
	static pid_t StartHolder(int told, bool keepCopy)
	{
		const pid_t child = fork();
		if (child != 0)
			return child;
		BString note;
		int32 taken = BPrivate::TakeSingleLaunch("zorvel", "Zorvel", &note);
		if (!keepCopy) {
			if (write(told, &taken, sizeof(taken)) != sizeof(taken))
				_exit(1);
			pause();
			_exit(0);
		}
		const pid_t grandchild = fork();
		if (grandchild == 0) {
			pause();
			_exit(0);
		}
		const int32 said[] = {taken, grandchild};
		_exit(write(told, said, sizeof(said)) == sizeof(said) ? 0 : 1);
	}

	static int32 Read(int from)
	{
		int32 value = 0;
		return read(from, &value, sizeof(value)) == sizeof(value) ? value : -1;
	}

	std::string fFolder;
	std::optional<ScopedEnvironment> fRuntime;
	std::optional<ScopedEnvironment> fDisplay;
};

TEST_F(SingleLaunch, ASecondLaunchNamesTheHolderAndTheLockGoesWithIt)
{
	int pipes[2];
	ASSERT_EQ(pipe(pipes), 0);
	const pid_t holder = StartHolder(pipes[1], false);
	ASSERT_EQ(Read(pipes[0]), 1);

	BString note;
	EXPECT_FALSE(BPrivate::TakeSingleLaunch("zorvel", "Zorvel", &note));
	EXPECT_NE(std::string(note.String())
				  .find("already running on display :zorvel-none (process "
					  + std::to_string(holder) + "); its window was not found"),
		std::string::npos)
		<< note.String();

	kill(holder, SIGKILL);
	ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
	note = "";
	EXPECT_TRUE(BPrivate::TakeSingleLaunch("zorvel", "Zorvel", &note));
	EXPECT_STREQ(note.String(), "");
	close(pipes[0]);
	close(pipes[1]);
}

TEST_F(SingleLaunch, GoesWithItsHolderWhileAChildKeepsTheDescriptor)
{
	int pipes[2];
	ASSERT_EQ(pipe(pipes), 0);
	const pid_t holder = StartHolder(pipes[1], true);
	ASSERT_EQ(Read(pipes[0]), 1);
	const pid_t grandchild = Read(pipes[0]);
	ASSERT_GT(grandchild, 0);
	int status = -1;
	ASSERT_EQ(waitpid(holder, &status, 0), holder);
	EXPECT_EQ(status, 0);

	BString note;
	EXPECT_TRUE(BPrivate::TakeSingleLaunch("zorvel", "Zorvel", &note))
		<< note.String();
	kill(grandchild, SIGKILL);
	close(pipes[0]);
	close(pipes[1]);
}

} // namespace
