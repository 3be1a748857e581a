// The keymap command: -d, -l and the store they share.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <DefaultKeymap.h>
#include <KeyMapBuilder.h>
#include <DesktopLayout.h>
#include <KeyCodes.h>
#include <KeymapData.h>
#include <KeymapParser.h>
#include <KeymapStore.h>
#include <KeymapWriter.h>

#include "RunKeymap.h"
#include "common/StraceKill.h"

using namespace BPrivate;

namespace {

// The tests need XDG_CONFIG_HOME in their environment, since a std::string cannot be made from
// null. The keymap processes inherit it unless a test passes its own value, so both sides look at
// the same store.
std::string
ConfigHome()
{
	return getenv("XDG_CONFIG_HOME");
}

std::string
StorePath()
{
	return ConfigHome() + "/zorvel/system.keymap";
}

std::string
DefaultText()
{
	return std::string(kDefaultKeymapSource, kDefaultKeymapSourceSize);
}

KeymapData
Parse(const std::string& text)
{
	KeymapData data = {};
	BString error;
	EXPECT_EQ(ParseKeymapSource(text.data(), text.size(), &data, &error), B_OK)
		<< error.String();
	return data;
}

KeymapEntry
Entry(const char* utf8)
{
	KeymapEntry entry = {uint8(strlen(utf8)), {}};
	memcpy(entry.bytes, utf8, entry.length);
	return entry;
}

// getline drops the line ends and Joined puts one after each line, so the two give a text back
// unchanged if it ends with a newline.
std::vector<std::string>
Lines(const std::string& text)
{
	std::vector<std::string> lines;
	std::istringstream stream(text);
	for (std::string line; std::getline(stream, line);)
		lines.push_back(line);
	return lines;
}

std::string
Joined(const std::vector<std::string>& lines)
{
	std::string text;
	for (const std::string& line : lines)
		text += line + "\n";
	return text;
}

// The default keymap with line `number` (1-based) replaced, or removed when
// `line` is null.
std::string
DefaultWithLine(int number, const char* line)
{
	std::vector<std::string> lines = Lines(DefaultText());
	if (line != nullptr)
		lines[number - 1] = line;
	else
		lines.erase(lines.begin() + number - 1);
	return Joined(lines);
}

std::string
DefaultPlus(const std::string& line)
{
	return DefaultText() + line + "\n";
}

// Loads and accepts no warning. A failed ASSERT ends this helper only; the calling test goes on.
void
Load(const std::string& text)
{
	KeymapRun run = RunKeymap({"-l"}, text);
	ASSERT_EQ(run.status, 0) << run.err;
	ASSERT_EQ(run.err, "");
}

// What -d prints for a text loaded with no display: the text with the
// built-in base's line after its "#!" line.
std::string
Dumped(const std::string& text)
{
	// With no "#!" line the offset is 0 and the base line goes first. Otherwise it is the start of
	// the second line.
	size_t first = text.starts_with("#!") ? text.find('\n') + 1 : 0;
	return text.substr(0, first) + "# Base: built-in\n" + text.substr(first);
}

std::string
Dump()
{
	KeymapRun run = RunKeymap({"-d"});
	EXPECT_EQ(run.status, 0) << run.err;
	return run.out;
}

// The cells, in cell order, of two key lines that hold one of each kind.
const char* const kEveryCellKey00[9] = {
	"''", "0x00", "'\\''", "'\\\\'", "' '", "'#'", "'='", "'a'", "0x01"};
const char* const kEveryCellKey6A[9] = {"0x7F", "0xC3A9", "0xE282AC", "0xE9",
	"0x1B", "0xe2809c", "'\xc3\xa9'", "'\xe2\x82\xac'", "0xEDA080"};
// std::string(1, '\0') is one zero byte; written as a plain literal it would be cut to the empty
// string and look like the cell before it.
const std::string kEveryCellBytes00[9] = {
	"", std::string(1, '\0'), "'", "\\", " ", "#", "=", "a", "\x01"};
const std::string kEveryCellBytes6A[9] = {"\x7f", "\xc3\xa9", "\xe2\x82\xac",
	"\xe9", "\x1b", "\xe2\x80\x9c", "\xc3\xa9", "\xe2\x82\xac", "\xed\xa0\x80"};

std::string
KeyLine(int key, const char* const cells[9])
{
	char line[32];
	snprintf(line, sizeof(line), "Key 0x%02X =", key);
	std::string text = line;
	for (int i = 0; i < 9; i++)
		text = text + " " + cells[i];
	return text;
}

std::string
EveryCellKeymap()
{
	std::vector<std::string> lines = Lines(DefaultText());
	lines[38 + 0x00 - 1] = KeyLine(0x00, kEveryCellKey00);
	lines[38 + 0x6a - 1] = KeyLine(0x6a, kEveryCellKey6A);
	return Joined(lines);
}

} // namespace

TEST(KeymapCommand, DumpLoadDumpRoundTrips)
{
	for (const std::string& text : {DefaultText(), EveryCellKeymap()}) {
		Load(text);
		std::string dumped = Dump();
		EXPECT_EQ(dumped, Dumped(text));
		// Loading the dump must give the same store bytes as loading the text, so that the base
		// line -d adds does not pile up from one round to the next.
		const std::string store = ReadFile(StorePath());
		Load(dumped);
		EXPECT_EQ(Dump(), Dumped(text));
		EXPECT_EQ(ReadFile(StorePath()), store);
	}
}

// Without a display the current base is the built-in one. A text made
// against another base (de, whose 0x2C is 'z') brings only its own changes
// onto it; a text naming a base unknown here is taken against the recorded
// one, after a warning.
TEST(KeymapCommand, ATextBringsTheChangesOfTheBaseItNames)
{
	DesktopLayout de;
	BString error;
	ASSERT_EQ(de.Compile({"evdev", "pc105", "de", "", ""}, &error), B_OK)
		<< error.String();
	// The text is the whole de keymap with one cell changed. Only that cell may reach the loaded
	// keymap: the 'z' that de has on 0x2C is part of its base and not a change.
	KeymapData changed = de.Base().data;
	changed.tables[kNormalTable - 1][kKeyA] = {2, {'\xc3', '\xa9'}};
	KeymapData expected = Parse(DefaultText());
	expected.tables[kNormalTable - 1][kKeyA] =
		changed.tables[kNormalTable - 1][kKeyA];
	BString text = BaseLine(de.Base().name) << "\n"
											<< WriteKeymapSource(changed);
	Load(std::string(text.String(), text.Length()));
	EXPECT_TRUE(Parse(Dump()) == expected);
	EXPECT_EQ(StoreBaseName(), "built-in");

	// Two base lines now stand at the top and the first one counts, as the warning shows. Against
	// built-in, the cells where de differs are changes, so the 'z' comes through this time.
	KeymapRun run = RunKeymap({"-l"},
		"# Base: server-keymap=0123\n"
			+ std::string(text.String(), text.Length()));
	EXPECT_EQ(run.status, 0);
	EXPECT_EQ(run.err,
		"keymap: warning: the base \"server-keymap=0123\" is"
		" not known here; its changes are taken against built-in\n");
	EXPECT_EQ(Parse(Dump()).tables[kNormalTable - 1][kKeyY], Entry("z"));
}

// A store written before bases were recorded is the text alone: -d gives
// it back as it is, with no base line.
TEST(KeymapCommand, AStoreOfTheTextAloneDumpsAsItIs)
{
	BString error;
	// Written through KeymapStore and not through the command, which would record a base with the
	// text.
	ASSERT_EQ(KeymapStore().Replace(BString(EveryCellKeymap().c_str()), &error),
		B_OK);
	EXPECT_EQ(Dump(), EveryCellKeymap());
}

TEST(KeymapCommand, LoadedCellsMeanTheirBytes)
{
	Load(EveryCellKeymap());
	key_map* map;
	char* chars;
	get_key_map(&map, &chars);
	for (int cell = 0; cell < 9; cell++) {
		int table = kKeymapCellTables[cell];
		// Each pair is deduced with a pointer to the first string of its array, so bytes[cell]
		// needs the nine entries to be in cell order; kKeymapCellTables maps that order to the
		// tables of the map.
		for (auto [key, bytes] : {std::pair{0x00, kEveryCellBytes00},
				 std::pair{0x6a, kEveryCellBytes6A}}) {
			// The table holds an offset into `chars`, where a length byte comes before the bytes.
			// Reading by length tells the cell 0x00 (length 1) from the empty cell (length 0).
			const char* entry = chars + KeyMapTable(map, table)[key];
			EXPECT_EQ(std::string(entry + 1, entry[0]), bytes[cell])
				<< "key " << key << " cell " << cell + 1;
		}
	}
	free(chars);
	free(map);
}

TEST(KeymapCommand, BadInputIsReportedAndLeavesTheStore)
{
	const std::string over1MiB = DefaultText() + std::string(1024 * 1024, '#');
	// Eight empty cells, each with a leading space. One cell in front makes a full line of nine;
	// none gives the "8 cells" error and two give the one for more than 9.
	const std::string cells8 = " '' '' '' '' '' '' '' ''";
	const struct {
		std::string input;
		std::string message;
	} kCases[] = {
		{DefaultPlus("Hello world"), "line 166: unknown line"},
		{DefaultPlus("Shift = 0x4B"), "line 166: unknown setting \"Shift\""},
		{DefaultWithLine(38 + 0x2a, nullptr),
			"line 164: input ends with no line for key 0x2A"},
		{DefaultPlus(KeyLine(0x05, kEveryCellKey00)),
			"line 166: key 0x05 given twice (first on line 43)"},
		{DefaultWithLine(38 + 0x7f, KeyLine(0x80, kEveryCellKey00).c_str()),
			"line 165: key code 0x80 is out of range (0x00-0x7F)"},
		{DefaultWithLine(43, ("Key 0x05 =" + cells8).c_str()),
			"line 43: key 0x05 has 8 cells, needs 9"},
		{DefaultWithLine(43, ("Key 0x05 = '' ''" + cells8).c_str()),
			"line 43: key 0x05 has more than 9 cells"},
		{DefaultWithLine(43, ("Key 0x05 = 'ab'" + cells8).c_str()),
			"line 43: cell 1 holds more than one character"},
		{DefaultWithLine(43, ("Key 0x05 = 0x1" + cells8).c_str()),
			"line 43: cell 1: 0x needs 2, 4 or 6 hex digits"},
		{DefaultWithLine(43, ("Key 0x05 = 0x12345" + cells8).c_str()),
			"line 43: cell 1: 0x needs 2, 4 or 6 hex digits"},
		{DefaultWithLine(43, ("Key 0x05 = 0xZZ" + cells8).c_str()),
			"line 43: cell 1: \"ZZ\" is not hexadecimal"},
		{DefaultWithLine(43, ("Key 0x05 = 0x4141" + cells8).c_str()),
			"line 43: cell 1: 0x4141 is not one UTF-8 character"},
		{DefaultWithLine(43, ("Key 0x05 = 0xC181" + cells8).c_str()),
			"line 43: cell 1: 0xC181 is not one UTF-8 character"},
		{DefaultWithLine(43, ("Key 0x05 = 0xE282" + cells8).c_str()),
			"line 43: cell 1: 0xE282 is not one UTF-8 character"},
		{DefaultWithLine(43, ("Key 0x05 =" + cells8 + " 'a").c_str()),
			"line 43: cell 9: unterminated quote"},
		{DefaultWithLine(43, ("Key 0x05 = '\xc3'" + cells8).c_str()),
			"line 43: cell 1: invalid UTF-8 inside the quotes"},
		{DefaultWithLine(
			 43, ("Key 0x05 = '\xf0\x9f\x98\x80'" + cells8).c_str()),
			"line 43: cell 1: character over 3 bytes"},
		{DefaultWithLine(24, "CapsLock = 0x100"),
			"line 24: CapsLock value is over 0x7F"},
		{DefaultWithLine(24, "CapsLock = 0x80"),
			"line 24: CapsLock value is over 0x7F"},
		{DefaultWithLine(23, nullptr),
			"line 164: input ends with no Version line"},
		{DefaultPlus("Version = 3"),
			"line 166: Version given twice (first on line 23)"},
		{DefaultPlus("Menu = 0x68"),
			"line 166: Menu given twice (first on line 35)"},
		{DefaultWithLine(36, nullptr),
			"line 164: input ends with no LockSettings line"},
		{DefaultWithLine(36, "LockSettings = CapsLock Shift"),
			"line 36: unknown lock word \"Shift\" (known: CapsLock, NumLock, "
			"ScrollLock)"},
		{DefaultWithLine(36, "LockSettings = \x1b]0;owned\x07"),
			"line 36: unknown lock word \"\\x1B]0;owned\\x07\" (known: "
			"CapsLock,"
			" NumLock, ScrollLock)"},
		{over1MiB, "input over 1 MiB"},
		{"", "no input"},
		{"\xef\xbb\xbf", "no input"},
	};
	// The store starts with a keymap other than the default, so a case that wrote its input or
	// fell back to the default would change the file.
	Load(EveryCellKeymap());
	const std::string before = ReadFile(StorePath());
	for (const auto& test : kCases) {
		KeymapRun run = RunKeymap({"-l"}, test.input);
		EXPECT_EQ(run.status, 1) << test.message;
		EXPECT_EQ(run.err, "keymap: " + test.message + "\n");
		EXPECT_EQ(ReadFile(StorePath()), before) << test.message;
	}
}

// What users hand in: a byte-order mark, a file named on the command line
// (or "-" for standard input), a surrogate quoted as well as in hex.
TEST(KeymapCommand, AcceptsWhatEditorsAndScriptsHandIn)
{
	const std::string quoted = DefaultWithLine(
		43, "Key 0x05 = '\xed\xa0\x80' '' '' '' '' '' '' '' ''");
	Load("\xef\xbb\xbf" + quoted);
	const std::string hex =
		DefaultWithLine(43, "Key 0x05 = 0xEDA080 '' '' '' '' '' '' '' ''");
	EXPECT_TRUE(Parse(Dump()) == Parse(hex));

	const std::string file = ConfigHome() + "/named.keymap";
	// The stream is a temporary and closes at the end of this statement, so the file is complete
	// before keymap reads it.
	std::ofstream(file) << EveryCellKeymap();
	KeymapRun run = RunKeymap({"-l", file});
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(StoreText(), EveryCellKeymap());
	run = RunKeymap({"-l", "-"}, DefaultText());
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(StoreText(), DefaultText());
	run = RunKeymap({"-l", ConfigHome() + "/missing"});
	EXPECT_EQ(run.status, 1);
	EXPECT_EQ(run.err,
		"keymap: cannot read " + ConfigHome()
			+ "/missing: No such file or directory\n");
}

// A command started ahead of its input (the program's spare) takes the
// digest of the store its caller read from the input's first line: the
// same check as the environment's, and nothing done without a whole line.
TEST(KeymapCommand, TakesTheStoresDigestFromTheInputsFirstLine)
{
	Load(DefaultText());
	const std::string before = ReadFile(StorePath());
	const BString file(before.data(), before.size());
	const std::string digest = BPrivate::StoreDigest(&file).String();
	const std::string refused = "keymap: nothing changed: " + StorePath()
		+ " was changed by another load since it was read; try again\n";
	const std::string unnamed = "keymap: nothing changed: the input names no"
								" store\n";
	const struct {
		std::string input;
		std::string err;
	} kCases[] = {
		{"0123abcd\n" + EveryCellKeymap(), refused},
		{EveryCellKeymap(), refused},
		{"\n" + EveryCellKeymap(), unnamed},
		{"", unnamed},
	};
	const std::vector<std::string> ahead = {
		std::string(BPrivate::kStoreDigestVariable) + "="
		+ BPrivate::kStoreDigestInInput};
	for (const auto& test : kCases) {
		KeymapRun run = RunKeymap({"-l"}, test.input, ahead);
		EXPECT_EQ(run.status, 1) << test.input.substr(0, 20);
		EXPECT_EQ(run.err, test.err);
		EXPECT_EQ(ReadFile(StorePath()), before);
	}
	KeymapRun run = RunKeymap({"-l"}, digest + "\n" + EveryCellKeymap(), ahead);
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(StoreText(), EveryCellKeymap());
}

// Its wait for that input is bounded: a writer that never writes (a FIFO
// the command holds open itself) leaves the store as it was.
TEST(KeymapCommand, EndsHavingDoneNothingWhenNoInputComes)
{
	Load(DefaultText());
	const std::string before = ReadFile(StorePath());
	const std::string fifo = ConfigHome() + "/input.fifo";
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	KeymapRun run = RunWithInput(
		{"sh", "-c", "exec 3<>\"$0\"; exec keymap -l <\"$0\"", fifo}, "",
		{std::string(BPrivate::kStoreDigestVariable) + "="
				+ BPrivate::kStoreDigestInInput,
			"ZORVEL_KEYMAP_TEST_INPUT_WAIT_MS=100"});
	EXPECT_EQ(run.status, 1);
	EXPECT_EQ(run.err,
		"keymap: nothing changed: no input came while it was waited for\n");
	EXPECT_EQ(ReadFile(StorePath()), before);
	unlink(fifo.c_str());
}

TEST(KeymapCommand, AcceptsInputOfExactly1MiB)
{
	std::string text = DefaultText();
	// Fills up to one byte below 1 MiB with a single comment line and adds the newline: size +
	// (1048576 - size - 1) + 1 = 1048576, the largest input allowed.
	text += std::string(1024 * 1024 - text.size() - 1, '#') + "\n";
	Load(text);
	EXPECT_EQ(Dump(), Dumped(text));
}

TEST(KeymapCommand, ConcurrentLoadsLeaveOneWholeKeymap)
{
	const std::string a = DefaultText(), b = EveryCellKeymap();
	Load(a);
	// Set only after both loaders are joined. The release store and the acquire load make a plain
	// bool usable between the threads; the reader holds references to the locals here and so is
	// joined before they go.
	bool done = false;
	std::thread reader([&] {
		while (!__atomic_load_n(&done, __ATOMIC_ACQUIRE)) {
			std::string stored = StoreText();
			ASSERT_TRUE(stored == a || stored == b)
				<< stored.size() << " bytes";
		}
	});
	// Every Load starts a process of its own, so what keeps the loads apart is the lock file and
	// not anything shared by these threads.
	auto loader = [](const std::string& text) {
		for (int i = 0; i < 100; i++)
			Load(text);
	};
	std::thread first(loader, a), second(loader, b);
	first.join();
	second.join();
	__atomic_store_n(&done, true, __ATOMIC_RELEASE);
	reader.join();
	std::string stored = StoreText();
	EXPECT_TRUE(stored == a || stored == b);
	std::set<std::string> files;
	for (const auto& entry :
		std::filesystem::directory_iterator(ConfigHome() + "/zorvel"))
		files.insert(entry.path().filename().string());
	EXPECT_EQ(
		files, (std::set<std::string>{"system.keymap", "system.keymap.lock"}));
}

TEST(KeymapCommand, CrashBeforeTheRenameKeepsTheOldStore)
{
	Load(DefaultText());
	KeymapRun run = RunKeymap(
		{"-l"}, EveryCellKeymap(), {"ZORVEL_KEYMAP_TEST_CRASH=after-temp"});
	EXPECT_EQ(run.status, -SIGKILL);
	EXPECT_EQ(StoreText(), DefaultText());
	EXPECT_EQ(Dump(), Dumped(DefaultText()));
	// What the crash left is a temporary file under another name, and the
	// record of the change under way for the next run to recover.
	for (const auto& entry :
		std::filesystem::directory_iterator(ConfigHome() + "/zorvel")) {
		std::string name = entry.path().filename().string();
		EXPECT_TRUE(name == "system.keymap" || name == "system.keymap.lock"
			|| name == "system.keymap.intent"
			|| name.starts_with(".system.keymap."))
			<< name;
	}
}

// The new store outlives a crash of the machine: its temporary file is
// fsync'ed before the rename that makes it the store, and the folder after
// it (strace names each call's file). Nothing else waits for the disk once
// the XKB option's files have their mark for this boot: they and the
// intent record are made again from the store after a crash.
TEST(KeymapCommand, TheStoreIsSyncedBeforeAndAfterItsRename)
{
	if (FindStrace().empty())
		GTEST_SKIP() << "strace is not installed";
	Load(DefaultText());
	const std::string log = ConfigHome() + "/calls";
	KeymapRun run = RunWithInput(
		{FindStrace(), "-f", "-y", "-qq", "-o", log, "-E", kNoLeakCheck, "-e",
			"trace=fsync,fdatasync,rename", "keymap", "-l"},
		EveryCellKeymap());
	ASSERT_EQ(run.status, 0) << run.err;
	const std::vector<std::string> calls = Lines(ReadFile(log));
	const std::string renamed = ", \"" + StorePath() + "\") = 0";
	auto rename = std::find_if(calls.begin(), calls.end(),
		[&](const std::string& call) { return call.ends_with(renamed); });
	ASSERT_NE(rename, calls.end()) << Joined(calls);
	const size_t from = rename->find('"') + 1;
	const std::string temporary =
		rename->substr(from, rename->find('"', from) - from);
	EXPECT_NE(std::find_if(calls.begin(), rename,
				  [&](const std::string& call) {
					  return call.find("<" + temporary + ">) = 0")
						  != std::string::npos;
				  }),
		rename)
		<< Joined(calls);
	auto next = std::find_if(rename, calls.end(), [](const std::string& call) {
		return call.find("sync(") != std::string::npos;
	});
	ASSERT_NE(next, calls.end()) << Joined(calls);
	EXPECT_NE(
		next->find("<" + ConfigHome() + "/zorvel>) = 0"), std::string::npos)
		<< Joined(calls);
	EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
				  [](const std::string& call) {
					  return call.find("sync(") != std::string::npos;
				  }),
		2)
		<< Joined(calls);
}

TEST(KeymapCommand, UnwritableFolderIsReported)
{
	// A plain file in the place of a folder stops even root, whom missing write permission would
	// not.
	std::string file = ConfigHome() + "/plain-file";
	std::ofstream(file) << "not a folder";
	KeymapRun run = RunKeymap(
		{"-l"}, DefaultText(), {"XDG_CONFIG_HOME=" + file + "/config"});
	EXPECT_EQ(run.status, 1);
	EXPECT_EQ(run.err,
		"keymap: cannot write " + file
			+ "/config/zorvel/system.keymap: Not a directory\n");
}

// sudo keeping HOME: root refuses to write into another user's config
// folder, saying so in one line, and leaves it as it was.
TEST(KeymapCommand, RootRefusesAnotherUsersConfigFolder)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "needs root";
	const std::string home = ConfigHome() + "/other-user";
	ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
	ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
	KeymapRun run =
		RunKeymap({"-l"}, DefaultText(), {"XDG_CONFIG_HOME=" + home});
	EXPECT_EQ(run.status, 1);
	EXPECT_EQ(run.err,
		"keymap: refusing to write " + home
			+ "/zorvel as root:"
			  " it belongs to user 65534 (run keymap as that user, or set"
			  " XDG_CONFIG_HOME)\n");
	EXPECT_FALSE(std::filesystem::exists(home + "/zorvel"));
}

// What killed loads left is removed at the next load: old temporary files
// of ours only; a younger one may be another load at work, and a link is
// not followed.
TEST(KeymapCommand, ALoadRemovesTheTemporariesOfKilledLoads)
{
	Load(DefaultText());
	const std::string folder = ConfigHome() + "/zorvel/";
	const std::string target = ConfigHome() + "/not-ours";
	std::ofstream(target) << "keep";
	for (const char* name : {".system.keymap.stale1", ".system.keymap.young1"})
		std::ofstream(folder + name) << "half a keymap";
	ASSERT_EQ(
		symlink(target.c_str(), (folder + ".system.keymap.link01").c_str()), 0);
	// Access and modification time, two minutes back. The young file keeps the time at which it
	// was just made.
	const timespec old[2] = {
		{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
	// AT_SYMLINK_NOFOLLOW ages the link itself. Without it the target would get the old time and
	// the link would look young, so its survival would prove nothing.
	for (const char* name : {".system.keymap.stale1", ".system.keymap.link01"})
		ASSERT_EQ(utimensat(AT_FDCWD, (folder + name).c_str(), old,
					  AT_SYMLINK_NOFOLLOW),
			0);
	Load(EveryCellKeymap());
	EXPECT_FALSE(std::filesystem::exists(folder + ".system.keymap.stale1"));
	EXPECT_TRUE(std::filesystem::exists(folder + ".system.keymap.young1"));
	EXPECT_TRUE(std::filesystem::is_symlink(folder + ".system.keymap.link01"));
	EXPECT_EQ(ReadFile(target), "keep");
}

// An explicit load over a store that cannot be read keeps that store aside
// first, byte for byte, and says where.
// A load stuck while it holds the store's lock (stopped, say) does not hold
// the next one forever: that one gives up within its bound, with nothing
// changed.
TEST(KeymapCommand, ALockHeldTooLongEndsTheNextLoadWithNothingChanged)
{
	Load(DefaultText());
	const std::string before = ReadFile(StorePath());
	const std::string lockPath = StorePath() + ".lock";
	// The first load has left the lock file, so it is opened without O_CREAT. O_CLOEXEC keeps the
	// descriptor out of the keymap process, so that close() below gives the lock back.
	const int lock = open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
	ASSERT_EQ(flock(lock, LOCK_EX), 0);
	// Takes about ten seconds: RunKeymap waits for the process, which waits for the lock held
	// here.
	KeymapRun run = RunKeymap({"-l"}, EveryCellKeymap());
	close(lock);
	EXPECT_EQ(run.status, 1);
	EXPECT_EQ(run.err,
		"keymap: nothing changed: cannot lock " + lockPath
			+ ": another load has held it for 10 s\n");
	EXPECT_EQ(ReadFile(StorePath()), before);
}

TEST(KeymapCommand, ALoadKeepsAnUnreadableStoreAside)
{
	Load(DefaultText());
	std::ofstream(StorePath(), std::ios::app) << "Key 0x05 = ''\n";
	const std::string damaged = ReadFile(StorePath());
	KeymapRun run = RunKeymap({"-l"}, EveryCellKeymap());
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(run.err,
		"keymap: warning: " + StorePath()
			+ " could not be read"
			  " (line 166: key 0x05 given twice (first on line 43)); it is "
			  "kept as "
			+ StorePath() + ".bad\n");
	EXPECT_EQ(ReadFile(StorePath() + ".bad"), damaged);
	EXPECT_EQ(StoreText(), EveryCellKeymap());
}

TEST(KeymapCommand, DamagedStoreDumpsTheDefaultWithOneWarning)
{
	Load(DefaultText());
	std::ofstream(StorePath(), std::ios::app) << "Key 0x05 = ''\n";
	// For -d the damaged store is no error: status 0, the default on standard output and the
	// warning on standard error, where it cannot mix with the dump.
	KeymapRun run = RunKeymap({"-d"});
	EXPECT_EQ(run.status, 0);
	EXPECT_EQ(run.out, Dumped(DefaultText()));
	EXPECT_EQ(run.err,
		"keymap: warning: " + StorePath()
			+ ": line 166: key 0x05 given twice (first on line 43);"
			  " using the built-in default keymap\n");
}

TEST(KeymapCommand, HelpGoesToStdoutAndBadUsageNamesWhatWasWrong)
{
	const std::string shortUsage =
		"usage: keymap -d | -l [FILE] | --apply | --import | --watch | -h\n"
		"       keymap --version\n";
	for (const char* help : {"-h", "--help"}) {
		KeymapRun run = RunKeymap({help});
		EXPECT_EQ(run.status, 0) << help;
		EXPECT_TRUE(run.out.starts_with(shortUsage)) << run.out;
		EXPECT_GT(run.out.size(), shortUsage.size()) << "the whole help";
		EXPECT_EQ(run.err, "") << help;
	}
	const struct {
		std::vector<std::string> args;
		const char* line;
	} kCases[] = {
		{{"-x"}, "keymap: unknown option '-x'\n"},
		{{"-x", "-d"}, "keymap: unknown option '-x'\n"},
		{{"--dump\x1b"}, "keymap: unknown option '--dump\\x1B'\n"},
		{{}, "keymap: no option given\n"},
		{{"-d", "-l"}, "keymap: unexpected argument '-l'\n"},
		{{"-l", "a", "b"}, "keymap: unexpected argument 'b'\n"},
	};
	for (const auto& test : kCases) {
		KeymapRun run = RunKeymap(test.args);
		EXPECT_EQ(run.status, 3) << test.line;
		EXPECT_EQ(run.err, test.line + shortUsage);
		EXPECT_EQ(run.out, "");
	}
}
