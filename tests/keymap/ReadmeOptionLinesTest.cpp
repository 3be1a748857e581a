// The README's lines that add the XKB option zorvel:changes to a desktop's
// options and take it out again, run as printed against stand-ins of
// gsettings, kreadconfig6/kwriteconfig6 and swaymsg that keep their values
// in files: run twice, an adding line adds the option once; a removing
// line gives back the options as they were; the user's other options stay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/Files.h"
#include "keymap/RunKeymap.h"

namespace {

// The block of indented lines of the README that starts with `title`.
std::string
ReadmeBlock(const std::string& title)
{
	std::ifstream readme(
		std::string(getenv("ZORVEL_SOURCE_DIR")) + "/README.md");
	std::string line, block;
	bool inside = false;
	while (std::getline(readme, line)) {
		if (!inside && line.rfind("    " + title, 0) == 0)
			inside = true;
		else if (inside && line.rfind("    ", 0) != 0)
			break;
		if (inside)
			block += line.substr(4) + "\n";
	}
	EXPECT_FALSE(block.empty()) << "no block " << title << " in the README";
	return block;
}

// gsettings answers "@as []" for no options and takes only an array of
// strings; the KDE tools keep one file per key.
const char* const kStandIns[][2] = {
	{"gsettings",
		"#!/bin/sh\nf=\"$HOME/gsettings\"\n"
		"if [ \"$1\" = get ]; then v=$(cat \"$f\" 2>/dev/null);"
		" [ -z \"$v\" ] || [ \"$v\" = '[]' ] && v='@as []'; echo \"$v\";"
		" exit 0; fi\n"
		"printf '%s' \"$4\" | grep -Eqx \"(@as )?\\[('[^']*'(, '[^']*')*)?\\]\""
		" || { echo \"bad value $4\" >&2; exit 1; }\n"
		"printf '%s' \"$4\" > \"$f\"\n"},
	{"kreadconfig6", "#!/bin/sh\ncat \"$HOME/kde-$6\" 2>/dev/null\n"},
	{"kwriteconfig6", "#!/bin/sh\nprintf '%s' \"$7\" > \"$HOME/kde-$6\"\n"},
	{"swaymsg", "#!/bin/sh\nexit 0\n"},
};

class ReadmeOptionLines : public ::testing::Test {
protected:
	void SetUp() override
	{
		fHome = std::string(getenv("XDG_CONFIG_HOME")) + "/home";
		std::filesystem::create_directories(fHome + "/bin");
		std::filesystem::create_directories(fHome + "/.config/sway");
		for (const auto& [name, script] : kStandIns) {
			const std::string path = fHome + "/bin/" + name;
			std::ofstream(path) << script;
			std::filesystem::permissions(
				path, std::filesystem::perms::owner_all);
		}
	}

	void Run(const std::string& title)
	{
		KeymapRun run = RunWithInput({"sh", "-ec", ReadmeBlock(title)}, "",
			{"HOME=" + fHome,
				"PATH=" + fHome + "/bin:" + std::string(getenv("PATH"))});
		EXPECT_EQ(run.status, 0) << title << ": " << run.err;
	}

	std::string File(const std::string& name)
	{
		return ReadFile(fHome + "/" + name);
	}

	void Set(const std::string& name, const std::string& text)
	{
		std::ofstream(fHome + "/" + name) << text;
	}

	std::string fHome;
};

struct Desktop {
	const char* add;
	const char* remove;
	const char* file;
	const char* before;
	const char* added;
};

const Desktop kDesktops[] = {
	{"# GNOME: add the option", "# GNOME: remove the option", "gsettings", "",
		"['zorvel:changes']"},
	{"# GNOME: add the option", "# GNOME: remove the option", "gsettings",
		"['ctrl:nocaps', 'compose:ralt']",
		"['ctrl:nocaps', 'compose:ralt', 'zorvel:changes']"},
	{"# KDE Plasma: add the option", "# KDE Plasma: remove the option",
		"kde-Options", "", "zorvel:changes"},
	{"# KDE Plasma: add the option", "# KDE Plasma: remove the option",
		"kde-Options", "ctrl:nocaps,compose:ralt",
		"ctrl:nocaps,compose:ralt,zorvel:changes"},
	{"# sway: add the option", "# sway: remove the option",
		".config/sway/config", "output * bg #000000 solid_color\n",
		"output * bg #000000 solid_color\n"
		"input type:keyboard xkb_options zorvel:changes\n"},
	{"# sway: add the option", "# sway: remove the option",
		".config/sway/config",
		"input type:keyboard xkb_layout de\n"
		"input type:keyboard xkb_options ctrl:nocaps\n",
		"input type:keyboard xkb_layout de\n"
		"input type:keyboard xkb_options ctrl:nocaps,zorvel:changes\n"},
};

} // namespace

TEST_F(ReadmeOptionLines, AddTheOptionOnceAndRemoveItAgain)
{
	for (const Desktop& desktop : kDesktops) {
		Set(desktop.file, desktop.before);
		Run(desktop.add);
		Run(desktop.add);
		EXPECT_EQ(File(desktop.file), desktop.added) << desktop.add;
		Run(desktop.remove);
		const std::string removed = File(desktop.file);
		EXPECT_TRUE(removed == desktop.before
			|| (std::string(desktop.before).empty() && removed == "[]"))
			<< desktop.remove << ": " << removed;
	}
	EXPECT_EQ(File("kde-ResetOldOptions"), "true");
}
