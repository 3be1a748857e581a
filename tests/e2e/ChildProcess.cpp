/*
 * Starts a program with fork and execve, sends its output and errors to files, and follows it with
 * waitpid. The constructor prepares strings and pointer arrays before the fork, and the child then
 * sets up its descriptors and executes the program. Waiting, stopping and the exit check go
 * through Reap, which records the end of the process once in fExited and fStatus. Output is
 * observed by reading the files again, independently of whether the process still runs.
 */
#include "ChildProcess.h"

#include <algorithm>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {

namespace {

// The pointers borrow the strings' storage, so `strings` must outlive the result and stay
// unchanged while it is used. The closing null is the end marker execve needs.
std::vector<char*>
CStrings(const std::vector<std::string>& strings)
{
	std::vector<char*> pointers;
	for (const std::string& string : strings)
		pointers.push_back(const_cast<char*>(string.c_str()));
	pointers.push_back(nullptr);
	return pointers;
}

// `name` looked up on the PATH that `environment` gives the child.
std::string
FindProgram(
	const std::string& name, const std::vector<std::string>& environment)
{
	if (name.find('/') != std::string::npos)
		return name;
	std::string path;
	// With several PATH entries the last one counts. For "PATH=/a:/b" and name "x", /a/x is tried
	// before /b/x.
	for (const std::string& entry : environment) {
		if (entry.rfind("PATH=", 0) == 0)
			path = entry.substr(5);
	}
	std::istringstream folders(path);
	for (std::string folder; std::getline(folders, folder, ':');) {
		std::string candidate = folder + "/" + name;
		if (access(candidate.c_str(), X_OK) == 0)
			return candidate;
	}
	throw std::runtime_error(name + " is not on the PATH");
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void
ExecChild(const char* program, char** argv, char** environment,
	const char* inPath, const char* outPath, const char* errPath, int inheritFd,
	pid_t parent, void (*beforeExec)())
{
	prctl(PR_SET_PDEATHSIG, SIGKILL);
	// The parent may have died before prctl took effect, and then no death signal would come. A
	// changed parent id reveals that.
	if (getppid() != parent)
		_exit(127);
	int out = open(outPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
	int err = open(errPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
	int in = open(inPath, O_RDONLY);
	if (out < 0 || err < 0 || in < 0)
		_exit(127);
	dup2(in, 0);
	dup2(out, 1);
	dup2(err, 2);
	// dup2 onto itself would keep close-on-exec.
	if (inheritFd == 3)
		fcntl(3, F_SETFD, 0);
	else if (inheritFd >= 0)
		dup2(inheritFd, 3);
	if (beforeExec != nullptr)
		beforeExec();
	execve(program, argv, environment);
	_exit(127);
}

// The environment with the sanitizers' options of the suite's own (make
// asan, make tsan) added where it does not set them: a child built with a
// sanitizer must find the suppressions too.
std::vector<std::string>
WithSanitizerOptions(std::vector<std::string> environment)
{
	for (const char* name :
		{"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
		const std::string prefix = std::string(name) + "=";
		const bool set = std::any_of(environment.begin(), environment.end(),
			[&](const std::string& entry) {
				return entry.starts_with(prefix);
			});
		// An entry already in `environment` wins over the test process's own value.
		if (const char* value = getenv(name); value != nullptr && !set)
			environment.push_back(prefix + value);
	}
	return environment;
}

} // namespace

std::vector<std::string>
OwnEnvironment()
{
	std::vector<std::string> environment;
	for (char** entry = environ; *entry != nullptr; entry++)
		environment.push_back(*entry);
	return environment;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
	const std::vector<std::string>& environment, const std::string& logPrefix,
	const std::string& inputPath, int inheritFd, void (*beforeExec)()) :
	fName(argv.at(0)),
	fOutPath(logPrefix + ".out"),
	fErrPath(logPrefix + ".err"),
	fExited(false),
	fStatus(0)
{
	std::string program = FindProgram(fName, environment);
	std::vector<char*> args = CStrings(argv);
	// Kept in a named variable because `env` points into its strings until the child's execve.
	const std::vector<std::string> full = WithSanitizerOptions(environment);
	std::vector<char*> env = CStrings(full);
	const char* inPath = inputPath.empty() ? "/dev/null" : inputPath.c_str();
	pid_t parent = getpid();
	fPid = fork();
	if (fPid == 0) {
		ExecChild(program.c_str(), args.data(), env.data(), inPath,
			fOutPath.c_str(), fErrPath.c_str(), inheritFd, parent, beforeExec);
	}
	// A throw here means the destructor never runs, so Stop cannot signal a pid of -1.
	if (fPid < 0)
		throw std::runtime_error("cannot start " + fName);
}

ChildProcess::~ChildProcess()
{
	Stop();
}

bool
ChildProcess::Reap(int options)
{
	// After a successful waitpid the kernel may reuse the pid, so it must not be waited for or
	// signalled again.
	if (fExited)
		return true;
	int status = 0;
	pid_t done = waitpid(fPid, &status, options);
	if (done != fPid)
		return false;
	fExited = true;
	fStatus = status;
	return true;
}

int
ChildProcess::Wait(int timeoutMs)
{
	auto end =
		std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
	// Reaping comes before the clock check, so even a timeout of 0 notices a process that has
	// already ended.
	while (!Reap(WNOHANG)) {
		if (std::chrono::steady_clock::now() >= end)
			return -1;
		SleepMs(5);
	}
	return WIFEXITED(fStatus) ? WEXITSTATUS(fStatus) : -1;
}

void
ChildProcess::Stop()
{
	if (fExited)
		return;
	kill(fPid, SIGTERM);
	// Wait also gives -1 for a process that SIGTERM ended, so fExited decides whether SIGKILL is
	// still needed.
	if (Wait(2000) == -1 && !fExited) {
		kill(fPid, SIGKILL);
		Reap(0);
	}
}

std::string
ChildProcess::Output() const
{
	return ReadFile(fOutPath);
}

std::string
ChildProcess::Errors() const
{
	return ReadFile(fErrPath);
}

bool
ChildProcess::WaitForOutput(const std::string& text, int timeoutMs) const
{
	return WaitForText(fOutPath, text, timeoutMs);
}

bool
ChildProcess::WaitForErrors(const std::string& text, int timeoutMs) const
{
	return WaitForText(fErrPath, text, timeoutMs);
}

bool
ChildProcess::WaitForText(
	const std::string& path, const std::string& text, int timeoutMs)
{
	auto end =
		std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
	// The whole file is searched each time, so text written before the call matches at once.
	while (ReadFile(path).find(text) == std::string::npos) {
		if (std::chrono::steady_clock::now() >= end)
			return false;
		std::this_thread::sleep_for(std::chrono::microseconds(200));
	}
	return true;
}

void
SleepMs(int ms)
{
	std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace e2e
