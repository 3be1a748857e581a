// `cmake --install` of the build into a DESTDIR: each file where the desktop
// looks for it, every one listed for uninstalling, each accepted by its
// validator, and one name of the program on all of them.
#include <gtest/gtest.h>

#include "InstallRun.h"
#include "common/Files.h"

#include <regex>
#include <sstream>
#include <sys/stat.h>

using install::RunProgram;
using std::filesystem::path;

namespace {

const std::string kId = ZORVEL_TEST_APP_ID;
const std::string kVersion = ZORVEL_TEST_VERSION;
const int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// The files an install with `prefix` puts down, the autostart entry under
// `sysconfdir`.
std::set<std::string>
ExpectedTree(const std::string& prefix, const std::string& sysconfdir)
{
	std::set<std::string> files = {
		prefix + "/bin/zorvel",
		prefix + "/bin/keymap",
		prefix + "/share/applications/" + kId + ".desktop",
		prefix + "/share/metainfo/" + kId + ".metainfo.xml",
		prefix + "/share/man/man1/zorvel.1",
		prefix + "/share/man/man1/keymap.1",
		prefix + "/share/icons/hicolor/scalable/apps/" + kId + ".svg",
		prefix + "/share/doc/zorvel/README.md",
		prefix + "/share/doc/zorvel/copyright",
		prefix + "/share/doc/zorvel/changelog",
		sysconfdir + "/xdg/autostart/zorvel-keymap-watch.desktop",
	};
	for (int size : kIconSizes) {
		std::string folder = std::to_string(size) + "x" + std::to_string(size);
		files.insert(prefix + "/share/icons/hicolor/" + folder + "/apps/" + kId
			+ ".png");
	}
	return files;
}

// A PNG's width and height, from its header; 0, 0 when it is none.
std::pair<int, int>
PngSize(const path& file)
{
	std::string bytes = ReadFile(file);
	if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
		return {0, 0};
	auto word = [&](size_t at) {
		return int((uint8_t)bytes[at]) << 24 | int((uint8_t)bytes[at + 1]) << 16
			| int((uint8_t)bytes[at + 2]) << 8 | int((uint8_t)bytes[at + 3]);
	};
	return {word(16), word(20)};
}

// The value of `key` in a desktop entry's main group; "" when absent.
std::string
DesktopKey(const std::string& entry, const std::string& key)
{
	std::smatch match;
	std::regex line("(^|\n)" + key + "=([^\n]*)");
	return std::regex_search(entry, match, line) ? match[2].str() : "";
}

// The options a usage text lists: every word that starts with '-' and
// stands after a space or '|' or at a line's start.
std::set<std::string>
UsageOptions(const std::string& usage)
{
	std::set<std::string> options;
	std::regex option("(^|[ |\n[])(-{1,2}[a-z]+)");
	for (std::sregex_iterator it(usage.begin(), usage.end(), option), end;
		 it != end; ++it)
		options.insert((*it)[2].str());
	return options;
}

// The words of the tags of a man page's .TP paragraphs, as written there
// (\-\-apply).
std::set<std::string>
TagWords(const std::string& page)
{
	std::set<std::string> words;
	std::regex tag("\n\\.TP\n([^\n]*)");
	for (std::sregex_iterator it(page.begin(), page.end(), tag), end; it != end;
		 ++it) {
		std::string line = (*it)[1].str();
		std::regex word("[^ \"]+");
		for (std::sregex_iterator w(line.begin(), line.end(), word), wend;
			 w != wend; ++w)
			words.insert(w->str());
	}
	return words;
}

// How a man page writes an option: \-\-apply.
std::string
ManOption(const std::string& option)
{
	return std::regex_replace(option, std::regex("-"), "\\-");
}

// The command lines of a section of the README: its indented code lines,
// comments left out, from the heading `section` to the next heading.
std::vector<std::string>
ReadmeCommands(const std::string& section)
{
	std::string readme = ReadFile(install::SourceDir() / "README.md");
	size_t start = readme.find("\n" + section + "\n");
	EXPECT_NE(std::string::npos, start) << section;
	size_t end = readme.find("\n#", start + section.size() + 2);
	std::istringstream lines(readme.substr(start, end - start));
	std::vector<std::string> commands;
	for (std::string line; std::getline(lines, line);) {
		if (line.rfind("    ", 0) != 0)
			continue;
		line = line.substr(line.find_first_not_of(' '));
		if (line[0] != '#')
			commands.push_back(line);
	}
	return commands;
}

// A man page as a terminal shows it, each line without its indent and
// without the overstrikes of bold and underlined words.
std::set<std::string>
RenderedLines(const path& page)
{
	install::Run run = RunProgram({"mandoc", "-T", "ascii", page.string()});
	EXPECT_EQ(0, run.status) << run.err;
	std::string text = std::regex_replace(run.out, std::regex(".\b"), "");
	std::set<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);) {
		size_t first = line.find_first_not_of(" \t");
		if (first != std::string::npos)
			lines.insert(line.substr(first));
	}
	return lines;
}

class InstallTree : public ::testing::Test {
protected:
	// Installs the build with `prefix` into the DESTDIR.
	void Install(const std::string& prefix)
	{
		install::Run run =
			RunProgram({"cmake", "--install", install::BuildDir().string(),
						   "--prefix", prefix},
				{"DESTDIR=" + Root().string()});
		ASSERT_EQ(0, run.status) << run.out << run.err;
	}

	const path& Root() const { return fDestDir.Path(); }
	path Installed(const std::string& file) const
	{
		return Root() / file.substr(1);
	}

	install::ManifestKept fManifest;
	install::TemporaryFolder fDestDir;
};

TEST_F(InstallTree, EveryFileGoesWhereTheDesktopLooksAndIsListedForUninstalling)
{
	ASSERT_NO_FATAL_FAILURE(Install("/usr"));

	std::set<std::string> expected = ExpectedTree("/usr", "/etc");
	EXPECT_EQ(expected, install::FilesUnder(Root()));
	std::vector<std::string> listed = fManifest.Written();
	EXPECT_EQ(expected, std::set<std::string>(listed.begin(), listed.end()));
	EXPECT_EQ(expected.size(), listed.size());

	for (const char* program : {"/usr/bin/zorvel", "/usr/bin/keymap"}) {
		struct stat info;
		ASSERT_EQ(0, stat(Installed(program).c_str(), &info)) << program;
		EXPECT_TRUE(S_ISREG(info.st_mode) && (info.st_mode & 0111) == 0111)
			<< program;
	}
	for (int size : kIconSizes) {
		std::string folder = std::to_string(size) + "x" + std::to_string(size);
		EXPECT_EQ(std::make_pair(size, size),
			PngSize(Installed("/usr/share/icons/hicolor/" + folder + "/apps/"
				+ kId + ".png")))
			<< folder;
	}
}

TEST_F(InstallTree, OtherPrefixesKeepEverythingUnderThem)
{
	ASSERT_NO_FATAL_FAILURE(Install("/opt/zorvel"));

	EXPECT_EQ(ExpectedTree("/opt/zorvel", "/opt/zorvel/etc"),
		install::FilesUnder(Root()));
}

TEST_F(InstallTree, EachFilePassesItsValidator)
{
	ASSERT_NO_FATAL_FAILURE(Install("/usr"));

	for (const std::string& entry :
		{"/usr/share/applications/" + kId + ".desktop",
			std::string("/etc/xdg/autostart/zorvel-keymap-watch.desktop")}) {
		install::Run run =
			RunProgram({"desktop-file-validate", Installed(entry).string()});
		EXPECT_EQ(0, run.status) << entry;
		EXPECT_EQ("", run.out + run.err) << entry;
	}

	install::Run metainfo = RunProgram({"appstreamcli", "validate", "--no-net",
		Installed("/usr/share/metainfo/" + kId + ".metainfo.xml").string()});
	EXPECT_EQ(0, metainfo.status) << metainfo.out << metainfo.err;

	for (const char* page : {"zorvel.1", "keymap.1"}) {
		install::Run lint = RunProgram({"mandoc", "-T", "lint",
			Installed(std::string("/usr/share/man/man1/") + page).string()});
		EXPECT_EQ(0, lint.status) << page;
		EXPECT_EQ("", lint.out + lint.err) << page;
	}
}

// The desktop entry, the icon, the metainfo and the windows' WM_CLASS (the
// program's own name, its Exec) name one program of one version.
TEST_F(InstallTree, OneNameAndOneVersionEverywhere)
{
	ASSERT_NO_FATAL_FAILURE(Install("/usr"));

	std::string entry =
		ReadFile(Installed("/usr/share/applications/" + kId + ".desktop"));
	EXPECT_EQ(kId, DesktopKey(entry, "Icon"));
	EXPECT_EQ("zorvel", DesktopKey(entry, "Exec"));
	EXPECT_EQ("zorvel", DesktopKey(entry, "StartupWMClass"));
	EXPECT_TRUE(std::filesystem::exists(Installed("/usr/bin/zorvel")));
	std::string autostart =
		ReadFile(Installed("/etc/xdg/autostart/zorvel-keymap-watch.desktop"));
	EXPECT_EQ("keymap --watch", DesktopKey(autostart, "Exec"));

	std::string metainfo =
		ReadFile(Installed("/usr/share/metainfo/" + kId + ".metainfo.xml"));
	EXPECT_NE(std::string::npos, metainfo.find("<id>" + kId + "</id>"));
	EXPECT_NE(std::string::npos,
		metainfo.find("<launchable type=\"desktop-id\">" + kId
			+ ".desktop</launchable>"));
	EXPECT_NE(std::string::npos,
		metainfo.find("<release version=\"" + kVersion + "\""));

	for (const char* page : {"zorvel.1", "keymap.1"}) {
		std::string text =
			ReadFile(Installed(std::string("/usr/share/man/man1/") + page));
		EXPECT_NE(std::string::npos, text.find("\"Zorvel " + kVersion + "\""))
			<< page;
	}
}

// What the usage of each program lists, its man page explains.
TEST_F(InstallTree, TheManPagesNameEveryOptionOfTheUsage)
{
	ASSERT_NO_FATAL_FAILURE(Install("/usr"));

	for (const char* program : {"zorvel", "keymap"}) {
		install::Run help = RunProgram(
			{Installed(std::string("/usr/bin/") + program).string(), "--help"});
		ASSERT_EQ(0, help.status) << program;
		std::set<std::string> options = UsageOptions(help.out);
		EXPECT_TRUE(options.count("--version")) << help.out;
		std::set<std::string> tags = TagWords(ReadFile(
			Installed(std::string("/usr/share/man/man1/") + program + ".1")));
		for (const std::string& option : options)
			EXPECT_TRUE(tags.count(ManOption(option)))
				<< program << " " << option;
	}
}

// An installed user has keymap(1), not the source: it gives the commands
// that enable the XKB option on each desktop, as the README does.
TEST_F(InstallTree, KeymapsManPageGivesTheReadmesWaylandCommands)
{
	ASSERT_NO_FATAL_FAILURE(Install("/usr"));

	std::vector<std::string> commands =
		ReadmeCommands("### On Wayland desktops");
	ASSERT_FALSE(commands.empty());
	std::set<std::string> page =
		RenderedLines(Installed("/usr/share/man/man1/keymap.1"));
	for (const std::string& command : commands)
		EXPECT_TRUE(page.count(command)) << command;
}

} // namespace
