/*
 * Runs a program with its output captured, lists a tree, and keeps temporary folders and the
 * build's manifest for the length of a test. RunProgram builds the environment, forks, lets Drain
 * collect both outputs until the deadline, then reaps the child. TemporaryFolder and ManifestKept
 * do their work in constructor and destructor, so a test that ends early still cleans up.
 */
#include "InstallRun.h"

#include "common/Files.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace install {

namespace {

// Reads both pipes until they close or `deadline` passes; false on timeout.
bool
Drain(
	int out, int err, Run* run, std::chrono::steady_clock::time_point deadline)
{
	pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
	std::string* into[2] = {&run->out, &run->err};
	int open = 2;
	while (open > 0) {
		// Worked out anew each round, so neither steady output nor an interrupted poll extends the
		// deadline.
		int left = std::chrono::duration_cast<std::chrono::milliseconds>(
			deadline - std::chrono::steady_clock::now())
					   .count();
		if (left <= 0)
			return false;
		if (poll(fds, 2, left) < 0) {
			if (errno == EINTR)
				continue;
			return false;
		}
		for (int i = 0; i < 2; i++) {
			if (fds[i].fd < 0 || fds[i].revents == 0)
				continue;
			char buffer[4096];
			ssize_t got = read(fds[i].fd, buffer, sizeof(buffer));
			if (got > 0) {
				into[i]->append(buffer, got);
			} else if (got == 0 || errno != EINTR) {
				// poll skips a negative descriptor and clears its revents, so a closed pipe cannot
				// wake the loop again while the other is still open.
				fds[i].fd = -1;
				open--;
			}
		}
	}
	return true;
}

} // namespace

Run
RunProgram(const std::vector<std::string>& argv,
	const std::vector<std::string>& environment, int timeoutMs)
{
	std::vector<std::string> entries;
	for (char** entry = environ; *entry != nullptr; entry++) {
		// The name keeps its '=', so an added "DISPLAY=" replaces "DISPLAY=:0" but leaves
		// "DISPLAYS=1" alone.
		std::string name(*entry, strchrnul(*entry, '=') - *entry + 1);
		bool replaced = false;
		for (const std::string& added : environment)
			replaced = replaced || added.rfind(name, 0) == 0;
		if (!replaced)
			entries.push_back(*entry);
	}
	// The list must be complete before envp is filled: envp points into these strings, and growing
	// the vector could move them.
	entries.insert(entries.end(), environment.begin(), environment.end());
	std::vector<char*> args, envp;
	for (const std::string& arg : argv)
		args.push_back(const_cast<char*>(arg.c_str()));
	args.push_back(nullptr);
	for (const std::string& entry : entries)
		envp.push_back(const_cast<char*>(entry.c_str()));
	envp.push_back(nullptr);

	int out[2], err[2];
	if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
		throw std::runtime_error("pipe failed");
	pid_t pid = fork();
	if (pid < 0)
		throw std::runtime_error("fork failed");
	if (pid == 0) {
		int in = open("/dev/null", O_RDONLY);
		dup2(in, 0);
		// The copies made by dup2 lose O_CLOEXEC, so they survive the exec while the original pipe
		// ends close.
		dup2(out[1], 1);
		dup2(err[1], 2);
		execvpe(args[0], args.data(), envp.data());
		_exit(127);
	}
	// While the parent holds a write end, read never reports the end of the output and Drain would
	// wait until the deadline.
	close(out[1]);
	close(err[1]);
	Run run;
	bool done = Drain(out[0], err[0], &run,
		std::chrono::steady_clock::now()
			+ std::chrono::milliseconds(timeoutMs));
	close(out[0]);
	close(err[0]);
	if (!done)
		kill(pid, SIGKILL);
	int status = 0;
	while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
	}
	// A program that could not be started shows up as 127, from the child's _exit; a timeout keeps
	// -1.
	if (done && WIFEXITED(status))
		run.status = WEXITSTATUS(status);
	return run;
}

std::set<std::string>
FilesUnder(const std::filesystem::path& root)
{
	std::set<std::string> files;
	for (const auto& entry :
		std::filesystem::recursive_directory_iterator(root)) {
		// is_directory follows links, so a link to a folder needs the second test to be listed as
		// an entry.
		if (entry.is_directory() && !entry.is_symlink())
			continue;
		files.insert("/" + entry.path().lexically_relative(root).string());
	}
	return files;
}

TemporaryFolder::TemporaryFolder()
{
	std::string pattern =
		(std::filesystem::temp_directory_path() / "zorvel-install-XXXXXX")
			.string();
	// mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
	// afterwards.
	if (mkdtemp(pattern.data()) == nullptr)
		throw std::runtime_error("mkdtemp failed");
	fPath = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
	std::error_code ignored;
	std::filesystem::remove_all(fPath, ignored);
}

ManifestKept::ManifestKept() :
	fPath(BuildDir() / "install_manifest.txt"),
	fExisted(false),
	fLock(-1)
{
	std::filesystem::path lock = BuildDir() / "install_manifest.lock";
	fLock = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
	// Blocks until the other holder is done. The list is read only after this, or another suite's
	// install could be saved as the original.
	if (fLock < 0 || flock(fLock, LOCK_EX) != 0)
		throw std::runtime_error("cannot lock " + lock.string());
	fExisted = std::filesystem::exists(fPath);
	if (fExisted)
		fKept = ReadFile(fPath);
}

ManifestKept::~ManifestKept()
{
	if (fExisted) {
		std::ofstream(fPath, std::ios::binary | std::ios::trunc) << fKept;
	} else {
		std::error_code ignored;
		std::filesystem::remove(fPath, ignored);
	}
	// Comes last, so the next suite finds the list already restored.
	close(fLock);
}

std::vector<std::string>
ManifestKept::Written() const
{
	std::vector<std::string> lines;
	std::istringstream text(ReadFile(fPath));
	for (std::string line; std::getline(text, line);) {
		if (!line.empty())
			lines.push_back(line);
	}
	return lines;
}

std::filesystem::path
BuildDir()
{
	return getenv("ZORVEL_BUILD_DIR");
}

std::filesystem::path
SourceDir()
{
	return getenv("ZORVEL_SOURCE_DIR");
}

std::filesystem::path
PackageIn(const std::filesystem::path& folder)
{
	std::filesystem::path found;
	std::error_code error;
	for (const auto& entry :
		std::filesystem::directory_iterator(folder, error)) {
		if (entry.path().extension() == ".deb") {
			// A second .deb makes the choice ambiguous and gives an empty path, as does a folder
			// that cannot be read.
			if (!found.empty())
				return {};
			found = entry.path();
		}
	}
	return found;
}

std::filesystem::path
BuiltPackage()
{
	return PackageIn(BuildDir() / "package");
}

} // namespace install
