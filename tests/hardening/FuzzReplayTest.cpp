// The fuzz targets' checks (tests/fuzz/KeymapFuzzChecks.h) on their seeds
// and on every input that once broke them (tests/fuzz/regressions/<target>),
// built with the ordinary compiler, so that `make test` keeps each found
// fault fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/KeymapFuzzChecks.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path>
FilesIn(const fs::path& folder)
{
	std::vector<fs::path> files;
	std::error_code missing;
	for (const fs::directory_entry& entry :
		fs::directory_iterator(folder, missing))
		files.push_back(entry.path());
	return files;
}

std::string
Bytes(const fs::path& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

// The seeds of both targets and the regressions of `target`.
std::vector<fs::path>
Inputs(const char* target)
{
	const fs::path source = getenv("ZORVEL_SOURCE_DIR");
	std::vector<fs::path> inputs = {source / "kit/input/default.keymap"};
	for (const fs::directory_entry& entry :
		fs::directory_iterator(source / "tests")) {
		for (const fs::path& fixture : FilesIn(entry.path() / "fixtures"))
			inputs.push_back(fixture);
	}
	for (const fs::path& found :
		FilesIn(source / "tests/fuzz/regressions" / target))
		inputs.push_back(found);
	return inputs;
}

typedef std::string (*Check)(const uint8_t* bytes, size_t size);

void
ExpectEveryInputPasses(const char* target, Check check)
{
	const std::vector<fs::path> inputs = Inputs(target);
	EXPECT_GT(inputs.size(), 1u);
	for (const fs::path& input : inputs) {
		const std::string bytes = Bytes(input);
		EXPECT_EQ(
			check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
			"")
			<< input;
	}
}

TEST(FuzzReplay, SourceInputsParseWriteAndParseBackAlike)
{
	ExpectEveryInputPasses("keymap_source_fuzzer", fuzz::CheckKeymapSource);
}

TEST(FuzzReplay, StoreInputsGiveAWellFormedRecord)
{
	ExpectEveryInputPasses("keymap_store_fuzzer", fuzz::CheckStoreBytes);
}

} // namespace
