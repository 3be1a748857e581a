/*
 * Builds a repeatable list of keyboard settings from the system's XKB rules list, and converts
 * settings to and from their one-line names. The layout and variant strings are parallel comma
 * lists matched by position, so whatever extends one has to extend the other. One generator is
 * passed by reference through both set builders, so changing what the first draws also changes the
 * sets of the second.
 */
#include "CorpusSetting.h"

#include <fstream>
#include <algorithm>
#include <random>
#include <sstream>

namespace {

struct EvdevList {
	std::vector<std::string> layouts;
	std::vector<std::pair<std::string, std::string>>
		variants; // layout, variant
	std::vector<std::string> options;
};

// The names of each section: "! layout" lines are "  us  English (US)",
// variants "  chr  us: Cherokee", options "  grp:switch  ..." (a name
// without a colon heads a group of options).
EvdevList
ReadList(const std::string& path)
{
	// A file that cannot be opened gives empty lists, not an error.
	EvdevList list;
	std::ifstream in(path);
	std::string section;
	for (std::string line; std::getline(in, line);) {
		std::istringstream words(line);
		std::string name, second;
		// Needs two words, which skips blank lines and names without a description; a header such
		// as "! layout" passes with "!" as its name.
		if (!(words >> name >> second))
			continue;
		if (name == "!")
			section = second;
		else if (section == "layout")
			list.layouts.push_back(name);
		else if (section == "variant" && second.back() == ':')
			list.variants.push_back(
				{second.substr(0, second.size() - 1), name});
		else if (section == "option" && name.find(':') != std::string::npos)
			list.options.push_back(name);
	}
	return list;
}

std::string
Joined(const std::vector<std::string>& parts)
{
	std::string text;
	// Empty parts keep their commas: {"", "phonetic"} gives ",phonetic", so the variant stays with
	// the second layout.
	for (size_t i = 0; i < parts.size(); i++)
		text += (i > 0 ? "," : "") + parts[i];
	return text;
}

// Sets where layouts agree on keys that each stores once (the keypad,
// letters of a Latin second layout) and a switch that each change can break.
const char* const kKnownSets[] = {"us,ru", "jp,us", "kr,us", "th,us",
	"it,mao [grp:alt_shift_toggle]", "mm,kr [grp:alt_shift_toggle]",
	"tm,us [grp:alt_shift_toggle]", "de,us", "us,de(neo)", "fr,ara"};

// Sets of layouts as a user of two or three scripts would have them: each
// layout with its variant now and then, and a switch between them half of
// the time.
void
AddLayoutSets(const EvdevList& list, std::mt19937& random,
	std::vector<CorpusSetting>* settings)
{
	for (const char* name : kKnownSets) {
		CorpusSetting setting;
		ParseSetting(name, &setting);
		settings->push_back(setting);
	}
	auto pick = [&random](size_t size) {
		// A size of 0 would wrap to the largest size_t, so the lists must not be empty here;
		// CorpusSettings() checks that.
		return std::uniform_int_distribution<size_t>(0, size - 1)(random);
	};
	// Counting starts after the ten known sets, so 70 are drawn to make 80.
	for (size_t set = std::size(kKnownSets); set < 80; set++) {
		std::vector<std::string> layouts, variants;
		// The count is drawn once, 2 or 3. The same layout may be drawn twice.
		for (size_t count = 2 + pick(2); layouts.size() < count;) {
			if (pick(3) == 0) {
				const auto& [layout, variant] =
					list.variants[pick(list.variants.size())];
				layouts.push_back(layout);
				variants.push_back(variant);
			} else {
				layouts.push_back(list.layouts[pick(list.layouts.size())]);
				variants.push_back("");
			}
		}
		settings->push_back({Joined(layouts), Joined(variants),
			pick(2) == 0 ? "grp:alt_shift_toggle" : ""});
	}
}

void
AddOptionSets(const EvdevList& list, std::mt19937& random,
	std::vector<CorpusSetting>* settings)
{
	for (int set = 0; set < 150; set++) {
		std::vector<std::string> options = list.options;
		std::shuffle(options.begin(), options.end(), random);
		// Cutting a shuffled copy gives distinct options, though two of one group may meet. It
		// needs at least five options, or resize() could pad with empty ones.
		options.resize(std::uniform_int_distribution<size_t>(2, 5)(random));
		settings->push_back({"us", "", Joined(options)});
	}
}

} // namespace

std::string
CorpusSetting::Name() const
{
	std::string name;
	std::istringstream layouts(layout), variants(variant);
	std::string one, its;
	for (bool first = true; std::getline(layouts, one, ','); first = false) {
		// Once the variants run out, getline() leaves the old text in place; without the clear,
		// layout "de,us" with variant "neo" would become "de(neo),us(neo)".
		if (!std::getline(variants, its, ','))
			its.clear();
		name += (first ? "" : ",") + one + (its.empty() ? "" : "(" + its + ")");
	}
	return name + (options.empty() ? "" : " [" + options + "]");
}

std::vector<std::string>
CorpusSetting::SetxkbmapArguments() const
{
	// The empty -option makes setxkbmap drop the options already set; otherwise the previous
	// setting's would add to these.
	return {"-layout", layout, "-variant", variant, "-option", "", "-option",
		options};
}

bool
ParseSetting(const std::string& name, CorpusSetting* setting)
{
	*setting = {};
	size_t bracket = name.find(" [");
	std::string layouts = name.substr(0, bracket);
	if (bracket != std::string::npos) {
		if (name.back() != ']')
			return false;
		// Drops " [" and "]": in "us [ctrl:nocaps]" the bracket is at 2 and the size 16, so 11
		// characters are taken from 4.
		setting->options = name.substr(bracket + 2, name.size() - bracket - 3);
	}
	std::istringstream parts(layouts);
	for (std::string part; std::getline(parts, part, ',');) {
		size_t open = part.find('(');
		// Read before the layout grows, because the variant below needs the same answer:
		// "us,ru(phonetic)" gives "us,ru" and ",phonetic".
		bool first = setting->layout.empty();
		setting->layout += (first ? "" : ",") + part.substr(0, open);
		std::string variant;
		if (open != std::string::npos) {
			if (part.back() != ')')
				return false;
			variant = part.substr(open + 1, part.size() - open - 2);
		}
		setting->variant += (first ? "" : ",") + variant;
	}
	return !setting->layout.empty();
}

std::vector<CorpusSetting>
CorpusSettings(const std::string& lst, unsigned seed)
{
	EvdevList list = ReadList(lst);
	std::vector<CorpusSetting> settings;
	for (const std::string& layout : list.layouts)
		settings.push_back({layout, "", ""});
	for (const auto& [layout, variant] : list.variants)
		settings.push_back({layout, variant, ""});
	std::mt19937 random(seed);
	if (!list.layouts.empty() && !list.variants.empty())
		AddLayoutSets(list, random, &settings);
	for (const std::string& option : list.options)
		settings.push_back({"us", "", option});
	if (list.options.size() >= 5)
		AddOptionSets(list, random, &settings);
	return settings;
}
