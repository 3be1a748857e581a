/*
 * Wraps a KeyStates read with the typing masks and translates between its real modifier masks and
 * the sixteen combinations callers use. Syms turns a combination into a mask; DifferencesFrom
 * turns each reported mask back. Setxkbmap can change a display between two snapshots, and Lines
 * joins their differences for printing.
 */
#include "DisplaySnapshot.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

DisplaySnapshot::DisplaySnapshot(const std::string& name) :
	fStates(KeyStates::OfDisplay(name, KeyStates::Masks::kTyping))
{
}

DisplaySnapshot::DisplaySnapshot(xkb_keymap* keymap) :
	fStates(KeyStates::OfKeymap(keymap, KeyStates::Masks::kTyping))
{
}

std::vector<Difference>
DisplaySnapshot::DifferencesFrom(const DisplaySnapshot& other) const
{
	// A key that moved to another level but still types the same keysyms is no difference here.
	StateFilter filter;
	filter.levelCounts = [](const StateOfKey&) {
		return false;
	};
	std::vector<Difference> differences;
	for (const StateDifference& difference :
		fStates.Differences(other.fStates, filter)) {
		const StateOfKey& state = difference.state;
		differences.push_back(
			{state.keycode, state.group, CombinationOf(state.mask),
				difference.modifierMap, difference.text});
	}
	return differences;
}

std::vector<xkb_keysym_t>
DisplaySnapshot::Syms(
	unsigned keycode, unsigned group, unsigned combination) const
{
	// KeyStates wraps a group it lacks, so without this check group 1 of a one-group keyboard
	// would answer with group 0.
	if (group >= fStates.GroupCount())
		return {};
	return fStates.Syms({keycode, group, fStates.TypingMask(combination)});
}

unsigned
DisplaySnapshot::CombinationOf(unsigned mask) const
{
	// Combinations that share a mask give the lowest one.
	for (unsigned combination = 0; combination < kCombinations; combination++) {
		if (fStates.TypingMask(combination) == mask)
			return combination;
	}
	return 0;
}

int
Setxkbmap(const std::string& display, std::vector<std::string> args)
{
	args.insert(args.begin(), {"/usr/bin/setxkbmap", "-display", display});
	std::vector<char*> argv;
	for (std::string& arg : args)
		argv.push_back(arg.data());
	argv.push_back(nullptr);
	pid_t pid;
	if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
		return -1;
	int status = 0;
	waitpid(pid, &status, 0);
	// A child killed by a signal gives -1, as a failed spawn does.
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string
Lines(const std::vector<Difference>& differences)
{
	std::string text;
	for (const Difference& difference : differences)
		text += difference.text + "\n";
	return text;
}
