// The Debian package as `make package` builds it (the ctest fixture
// install_package_build makes it once in build/package): what it holds, what
// it depends on (what dpkg-shlibdeps reads from its own binaries), that
// lintian finds nothing to say, that a second build gives the same bytes,
// and that its programs run out of it, without the suites' test hooks.
#include <gtest/gtest.h>

#include "InstallRun.h"
#include "common/Files.h"

#include <fstream>
#include <regex>
#include <sstream>

using install::RunProgram;
using std::filesystem::path;

namespace {

const std::string kId = ZORVEL_TEST_APP_ID;
const std::string kVersion = ZORVEL_TEST_VERSION;
const std::string kPackageVersion = ZORVEL_TEST_PACKAGE_VERSION;

std::set<std::string>
Lines(const std::string& text)
{
	std::set<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);) {
		if (!line.empty())
			lines.insert(line);
	}
	return lines;
}

// The entries of a list field ("libc6 (>= 2.34), libx11-6"), each with its
// version.
std::set<std::string>
Entries(const std::string& field)
{
	std::set<std::string> entries;
	std::istringstream in(field);
	for (std::string entry; std::getline(in, entry, ',');) {
		size_t first = entry.find_first_not_of(" \n");
		if (first != std::string::npos)
			entries.insert(
				entry.substr(first, entry.find_last_not_of(" \n") - first + 1));
	}
	return entries;
}

std::set<std::string>
DependencyList(const std::string& list)
{
	install::Run run =
		RunProgram({(install::SourceDir() / "scripts/install-deps").string(),
			"--list", list});
	EXPECT_EQ(0, run.status) << run.err;
	return Lines(run.out);
}

std::string
Unzipped(const path& file)
{
	install::Run run = RunProgram({"gzip", "-dc", file.string()});
	EXPECT_EQ(0, run.status) << file << ": " << run.err;
	return run.out;
}

std::string
FirstLine(const std::string& text)
{
	return text.substr(0, text.find('\n'));
}

class Package : public ::testing::Test {
protected:
	void SetUp() override
	{
		fDeb = install::BuiltPackage();
		ASSERT_FALSE(fDeb.empty())
			<< "no package in " << install::BuildDir() / "package";
	}

	std::string Field(const std::string& name)
	{
		install::Run run = RunProgram({"dpkg-deb", "-f", fDeb.string(), name});
		EXPECT_EQ(0, run.status) << run.err;
		return run.out.substr(0, run.out.find_last_not_of('\n') + 1);
	}

	// The package's files put down under a throw-away root.
	path Extracted()
	{
		path root = fFolder.Path() / "root";
		install::Run run =
			RunProgram({"dpkg-deb", "-x", fDeb.string(), root.string()});
		EXPECT_EQ(0, run.status) << run.err;
		return root;
	}

	install::TemporaryFolder fFolder;
	path fDeb;
};

TEST_F(Package, HoldsTheTreeUnderUsrItsDocumentsAndTheAutostartEntry)
{
	EXPECT_EQ("zorvel", Field("Package"));
	EXPECT_EQ(kPackageVersion, Field("Version"));
	EXPECT_EQ("x11", Field("Section"));

	std::set<std::string> expected = {"/usr/bin/zorvel", "/usr/bin/keymap",
		"/usr/share/applications/" + kId + ".desktop",
		"/usr/share/metainfo/" + kId + ".metainfo.xml",
		"/usr/share/man/man1/zorvel.1.gz", "/usr/share/man/man1/keymap.1.gz",
		"/usr/share/icons/hicolor/scalable/apps/" + kId + ".svg",
		"/usr/share/doc/zorvel/README.md", "/usr/share/doc/zorvel/copyright",
		"/usr/share/doc/zorvel/changelog.gz",
		"/usr/share/doc/zorvel/changelog.Debian.gz",
		"/usr/share/lintian/overrides/zorvel",
		"/etc/xdg/autostart/zorvel-keymap-watch.desktop"};
	for (const char* size :
		{"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
		expected.insert(std::string("/usr/share/icons/hicolor/") + size
			+ "/apps/" + kId + ".png");
	}
	EXPECT_EQ(expected, install::FilesUnder(Extracted()));

	install::Run conffiles =
		RunProgram({"dpkg-deb", "-I", fDeb.string(), "conffiles"});
	EXPECT_EQ(0, conffiles.status) << conffiles.err;
	EXPECT_EQ(
		"/etc/xdg/autostart/zorvel-keymap-watch.desktop\n", conffiles.out);
}

// The copyright file is Debian's machine-readable form of LICENSE (its
// holder, its terms); the changelogs and the man pages open with the
// version.
TEST_F(Package, ItsDocumentsCarryTheLicenceAndTheVersion)
{
	path root = Extracted();
	path doc = root / "usr/share/doc/zorvel";
	std::string license = ReadFile(install::SourceDir() / "LICENSE");
	ASSERT_TRUE(license.starts_with("MIT License\n")) << license;
	std::smatch holder;
	ASSERT_TRUE(std::regex_search(
		license, holder, std::regex("\nCopyright \\(c\\) ([^\n]+)\n")));
	std::string terms = license.substr(license.find("Permission"));

	std::string copyright = ReadFile(doc / "copyright");
	EXPECT_TRUE(
		copyright.starts_with("Format: https://www.debian.org/doc/"
							  "packaging-manuals/copyright-format/1.0/\n"))
		<< copyright;
	EXPECT_NE(std::string::npos,
		copyright.find(
			"\nFiles: *\nCopyright: " + holder[1].str() + "\nLicense: Expat\n"))
		<< copyright;
	size_t paragraph = copyright.find("\n\nLicense: Expat\n");
	ASSERT_NE(std::string::npos, paragraph) << copyright;
	std::string text = copyright.substr(paragraph + 17);
	text = std::regex_replace(text, std::regex("(^|\n) \\.\n"), "$1\n");
	text = std::regex_replace(text, std::regex("(^|\n) "), "$1");
	EXPECT_EQ(terms, text);
	EXPECT_NE(std::string::npos,
		ReadFile(root / "usr/share/metainfo" / (kId + ".metainfo.xml"))
			.find("<project_license>MIT</project_license>"));

	EXPECT_EQ("zorvel (" + kPackageVersion + ") unstable; urgency=medium",
		FirstLine(Unzipped(doc / "changelog.Debian.gz")));
	EXPECT_TRUE(FirstLine(Unzipped(doc / "changelog.gz"))
					.starts_with("Zorvel " + kVersion + " ("));
	for (const char* page : {"zorvel", "keymap"}) {
		EXPECT_NE(std::string::npos,
			FirstLine(Unzipped(root / "usr/share/man/man1"
						  / (std::string(page) + ".1.gz")))
				.find("\"Zorvel " + kVersion + "\""))
			<< page;
	}
}

// Depends: what dpkg-shlibdeps reads from the binaries (each with the
// version it needs) and the runtime list; the fonts are only recommended.
TEST_F(Package, DependsOnWhatItsBinariesLinkAndRecommendsTheFonts)
{
	path root = Extracted();
	std::filesystem::create_directories(root / "debian");
	std::ofstream(root / "debian/control")
		<< "Source: zorvel\n\nPackage: zorvel\nArchitecture: any\n";
	install::Run shlibdeps = RunProgram({"sh", "-c",
		"cd \"$0\" && dpkg-shlibdeps -O usr/bin/zorvel usr/bin/keymap",
		root.string()});
	ASSERT_EQ(0, shlibdeps.status) << shlibdeps.err;
	const std::string kField = "shlibs:Depends=";
	ASSERT_TRUE(shlibdeps.out.starts_with(kField)) << shlibdeps.out;
	std::set<std::string> libraries =
		Entries(shlibdeps.out.substr(kField.size()));
	EXPECT_TRUE(libraries.count("libxext6")) << shlibdeps.out;

	std::set<std::string> expected = DependencyList("runtime");
	expected.insert(libraries.begin(), libraries.end());
	std::set<std::string> depends = Entries(Field("Depends"));
	EXPECT_EQ(expected, depends);
	// What only the suites link (XTest, libpng) stays out of the program.
	for (const std::string& entry : depends) {
		EXPECT_FALSE(
			entry.starts_with("libxtst") || entry.starts_with("libpng"))
			<< entry;
	}

	EXPECT_EQ(DependencyList("recommends"), Entries(Field("Recommends")));
}

// Pedantic and informational tags included, lintian has nothing to say: no
// note stays. The one warning that does not apply to a package of our own,
// initial-upload-closes-no-bugs, is overridden in the package with its
// reason (data/lintian-overrides).
TEST_F(Package, LintianFindsNothing)
{
	install::Run lintian =
		RunProgram({"lintian", "--pedantic", "--info", "--fail-on",
					   "error,warning,info,pedantic", fDeb.string()},
			{}, 120000);
	EXPECT_EQ(0, lintian.status) << lintian.out << lintian.err;
	EXPECT_EQ("", lintian.out);
}

// Another build from the same source, in another folder, with another
// umask, time zone and locale, gives the same bytes.
TEST_F(Package, ASecondBuildGivesTheSameBytes)
{
	path again = fFolder.Path() / "again";
	install::Run build = RunProgram(
		{"nice", "-n", "10", "sh", "-c", "umask 077 && exec \"$0\" \"$1\"",
			(install::SourceDir() / "scripts/build-package").string(),
			again.string()},
		{"TZ=Pacific/Kiritimati", "LC_ALL=C.UTF-8"}, 900000);
	ASSERT_EQ(0, build.status) << build.out << build.err;
	path second = install::PackageIn(again);
	ASSERT_FALSE(second.empty()) << build.out;
	EXPECT_EQ(fDeb.filename(), second.filename());
	install::Run compare = RunProgram({"cmp", fDeb.string(), second.string()});
	EXPECT_EQ(0, compare.status) << compare.out << compare.err;
}

// Out of the package, the programs answer without a display (DISPLAY names
// one that is not there: opening it would fail), `keymap -d` prints the
// keymap, and the suites' hooks are not in them: a load asked to kill
// itself goes through.
TEST_F(Package, ItsProgramsRunWithoutTheTestHooks)
{
	path root = Extracted();
	std::string zorvel = (root / "usr/bin/zorvel").string();
	std::string keymap = (root / "usr/bin/keymap").string();
	std::vector<std::string> noDisplay = {"DISPLAY=:9999"};

	install::Run version = RunProgram({zorvel, "--version"}, noDisplay);
	EXPECT_EQ(0, version.status) << version.err;
	EXPECT_EQ("zorvel " + kVersion + "\n", version.out);
	EXPECT_EQ("", version.err);

	version = RunProgram({keymap, "--version"}, noDisplay);
	EXPECT_EQ(0, version.status) << version.err;
	EXPECT_EQ("keymap " + kVersion + "\n", version.out);
	EXPECT_EQ("", version.err);

	install::Run help = RunProgram({zorvel, "--help"}, noDisplay);
	EXPECT_EQ(0, help.status) << help.err;
	EXPECT_TRUE(help.out.starts_with("usage: zorvel ")) << help.out;
	EXPECT_EQ("", help.err);

	for (std::vector<std::string> args :
		std::vector<std::vector<std::string>>{{"-x"}, {"--version", "extra"}}) {
		args.insert(args.begin(), zorvel);
		install::Run wrong = RunProgram(args, noDisplay);
		EXPECT_EQ(2, wrong.status) << args[1];
		EXPECT_EQ("", wrong.out) << args[1];
		EXPECT_EQ(help.out, wrong.err) << args[1];
	}

	for (const std::string& binary : {zorvel, keymap}) {
		std::string bytes = ReadFile(binary);
		for (const char* hook :
			{"ZORVEL_KEYMAP_TEST_CRASH", "ZORVEL_NOTE_FIRST_FRAME",
				"ZORVEL_KEYMAP_TEST_BACKOFF_SECONDS"})
			EXPECT_EQ(std::string::npos, bytes.find(hook)) << binary << hook;
	}

	install::Run dump = RunProgram({keymap, "-d"}, {"DISPLAY="});
	ASSERT_EQ(0, dump.status) << dump.err;
	EXPECT_NE(std::string::npos, dump.out.find("\n# Base: built-in\n"))
		<< dump.out;
	std::string changed = std::regex_replace(
		dump.out, std::regex("\nKey 0x3C = 'a'"), "\nKey 0x3C = 'x'");
	ASSERT_NE(dump.out, changed);
	path text = fFolder.Path() / "changed.keymap";
	std::ofstream(text) << changed;
	install::Run load = RunProgram({keymap, "-l", text.string()},
		{"DISPLAY=", "ZORVEL_KEYMAP_TEST_CRASH=after-temp"});
	EXPECT_EQ(0, load.status) << load.err;
	EXPECT_EQ(changed, RunProgram({keymap, "-d"}, {"DISPLAY="}).out);
}

} // namespace
