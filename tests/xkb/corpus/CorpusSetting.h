// One keyboard setting of the system's XKB data, as a user would pick it in
// a settings panel (layouts with their variants, and options), and the
// corpus of them that the sweep goes through.
#ifndef _CORPUS_SETTING_H
#define _CORPUS_SETTING_H

#include <string>
#include <vector>

struct CorpusSetting {
	std::string layout; // "us,ru"
	std::string variant; // ",phonetic"
	std::string options; // "grp:alt_shift_toggle,ctrl:nocaps"

	// "us,ru(phonetic) [grp:alt_shift_toggle]"; ParseSetting() reads it.
	std::string Name() const;
	std::vector<std::string> SetxkbmapArguments() const;
};

// A setting from its name; false when the name is not one.
bool ParseSetting(const std::string& name, CorpusSetting* setting);

// Every layout and every variant that `lst` (rules/evdev.lst) lists, 80
// sets of two or three layouts, every option on us and 150 sets of two to
// five options, the sets drawn from `seed`.
std::vector<CorpusSetting> CorpusSettings(
	const std::string& lst, unsigned seed);

#endif
