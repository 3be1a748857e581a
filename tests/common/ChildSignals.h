// What a child's /proc/<pid>/status says of the signals it blocks and
// ignores, from its "SigBlk:" and "SigIgn:" lines, as "blocked <hex>
// ignored <hex>". The C library's own two (32 and 33) are left out: glibc's
// posix_spawn sets them ignored whatever the caller asks, and only the C
// library itself uses them.
#ifndef _CHILD_SIGNALS_H
#define _CHILD_SIGNALS_H

#include <cstdio>
#include <sstream>
#include <string>

inline std::string
BlockedAndIgnored(const std::string& statusLines)
{
	unsigned long long blocked = ~0ull, ignored = ~0ull;
	std::istringstream lines(statusLines);
	for (std::string line; std::getline(lines, line);) {
		if (line.rfind("SigBlk:", 0) == 0)
			blocked = std::stoull(line.substr(7), nullptr, 16);
		else if (line.rfind("SigIgn:", 0) == 0)
			ignored = std::stoull(line.substr(7), nullptr, 16);
	}
	const unsigned long long libraryOwn = 3ull << 31;
	char text[64];
	snprintf(text, sizeof(text), "blocked %llx ignored %llx", blocked,
		ignored & ~libraryOwn);
	return text;
}

#endif
