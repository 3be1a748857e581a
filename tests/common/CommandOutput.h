// Commands for the suites: the whole standard output of one.
#ifndef _TEST_COMMAND_OUTPUT_H
#define _TEST_COMMAND_OUTPUT_H

#include <cstdio>
#include <string>

// The whole standard output of a shell command. `status`, when given, gets
// its wait status, or -1 when it could not be started.
inline std::string
CommandOutput(const std::string& command, int* status = nullptr)
{
	std::string output;
	FILE* pipe = popen(command.c_str(), "r");
	char buffer[4096];
	size_t count;
	while (
		pipe != nullptr && (count = fread(buffer, 1, sizeof buffer, pipe)) > 0)
		output.append(buffer, count);
	int result = pipe != nullptr ? pclose(pipe) : -1;
	if (status != nullptr)
		*status = result;
	return output;
}

#endif
