// Loads keymap source text into this test process's private store with the
// keymap command, the way the program's changes reach it.
#ifndef ZORVEL_TESTS_MODEL_STORE_FIXTURE_H
#define ZORVEL_TESTS_MODEL_STORE_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "model/keymap.h"
#include "SmallKeymap.h"

// Replaces the start of the first line that begins with `start`.
inline std::string
WithLine(
	std::string text, const std::string& start, const std::string& replacement)
{
	const size_t at = text.find("\n" + start);
	EXPECT_NE(at, std::string::npos) << start;
	return at == std::string::npos
		? text
		: text.replace(at + 1, start.size(), replacement);
}

inline void
LoadIntoStore(const std::string& text)
{
	const std::string path =
		std::string(getenv("XDG_CONFIG_HOME")) + "/fixture.keymap";
	std::ofstream(path, std::ios::binary) << text;
	ASSERT_EQ(std::system(("keymap -l < " + path).c_str()), 0);
}

inline std::string
SourceOf(const BKeymap& keymap)
{
	const BString text = keymap.SourceText();
	return std::string(text.String(), text.Length());
}

#endif
