// Start-up time of a program on an end-to-end session's display, for the
// start-up benchmarks.
#ifndef BENCH_PROGRAM_STARTUP_H
#define BENCH_PROGRAM_STARTUP_H

#include "ChildProcess.h"
#include "XSession.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Seconds from starting `argv` until it writes `text` (on standard error
// when `onErrors`); the process is stopped afterwards.
inline double
SecondsToText(e2e::XSession& session, const std::string& logPrefix,
	const std::vector<std::string>& argv,
	const std::vector<std::string>& environment, const std::string& text,
	bool onErrors)
{
	std::filesystem::remove(logPrefix + ".out");
	std::filesystem::remove(logPrefix + ".err");
	typedef std::chrono::steady_clock Clock;
	Clock::time_point start = Clock::now();
	e2e::ChildProcess process(
		argv, session.Environment(environment), logPrefix);
	bool seen = onErrors ? process.WaitForErrors(text, 10000)
						 : process.WaitForOutput(text, 10000);
	double seconds =
		std::chrono::duration<double>(Clock::now() - start).count();
	if (!seen)
		throw std::runtime_error(argv[0] + " never wrote " + text);
	return seconds;
}

#endif
