// The one runner of every program we start: what the child starts with,
// what comes back from it, and that no wait on it outlasts its bound.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <OS.h>
#include <ProgramRunner.h>

#include "common/ChildSignals.h"

using namespace BPrivate;

namespace {

// Runs `name` with `arguments`, its output captured.
ProgramRun
RunCaptured(
	const char* name, const char* const* arguments, int32 timeoutMs = 5000)
{
	ProgramRun run;
	BString error;
	EXPECT_EQ(
		RunProgram(name, arguments, BString(), timeoutMs, &run, &error), B_OK)
		<< error.String();
	return run;
}

} // namespace

// A caller that blocks and ignores signals (as the watcher does for its
// signalfd) and holds a descriptor without close-on-exec passes neither on.
TEST(ProgramRunner, TheChildStartsClean)
{
	sigset_t blocked, old;
	sigemptyset(&blocked);
	sigaddset(&blocked, SIGTERM);
	ASSERT_EQ(sigprocmask(SIG_BLOCK, &blocked, &old), 0);
	struct sigaction ignore = {}, oldInterrupt;
	ignore.sa_handler = SIG_IGN;
	ASSERT_EQ(sigaction(SIGINT, &ignore, &oldInterrupt), 0);
	int leaked = open("/dev/null", O_RDONLY);
	ASSERT_GE(leaked, 3);

	const char* status[] = {
		"-E", "^Sig(Blk|Ign)", "/proc/self/status", nullptr};
	ProgramRun signals = RunCaptured("grep", status);
	const char* folder[] = {"/proc/self/fd", nullptr};
	ProgramRun descriptors = RunCaptured("ls", folder);

	close(leaked);
	sigaction(SIGINT, &oldInterrupt, nullptr);
	sigprocmask(SIG_SETMASK, &old, nullptr);
	EXPECT_EQ(
		BlockedAndIgnored(signals.output.String()), "blocked 0 ignored 0");
	// ls's own listing of the folder is its descriptor 3.
	EXPECT_EQ(std::string(descriptors.output.String()), "0\n1\n2\n3\n");
}

TEST(ProgramRunner, GivesInputAndTakesOutputStatusAndSignal)
{
	ProgramSetup setup;
	BString input("one\ntwo\n");
	setup.input = &input;
	RunningProgram cat;
	BString error;
	const char* none[] = {nullptr};
	ASSERT_EQ(cat.Start("cat", none, setup, &error), B_OK) << error.String();
	BString output;
	ASSERT_EQ(cat.FinishWithSuccess(&output, &error), B_OK) << error.String();
	EXPECT_EQ(std::string(output.String()), input.String());

	const char* failing[] = {"-c", "echo '  why it failed'; exit 3", nullptr};
	RunningProgram sh;
	ASSERT_EQ(sh.Start("sh", failing, BString(), 5000, &error), B_OK);
	EXPECT_EQ(sh.FinishWithSuccess(&output, &error), B_ERROR);
	EXPECT_EQ(std::string(error.String()), "sh: why it failed");

	const char* killed[] = {"-c", "kill -TERM $$", nullptr};
	ProgramRun run = RunCaptured("sh", killed);
	EXPECT_EQ(run.exitStatus, -1);
	EXPECT_EQ(run.signal, SIGTERM);
}

// Input sent after the start arrives whole; a program stopped before it is
// sent is killed before its input ends, and never goes on as if it had
// read everything.
TEST(ProgramRunner, InputSentLaterIsWholeOrNothing)
{
	ProgramSetup setup;
	setup.inputDescriptor = kProgramLaterInput;
	const char* none[] = {nullptr};
	RunningProgram cat;
	BString error;
	ASSERT_EQ(cat.Start("cat", none, setup, &error), B_OK) << error.String();
	const BString input("one\ntwo\n");
	ASSERT_EQ(cat.SendInput(input, &error), B_OK) << error.String();
	BString output;
	ASSERT_EQ(cat.FinishWithSuccess(&output, &error), B_OK) << error.String();
	EXPECT_EQ(std::string(output.String()), input.String());

	char folder[] = "/tmp/later-input-XXXXXX";
	ASSERT_NE(mkdtemp(folder), nullptr);
	const std::string mark = std::string(folder) + "/read all";
	const std::string script = "cat >/dev/null && touch '" + mark + "'";
	const char* reader[] = {"-c", script.c_str(), nullptr};
	RunningProgram stopped;
	ASSERT_EQ(stopped.Start("sh", reader, setup, &error), B_OK);
	stopped.Stop();
	EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
	EXPECT_NE(access(mark.c_str(), F_OK), 0);
	rmdir(folder);
}

// A child past its time is killed and reaped: nothing waits longer, and no
// zombie stays behind.
TEST(ProgramRunner, EveryWaitIsBounded)
{
	const char* forever[] = {"1000", nullptr};
	RunningProgram sleeper;
	BString error;
	ASSERT_EQ(sleeper.Start("sleep", forever, BString(), 200, &error), B_OK);
	bigtime_t start = system_time();
	ProgramRun run;
	EXPECT_EQ(sleeper.Finish(&run, &error), B_TIMED_OUT);
	EXPECT_LT(system_time() - start, 3000000);
	EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
	EXPECT_EQ(errno, ECHILD);

	// One that is never waited for goes with its object.
	{
		RunningProgram dropped;
		ASSERT_EQ(
			dropped.Start("sleep", forever, BString(), 60000, &error), B_OK);
	}
	EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

// A program planted in the caller's folder, which PATH names through an
// empty, a "." and a relative entry, is never the one found.
TEST(ProgramRunner, FindsProgramsThroughAbsolutePathEntriesOnly)
{
	const std::string folder = std::string(getenv("XDG_CONFIG_HOME")) + "/find";
	for (const char* sub : {"", "/own", "/here", "/here/rel", "/abs"})
		ASSERT_EQ(mkdir((folder + sub).c_str(), 0700), 0) << sub;
	for (const char* planted : {"/here/prog", "/here/rel/prog", "/abs/prog"}) {
		const int fd = open(
			(folder + planted).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0700);
		ASSERT_GE(fd, 0) << planted;
		close(fd);
	}
	char caller[4096];
	ASSERT_NE(getcwd(caller, sizeof(caller)), nullptr);
	ASSERT_EQ(chdir((folder + "/here").c_str()), 0);
	const std::string own = folder + "/own";
	const std::string path = getenv("PATH");
	setenv("PATH", (":.:rel:" + folder + "/abs").c_str(), 1);
	const BString found = FindProgram("prog", own.c_str());
	setenv("PATH", ":.:rel", 1);
	const BString none = FindProgram("prog", own.c_str());
	setenv("PATH", path.c_str(), 1);
	ASSERT_EQ(chdir(caller), 0);
	EXPECT_EQ(std::string(found.String()), folder + "/abs/prog");
	EXPECT_EQ(std::string(none.String()), "");
}
