// Start-up on the X11 backend: from starting the layer's demo to its first
// picture on the server, beside xev from its start to its first Expose,
// both under Xvfb and openbox, alternating in the same run.
#include <benchmark/benchmark.h>

#include "ChildProcess.h"
#include "XSession.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

typedef std::chrono::steady_clock Clock;

// Seconds from starting `argv` until it writes `text` (on standard error
// when `onErrors`); the process is stopped afterwards.
double
TimeToText(e2e::XSession& session, const std::string& logPrefix,
	const std::vector<std::string>& argv,
	const std::vector<std::string>& environment, const std::string& text,
	bool onErrors)
{
	// A fresh log each time: the last one still holds the text.
	std::filesystem::remove(logPrefix + ".out");
	std::filesystem::remove(logPrefix + ".err");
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

void
BM_StartToFirstFrame(benchmark::State& state)
{
	e2e::XSession session;
	std::string logs =
		(std::filesystem::temp_directory_path() / "zorvel-bench-x11").string();
	std::filesystem::create_directories(logs);
	double demoTotal = 0;
	double xevTotal = 0;
	for (auto _ : state) {
		double demo = TimeToText(session, logs + "/demo", {"layer_demo"},
			{"ZORVEL_NOTE_FIRST_FRAME=1"}, "display: first frame", true);
		double xev = TimeToText(session, logs + "/xev",
			{"xev", "-geometry", "400x300+100+80"}, {}, "Expose event", false);
		state.SetIterationTime(demo);
		demoTotal += demo;
		xevTotal += xev;
	}
	state.counters["xev_ms"] = 1000 * xevTotal / state.iterations();
	state.counters["x_peer"] = demoTotal / xevTotal;
	std::filesystem::remove_all(logs);
}

} // namespace

BENCHMARK(BM_StartToFirstFrame)
	->UseManualTime()
	->Iterations(30)
	->Unit(benchmark::kMillisecond);
