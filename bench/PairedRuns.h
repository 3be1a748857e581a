// Ours and a peer in turn, A B A B, each timed until the X server holds the
// key it changes and to its end: the medians of each and of the ratios
// pair by pair, so that a figure holds while the machine's load drifts.
#ifndef PAIRED_RUNS_H
#define PAIRED_RUNS_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ServerKeyWait.h"
#include "bench_command.h"

namespace paired {

inline double
Median(std::vector<double> values)
{
	if (values.empty())
		return 0;
	std::sort(values.begin(), values.end());
	return values[values.size() / 2];
}

// Runs `work` on a thread of its own while this one waits for the key;
// false when the work failed or the key never came.
inline bool
TimeOne(ServerKeyWait& server, unsigned keycode, KeySym sym,
	const std::function<bool()>& work, double* held, double* whole)
{
	using Clock = std::chrono::steady_clock;
	const Clock::time_point begin = Clock::now();
	bool done = false;
	std::thread running([&] { done = work(); });
	const bool holds = server.WaitFor(keycode, sym);
	*held = std::chrono::duration<double>(Clock::now() - begin).count();
	running.join();
	*whole = std::chrono::duration<double>(Clock::now() - begin).count();
	return done && holds;
}

// `peer()` gives the key `peerSym`, `ours(which)` gives it `syms[which]`,
// the two in turn, so that every run changes the key. The iteration's time
// is ours whole (UseManualTime); the counters hold ours and the peer's
// medians in milliseconds and the ratios.
template <typename Peer, typename Ours>
void
Measure(benchmark::State& state, ServerKeyWait& server, unsigned keycode,
	KeySym peerSym, const KeySym (&syms)[2], Peer peer, Ours ours)
{
	std::vector<double> held, whole, peerHeld, peerWhole, heldRatio, wholeRatio;
	int round = 0;
	for (auto _ : state) {
		const int which = ++round % 2;
		double times[4];
		if (!TimeOne(server, keycode, peerSym, peer, &times[0], &times[1])
			|| !TimeOne(
				server, keycode, syms[which], [&] { return ours(which); },
				&times[2], &times[3])) {
			state.SkipWithError("a change failed");
			return;
		}
		state.SetIterationTime(times[3]);
		peerHeld.push_back(times[0]);
		peerWhole.push_back(times[1]);
		held.push_back(times[2]);
		whole.push_back(times[3]);
		heldRatio.push_back(times[2] / times[0]);
		wholeRatio.push_back(times[3] / times[1]);
	}
	state.counters["held_ms"] = Median(held) * 1e3;
	state.counters["peer_held_ms"] = Median(peerHeld) * 1e3;
	state.counters["held_x_peer"] = Median(heldRatio);
	state.counters["peer_ms"] = Median(peerWhole) * 1e3;
	state.counters["x_peer"] = Median(wholeRatio);
}

// Ours beside `xmodmap -e "keycode <keycode> = <peerName>"` (`peerSym`).
template <typename Ours>
void
BesideXmodmap(benchmark::State& state, const std::string& display,
	unsigned keycode, const char* peerName, KeySym peerSym,
	const KeySym (&syms)[2], Ours ours)
{
	ServerKeyWait server(display);
	const std::string edit =
		"keycode " + std::to_string(keycode) + " = " + peerName;
	Measure(
		state, server, keycode, peerSym, syms,
		[&] {
			return RunCommand({"xmodmap", "-e", edit});
		},
		ours);
}

} // namespace paired

#endif
