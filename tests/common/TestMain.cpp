// Test entry point: every test case gets a private, empty XDG_CONFIG_HOME,
// so that no case reads or replaces the user's own keymap store nor meets
// what an earlier case of its binary left there, a private XDG_RUNTIME_DIR
// and XDG_CACHE_HOME beside it, and no DISPLAY.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <filesystem>
#include <string>

namespace {

class PrivateConfigHome : public ::testing::EmptyTestEventListener {
public:
	void OnTestStart(const ::testing::TestInfo&) override
	{
		std::string pattern =
			(std::filesystem::temp_directory_path() / "zorvel-test-XXXXXX")
				.string();
		if (mkdtemp(pattern.data()) == nullptr)
			std::abort();
		fHome = pattern;
		setenv("XDG_CONFIG_HOME", fHome.c_str(), 1);
		const std::string runtime = fHome + "/runtime";
		if (mkdir(runtime.c_str(), 0700) != 0)
			std::abort();
		setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
		setenv("XDG_CACHE_HOME", (fHome + "/cache").c_str(), 1);
		// Nor the keyboard of the desktop the tests were started from: a
		// `keymap -l` applies to the display that DISPLAY names. Suites that
		// need a display start their own Xvfb and name it.
		unsetenv("DISPLAY");
	}

	void OnTestEnd(const ::testing::TestInfo&) override
	{
		std::error_code ignored;
		std::filesystem::remove_all(fHome, ignored);
	}

private:
	std::string fHome;
};

} // namespace

int
main(int argc, char** argv)
{
	setenv("ZORVEL_BUILD_DIR", ZORVEL_TEST_BUILD_DIR, 0);
	setenv("ZORVEL_SOURCE_DIR", ZORVEL_TEST_SOURCE_DIR, 0);
	// The programs under test are the ones just built, also when a suite is
	// run by hand rather than by ctest.
	const char* path = getenv("PATH");
	std::string built = std::string(ZORVEL_TEST_BUILD_DIR) + "/bin";
	if (path == nullptr || std::string(path).rfind(built + ":", 0) != 0)
		setenv(
			"PATH", (built + ":" + (path != nullptr ? path : "")).c_str(), 1);
	::testing::InitGoogleTest(&argc, argv);
	::testing::UnitTest::GetInstance()->listeners().Append(
		new PrivateConfigHome);
	return RUN_ALL_TESTS();
}
