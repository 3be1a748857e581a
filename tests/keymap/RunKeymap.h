// Runs the `keymap` command found on PATH with a given standard input.
#ifndef _RUN_KEYMAP_H
#define _RUN_KEYMAP_H

#include <string>
#include <vector>

#include "common/Files.h"
#include "common/StoreText.h"

struct KeymapRun {
	int status; // exit status, or -signal when killed by a signal
	std::string out;
	std::string err;
};

// `environment` entries ("NAME=value") are added to the test's own.
KeymapRun RunKeymap(const std::vector<std::string>& args,
	const std::string& input = "",
	const std::vector<std::string>& environment = {});

// The same for any program: argv[0] found on PATH.
KeymapRun RunWithInput(std::vector<std::string> argv,
	const std::string& input = "",
	const std::vector<std::string>& environment = {});

#endif
