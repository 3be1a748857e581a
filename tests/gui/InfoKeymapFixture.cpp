/*
 * Reads the current keymap through one command, swaps whole lines in its text and pipes the result
 * into another, so a test states only the lines it cares about.
 */
#include "InfoKeymapFixture.h"

#include <gtest/gtest.h>

#include "common/CommandOutput.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

std::string
LineKey(const std::string& line)
{
	// Without an '=' find gives npos, and npos + 1 wraps to 0, so the key is empty.
	return line.substr(0, line.find('=') + 1);
}

std::string
Replaced(const std::string& text, const std::vector<std::string>& lines)
{
	std::istringstream in(text);
	std::string result, line;
	std::vector<bool> used(lines.size());
	while (std::getline(in, line)) {
		// The loop goes on after a match, so when two replacements share a key the later one wins
		// and both count as used.
		for (size_t i = 0; i < lines.size(); i++) {
			if (LineKey(line) == LineKey(lines[i])) {
				line = lines[i];
				used[i] = true;
			}
		}
		result += line + "\n";
	}
	for (size_t i = 0; i < lines.size(); i++)
		EXPECT_TRUE(used[i]) << "no line to replace with: " << lines[i];
	return result;
}

} // namespace

std::string
DumpedKeymap()
{
	int status;
	std::string text = CommandOutput("keymap -d", &status);
	EXPECT_EQ(status, 0) << "keymap -d failed";
	return text;
}

void
LoadKeymapWithLines(const std::vector<std::string>& lines)
{
	std::string text = Replaced(DumpedKeymap(), lines);
	FILE* pipe = popen("keymap -l", "w");
	ASSERT_NE(pipe, nullptr);
	fwrite(text.data(), 1, text.size(), pipe);
	// pclose ends the command's input and waits for it, so the new keymap is loaded when this
	// returns.
	ASSERT_EQ(pclose(pipe), 0) << "keymap -l refused the fixture";
}
