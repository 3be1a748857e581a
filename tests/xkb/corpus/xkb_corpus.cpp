// The sweep over the system's XKB data (make xkb-corpus): every setting of
// the corpus goes through CorpusCheck in parallel batches, each batch in a
// private /tmp, network namespace and config home with an Xvfb of its own
// that every setting of the batch is set on in turn (setxkbmap), and the
// figures per invariant and each failing setting are printed. It fails only
// when it cannot run: failures of the invariants are its findings.
//   xkb_corpus [--jobs N] [--seed N] [--setting NAME]...
#include <sched.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CorpusCheck.h"
#include "CorpusSetting.h"
#include "CorpusTally.h"
#include "common/XvfbServer.h"

namespace {

const char kEvdevList[] = "/usr/share/X11/xkb/rules/evdev.lst";
const size_t kShownLines = 4;

struct Options {
	unsigned jobs = 0;
	unsigned seed = 24;
	std::vector<std::string> settings;
};

bool
ParseOptions(int argc, char** argv, Options* options)
{
	for (int i = 1; i < argc; i++) {
		std::string arg = argv[i];
		if (i + 1 >= argc)
			return false;
		if (arg == "--jobs")
			options->jobs = std::strtoul(argv[++i], nullptr, 10);
		else if (arg == "--seed")
			options->seed = std::strtoul(argv[++i], nullptr, 10);
		else if (arg == "--setting")
			options->settings.push_back(argv[++i]);
		else
			return false;
	}
	return true;
}

// The `keymap` of the build is the one beside this program.
void
PutOwnFolderFirstOnPath()
{
	char self[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
	if (length <= 0)
		return;
	std::string folder(self, length);
	folder.erase(folder.rfind('/'));
	const char* path = getenv("PATH");
	setenv("PATH", (folder + ":" + (path != nullptr ? path : "")).c_str(), 1);
}

// A private /tmp (so the fixed /tmp files and the X sockets of batches
// never meet) with a config home in it; every batch's server is display :0
// (XvfbServer gives each its own folder of compiled keymaps).
bool
Isolate()
{
	if (unshare(CLONE_NEWNS | CLONE_NEWNET) != 0
		|| mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
		|| mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0)
		return false;
	mkdir("/tmp/config", 0700);
	mkdir("/tmp/runtime", 0700);
	setenv("XDG_CONFIG_HOME", "/tmp/config", 1);
	setenv("XDG_RUNTIME_DIR", "/tmp/runtime", 1);
	unsetenv("WAYLAND_DISPLAY");
	return true;
}

std::string
OneLine(std::string text)
{
	while (!text.empty() && text.back() == '\n')
		text.pop_back();
	for (char& c : text)
		c = c == '\n' || c == '\t' ? ' ' : c;
	return text;
}

// One setting's outcomes on `out`: "S\t<name>\t<set>", then for each
// outcome "O\t<invariant>\t<step>\t<lines>" and its first lines.
void
Report(FILE* out, const std::string& name, bool set,
	const std::vector<Outcome>& outcomes)
{
	fprintf(out, "S\t%s\t%d\n", name.c_str(), set ? 1 : 0);
	for (const Outcome& outcome : outcomes) {
		fprintf(out, "O\t%c\t%s\t%zu\n", outcome.invariant,
			OneLine(outcome.what).c_str(), outcome.lines.size());
		for (size_t i = 0; i < outcome.lines.size() && i < kShownLines; i++)
			fprintf(out, "L\t%s\n", OneLine(outcome.lines[i]).c_str());
	}
	fflush(out);
}

void
RunBatch(const std::vector<CorpusSetting>& settings, FILE* out)
{
	if (!Isolate()) {
		fprintf(out, "E\tcannot make a private /tmp (needs root)\n");
		return;
	}
	auto server = std::make_unique<XvfbServer>();
	auto check = std::make_unique<CorpusCheck>(server->Name(), "/tmp/config");
	for (const CorpusSetting& setting : settings) {
		if (server->Name().empty()) {
			fprintf(out, "E\tcannot start Xvfb\n");
			return;
		}
		// Named first, so that a batch that dies says where.
		fprintf(out, "B\t%s\n", setting.Name().c_str());
		fflush(out);
		std::vector<Outcome> outcomes;
		bool set = check->Run(setting, &outcomes);
		if (!KeyStates::OfDisplay(server->Name()).IsValid()) {
			outcomes.push_back(
				{'g', "the X server", {"lost during the setting"}});
			server = std::make_unique<XvfbServer>();
			check =
				std::make_unique<CorpusCheck>(server->Name(), "/tmp/config");
		}
		Report(out, setting.Name(), set, outcomes);
	}
}

// Starts one batch per job, each setting to the batch of its place, and
// reads what they report as it comes.
bool
Sweep(const std::vector<CorpusSetting>& settings, unsigned jobs)
{
	auto start = std::chrono::steady_clock::now();
	std::vector<pollfd> reading;
	std::vector<std::string> partial(jobs), current(jobs);
	std::vector<pid_t> batches;
	for (unsigned job = 0; job < jobs; job++) {
		std::vector<CorpusSetting> batch;
		for (size_t i = job; i < settings.size(); i += jobs)
			batch.push_back(settings[i]);
		int fds[2];
		if (batch.empty() || pipe(fds) != 0)
			continue;
		fflush(stdout);
		pid_t pid = fork();
		if (pid == 0) {
			close(fds[0]);
			FILE* out = fdopen(fds[1], "w");
			RunBatch(batch, out);
			fflush(out);
			_exit(0);
		}
		close(fds[1]);
		batches.push_back(pid);
		reading.push_back({fds[0], POLLIN, 0});
	}
	CorpusTally tally;
	size_t open = reading.size(), shown = 0;
	while (open > 0 && poll(reading.data(), reading.size(), -1) > 0) {
		for (size_t i = 0; i < reading.size(); i++) {
			if (reading[i].revents == 0)
				continue;
			char buffer[65536];
			ssize_t n = read(reading[i].fd, buffer, sizeof(buffer));
			if (n <= 0) {
				if (!current[i].empty())
					tally.Read("E\ta batch ended during " + current[i]);
				close(reading[i].fd);
				reading[i].fd = -1;
				open--;
				continue;
			}
			partial[i].append(buffer, n);
			for (size_t end;
				 (end = partial[i].find('\n')) != std::string::npos;) {
				std::string line = partial[i].substr(0, end);
				if (line.starts_with("B\t"))
					current[i] = line.substr(2);
				else if (line.starts_with("S\t"))
					current[i].clear();
				tally.Read(line);
				partial[i].erase(0, end + 1);
			}
		}
		if (tally.Settings() / 50 > shown) {
			shown = tally.Settings() / 50;
			fprintf(stderr, "xkb corpus: %zu of %zu settings\n",
				tally.Settings(), settings.size());
		}
	}
	for (pid_t pid : batches)
		waitpid(pid, nullptr, 0);
	std::chrono::duration<double> took =
		std::chrono::steady_clock::now() - start;
	tally.Print(took.count());
	return !tally.Failed();
}

} // namespace

int
main(int argc, char** argv)
{
	Options options;
	if (!ParseOptions(argc, argv, &options)) {
		fprintf(stderr,
			"usage: xkb_corpus [--jobs N] [--seed N] [--setting NAME]...\n");
		return 3;
	}
	PutOwnFolderFirstOnPath();
	std::vector<CorpusSetting> settings;
	for (const std::string& name : options.settings) {
		CorpusSetting setting;
		if (!ParseSetting(name, &setting)) {
			fprintf(stderr, "xkb_corpus: not a setting: %s\n", name.c_str());
			return 3;
		}
		settings.push_back(setting);
	}
	if (settings.empty())
		settings = CorpusSettings(kEvdevList, options.seed);
	unsigned jobs =
		options.jobs > 0 ? options.jobs : sysconf(_SC_NPROCESSORS_ONLN);
	return Sweep(settings, std::min<size_t>(jobs, settings.size())) ? 0 : 1;
}
