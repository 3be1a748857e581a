// Files for the suites: the whole contents of one.
#ifndef _TEST_FILES_H
#define _TEST_FILES_H

#include <fstream>
#include <sstream>
#include <string>

// The whole contents of the file; empty when it cannot be read.
inline std::string
ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

#endif
