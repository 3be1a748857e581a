// Any bytes as the keymap store: the system keymap and get_key_map's record.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzMain.h"
#include "KeymapFuzzChecks.h"

namespace {

std::string sFolder;

void
RemoveFolder()
{
	std::error_code ignored;
	std::filesystem::remove_all(sFolder, ignored);
}

} // namespace

// A private store folder for the whole run, so that the user's own keymap
// is never read or replaced.
extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
	const char* tmp = getenv("TMPDIR");
	std::string folder =
		std::string(tmp != nullptr ? tmp : "/tmp") + "/zorvel-fuzz-XXXXXX";
	if (mkdtemp(folder.data()) == nullptr)
		abort();
	setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
	sFolder = folder;
	atexit(RemoveFolder);
	return 0;
}

ZORVEL_FUZZ_TARGET(fuzz::CheckStoreBytes)
