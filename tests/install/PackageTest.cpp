// The Debian package: cpack with the build's own package settings, in a
// folder of the suite's. What it holds, what it depends on (the runtime list
// of scripts/install-deps), and that its programs run from it.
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

class Package : public ::testing::Test {
protected:
	void SetUp() override
	{
		// The build's settings, installing its tree as `make package` does
		// but without building first: the suites run on a finished build,
		// and a build of their own would race the suites that build probes.
		path config = fFolder.Path() / "CPackConfig.cmake";
		std::ofstream(config)
			<< "include(\""
			<< (install::BuildDir() / "CPackConfig.cmake").string() << "\")\n"
			<< "set(CPACK_PACKAGE_DIRECTORY \"" << fFolder.Path().string()
			<< "\")\n"
			<< "set(CPACK_INSTALL_CMAKE_PROJECTS \"\")\n"
			<< "set(CPACK_INSTALL_SCRIPTS \""
			<< (install::BuildDir() / "cmake_install.cmake").string() << "\")\n"
			<< "set(CMAKE_INSTALL_DO_STRIP ON)\n";
		install::Run run =
			RunProgram({"cpack", "--config", config.string()}, {}, 60000);
		ASSERT_EQ(0, run.status) << run.out << run.err;
		for (const auto& entry :
			std::filesystem::directory_iterator(fFolder.Path())) {
			if (entry.path().extension() == ".deb")
				fDeb = entry.path();
		}
		ASSERT_FALSE(fDeb.empty()) << run.out;
	}

	std::string Field(const std::string& name)
	{
		install::Run run = RunProgram({"dpkg-deb", "-f", fDeb.string(), name});
		EXPECT_EQ(0, run.status) << run.err;
		return run.out.substr(0, run.out.find_last_not_of('\n') + 1);
	}

	install::ManifestKept fManifest;
	install::TemporaryFolder fFolder;
	path fDeb;
};

TEST_F(Package, HoldsTheTreeUnderUsrAndTheAutostartEntryAsAConffile)
{
	EXPECT_EQ("zorvel", Field("Package"));
	EXPECT_EQ(kVersion, Field("Version"));

	install::Run contents = RunProgram({"dpkg-deb", "-c", fDeb.string()});
	ASSERT_EQ(0, contents.status) << contents.err;
	std::set<std::string> files;
	std::regex entry("^-\\S+ \\S+ +\\d+ \\S+ \\S+ \\.(/\\S+)$");
	std::istringstream lines(contents.out);
	for (std::string line; std::getline(lines, line);) {
		std::smatch match;
		if (std::regex_match(line, match, entry))
			files.insert(match[1].str());
	}
	std::set<std::string> expected = {"/usr/bin/zorvel", "/usr/bin/keymap",
		"/usr/share/applications/" + kId + ".desktop",
		"/usr/share/metainfo/" + kId + ".metainfo.xml",
		"/usr/share/man/man1/zorvel.1", "/usr/share/man/man1/keymap.1",
		"/usr/share/icons/hicolor/scalable/apps/" + kId + ".svg",
		"/etc/xdg/autostart/zorvel-keymap-watch.desktop"};
	for (const char* size :
		{"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
		expected.insert(std::string("/usr/share/icons/hicolor/") + size
			+ "/apps/" + kId + ".png");
	}
	EXPECT_EQ(expected, files) << contents.out;

	install::Run conffiles =
		RunProgram({"dpkg-deb", "-I", fDeb.string(), "conffiles"});
	EXPECT_EQ(0, conffiles.status) << conffiles.err;
	EXPECT_EQ(
		"/etc/xdg/autostart/zorvel-keymap-watch.desktop\n", conffiles.out);
}

TEST_F(Package, DependsOnTheRuntimePackages)
{
	install::Run runtime =
		RunProgram({(install::SourceDir() / "scripts/install-deps").string(),
			"--list", "runtime"});
	ASSERT_EQ(0, runtime.status) << runtime.err;
	std::set<std::string> listed = Lines(runtime.out);
	EXPECT_TRUE(listed.count("libx11-6") && listed.count("x11-xkb-utils"))
		<< runtime.out;

	std::set<std::string> depends;
	std::string field = Field("Depends");
	std::regex name("[^, ]+");
	for (std::sregex_iterator it(field.begin(), field.end(), name), end;
		 it != end; ++it)
		depends.insert(it->str());
	EXPECT_EQ(listed, depends) << field;
}

// Stripped and out of the package, the programs still run, and answer
// --help and --version without a display (DISPLAY names one that is not
// there: opening it would fail).
TEST_F(Package, ItsProgramsRunAndAnswerWithoutADisplay)
{
	path root = fFolder.Path() / "root";
	install::Run extract =
		RunProgram({"dpkg-deb", "-x", fDeb.string(), root.string()});
	ASSERT_EQ(0, extract.status) << extract.err;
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
}

} // namespace
