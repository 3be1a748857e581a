#include "CorpusCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include <EvdevKeys.h>
#include <KeyCodes.h>
#include <KeymapParser.h>
#include <KeymapWriter.h>
#include <XkbKeysyms.h>
#include <XkbStates.h>

#include "DisplaySnapshot.h"
#include "common/Files.h"
#include "keymap/RunKeymap.h"

using namespace BPrivate;

const char kInvariants[] = "abcdefg";

namespace {

const char kXkbRoot[] = "/usr/share/X11/xkb";

const char* const kInvariantTexts[] = {
	"a no-op load (-d | -l) leaves every state as it was",
	"a changed cell changes exactly its own states, in group 1",
	"the earlier dump and --import give the desktop's own keymap back",
	"after a layout switch, --apply gives the new layout plus the change",
	("the option zorvel:changes differs from the plain layout exactly in"
	 " the change"),
	"keys nobody touched are the server's own compile",
	"a refused step leaves the display and the store as they were",
};

unsigned
XKeycode(uint8 key)
{
	uint32 evdev = KeyCodeToEvdev(key);
	return evdev != 0 ? evdev + kXKeycodeOffset : 0;
}

KeymapEntry
EntryOf(uint32 codepoint)
{
	KeymapEntry entry = {};
	if (codepoint < 0x800) {
		entry.bytes[0] = char(0xc0 | (codepoint >> 6));
		entry.bytes[1] = char(0x80 | (codepoint & 0x3f));
		entry.length = 2;
	} else {
		entry.bytes[0] = char(0xe0 | (codepoint >> 12));
		entry.bytes[1] = char(0x80 | ((codepoint >> 6) & 0x3f));
		entry.bytes[2] = char(0x80 | (codepoint & 0x3f));
		entry.length = 3;
	}
	return entry;
}

bool
ParseText(const std::string& text, KeymapData* data)
{
	BString error;
	return ParseKeymapSource(text.data(), text.size(), data, &error) == B_OK;
}

std::string
TextOf(const KeymapData& data)
{
	BString text = WriteKeymapSource(data);
	return std::string(text.String(), text.Length());
}

void
Append(std::vector<std::string>* lines, const std::vector<std::string>& more)
{
	lines->insert(lines->end(), more.begin(), more.end());
}

// The first line where two keymap texts part, as a difference.
std::vector<std::string>
TextDifference(const std::string& before, const std::string& after)
{
	if (before == after)
		return {};
	size_t at = 0, line = 1;
	while (at < before.size() && at < after.size() && before[at] == after[at]) {
		if (before[at++] == '\n')
			line++;
	}
	size_t start = before.rfind('\n', at == 0 ? 0 : at - 1);
	start = start == std::string::npos ? 0 : start + 1;
	auto lineAt = [start](const std::string& text) {
		return text.substr(start, text.find('\n', start) - start);
	};
	return {"keymap text line " + std::to_string(line) + ": \"" + lineAt(before)
		+ "\" -> \"" + lineAt(after) + "\""};
}

} // namespace

xkb_keymap*
CompileSetting(const CorpusSetting& setting, const std::string& firstFolder)
{
	xkb_context* context = xkb_context_new(xkb_context_flags(
		XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
	// An option evdev.lst lists but the rules lack is ignored, by the server
	// too: no line for it.
	xkb_context_set_log_level(context, XKB_LOG_LEVEL_CRITICAL);
	if (!firstFolder.empty())
		xkb_context_include_path_append(context, firstFolder.c_str());
	xkb_context_include_path_append(context, kXkbRoot);
	std::string options = setting.options;
	if (!firstFolder.empty())
		options += (options.empty() ? "" : ",") + std::string("zorvel:changes");
	xkb_rule_names names = {"evdev", "pc105", setting.layout.c_str(),
		setting.variant.c_str(), options.c_str()};
	xkb_keymap* keymap =
		xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
	xkb_context_unref(context);
	return keymap;
}

const char*
InvariantText(char invariant)
{
	return kInvariantTexts[invariant - 'a'];
}

// A change the program can make: a character in one cell, or (table 0) the
// left control role moved onto the Caps Lock key.
struct CorpusCheck::Change {
	const char* what;
	uint8 key;
	int32 table;
	uint32 codepoint;

	bool IsRole() const { return table == 0; }
	KeymapData Applied(const KeymapData& plain) const;
};

namespace {

using Change = CorpusCheck::Change;

const Change kChanges[] = {
	{"the Shift cell of A", kKeyA, kShiftTable, 0x2603},
	{"the Shift (Num Lock) cell of keypad 4", kKeyPad4, kShiftTable, 0x2604},
	{"the option cell of Q", kKeyQ, kOptionTable, 0x2618},
	{"the left control role on Caps Lock", kKeyCapsLock, 0, 0},
};

// What a change should do to a keyboard: the keys it touches and, for a
// cell, each state that reads the cell and the character it then types.
struct Expectation {
	std::vector<unsigned> keycodes;
	std::map<StateOfKey, uint32> cells;
	bool role = false;

	bool Touches(unsigned keycode) const
	{
		return std::find(keycodes.begin(), keycodes.end(), keycode)
			!= keycodes.end();
	}
};

// Whether the state reads the cell: the table its Shift, Lock, level-three
// and (on the keypad) Num Lock select is the cell's, and no other modifier
// that the key's type uses is down (level five, Alt on Print: Be has no
// table for those, so they stay the desktop's).
bool
ReadsCell(const KeyStates& keyboard, const StateOfKey& state, int32 table,
	bool keypad)
{
	unsigned levelThree = keyboard.LevelThreeMask(),
			 numLock = keypad ? keyboard.NumLockMask() : 0;
	unsigned ours = 1u | 2u | levelThree | numLock;
	unsigned others = keyboard.ModifiersOfType(state.keycode, 0) & ~ours;
	unsigned third = state.mask & levelThree;
	if ((state.mask & others) != 0 || (third != 0 && third != levelThree))
		return false;
	int32 combination = ((state.mask & 1u) ? kStateShift : 0)
		| ((state.mask & 2u) ? kStateLock : 0)
		| (numLock != 0 && (state.mask & numLock) == numLock ? kStateNumLock
															 : 0)
		| (levelThree != 0 && third == levelThree ? kStateLevelThree : 0);
	return XkbStates::TableOfCombination(combination, keypad) == table;
}

Expectation
ExpectationOf(
	const KeyStates& keyboard, const Change& change, const KeymapData& plain)
{
	Expectation expected;
	expected.keycodes.push_back(XKeycode(change.key));
	expected.role = change.IsRole();
	if (change.IsRole()) {
		uint8 holder = plain.modifierKeys[kLeftControlRole - 1];
		if (holder != 0 && XKeycode(holder) != 0 && holder != change.key)
			expected.keycodes.push_back(XKeycode(holder));
		return expected;
	}
	for (unsigned mask = 0; mask < KeyStates::kMasks; mask++) {
		StateOfKey state = {expected.keycodes[0], 0, mask};
		if (ReadsCell(keyboard, state, change.table, IsKeypadKey(change.key)))
			expected.cells[state] = change.codepoint;
	}
	return expected;
}

std::string
Hex(uint32 codepoint)
{
	char text[16];
	snprintf(text, sizeof(text), "U+%04X", codepoint);
	return text;
}

// The touched keys against the expectation: each cell state types its
// character, every other state of the key what it typed before (its level
// may differ in group 1, where the key may have a type of ours); a key
// given a role types the role's keysym.
std::vector<std::string>
ChangedKeyLines(const KeyStates& before, const KeyStates& after,
	const Expectation& expected)
{
	std::vector<std::string> lines;
	unsigned keycode = expected.keycodes[0];
	if (expected.role) {
		if (after.Syms({keycode, 0, 0})
			!= std::vector<xkb_keysym_t>{XKB_KEY_Control_L})
			lines.push_back("keycode " + std::to_string(keycode)
				+ " group 1 none: not Control_L");
		return lines;
	}
	StateFilter filter;
	filter.compared = [&](const StateOfKey& state) {
		return state.keycode == keycode && expected.cells.count(state) == 0;
	};
	filter.levelCounts = [](const StateOfKey& state) {
		return state.group > 0;
	};
	filter.modifierMapCompared = [](unsigned) {
		return false;
	};
	lines = after.DifferencesFrom(before, filter);
	for (const auto& [state, codepoint] : expected.cells) {
		std::vector<xkb_keysym_t> syms = after.Syms(state);
		if (syms.size() == 1 && xkb_keysym_to_utf32(syms[0]) == codepoint)
			continue;
		lines.push_back("keycode " + std::to_string(keycode) + " group 1 "
			+ MaskNames(state.mask) + ": " + std::to_string(syms.size())
			+ " keysyms, not " + Hex(codepoint));
	}
	return lines;
}

// Every key the change does not touch, and the modifier map of every key
// but those given or relieved of a role.
std::vector<std::string>
UntouchedKeyLines(const KeyStates& before, const KeyStates& after,
	const Expectation& expected)
{
	StateFilter filter;
	filter.compared = [&](const StateOfKey& state) {
		return !expected.Touches(state.keycode);
	};
	filter.modifierMapCompared = [&](unsigned keycode) {
		return !expected.role || !expected.Touches(keycode);
	};
	return after.DifferencesFrom(before, filter);
}

} // namespace

KeymapData
CorpusCheck::Change::Applied(const KeymapData& plain) const
{
	KeymapData data = plain;
	if (IsRole()) {
		data.modifierKeys[kLeftControlRole - 1] = kKeyCapsLock;
		if (data.modifierKeys[kCapsLockRole - 1] == kKeyCapsLock)
			data.modifierKeys[kCapsLockRole - 1] = 0;
	} else
		data.tables[table - 1][key] = EntryOf(codepoint);
	return data;
}

CorpusCheck::CorpusCheck(
	const std::string& display, const std::string& configHome) :
	fDisplay(display),
	fConfigHome(configHome),
	fFailingBin(configHome + "/failing-bin")
{
	mkdir(fFailingBin.c_str(), 0700);
	std::ofstream(fFailingBin + "/xkbcomp") << "#!/bin/sh\nexit 1\n";
	chmod((fFailingBin + "/xkbcomp").c_str(), 0755);
}

std::string
CorpusCheck::StoreText() const
{
	return ReadFile(fConfigHome + "/zorvel/system.keymap");
}

// Runs `keymap -l`; a refusal is checked at once: the display and the store
// must be as they were. The error line, or empty when it loaded.
std::string
CorpusCheck::Load(const std::string& text, std::vector<Outcome>* outcomes,
	const std::string& what, const std::vector<std::string>& environment)
{
	KeyStates before = Snapshot();
	std::string store = StoreText();
	std::vector<std::string> env = {"DISPLAY=" + fDisplay};
	env.insert(env.end(), environment.begin(), environment.end());
	KeymapRun run = RunKeymap({"-l"}, text, env);
	if (run.status == 0)
		return "";
	std::vector<std::string> lines = Snapshot().DifferencesFrom(before);
	if (StoreText() != store)
		lines.push_back("the store changed");
	outcomes->push_back({'g', what + " (" + run.err + ")", lines});
	return run.err.empty() ? "exit " + std::to_string(run.status) : run.err;
}

bool
CorpusCheck::Run(const CorpusSetting& setting, std::vector<Outcome>* outcomes)
{
	if (Setxkbmap(fDisplay, setting.SetxkbmapArguments()) != 0)
		return false;
	fDesktop = Snapshot();
	if (!fDesktop.IsValid())
		return false;
	const std::vector<std::string> env = {"DISPLAY=" + fDisplay};
	if (fCarried) {
		KeymapRun run = RunKeymap({"--apply"}, "", env);
		KeyStates after = Snapshot();
		KeymapData plain = {};
		Expectation expected = ExpectationOf(fDesktop, kChanges[0], plain);
		std::vector<std::string> lines = run.status == 0
			? ChangedKeyLines(fDesktop, after, expected)
			: std::vector<std::string>{"--apply: " + run.err};
		outcomes->push_back({'d', kChanges[0].what, lines});
		outcomes->push_back(
			{'f', std::string("--apply with ") + kChanges[0].what,
				UntouchedKeyLines(fDesktop, after, expected)});
	}
	KeymapRun imported = RunKeymap({"--import"}, "", env);
	std::vector<std::string> lines = imported.status == 0
		? std::vector<std::string>{}
		: std::vector<std::string>{"--import: " + imported.err};
	KeyStates after = Snapshot();
	Append(&lines, after.DifferencesFrom(fDesktop));
	Append(&lines, TextDifference(fDesktop.Text(), after.Text()));
	outcomes->push_back({'c', "--import", lines});

	KeymapRun dumped = RunKeymap({"-d"}, "", env);
	KeymapData plain = {};
	if (dumped.status != 0 || !ParseText(dumped.out, &plain)) {
		outcomes->push_back({'a', "-d", {"-d: " + dumped.err}});
		fCarried = false;
		return true;
	}
	std::string error = Load(dumped.out, outcomes, "-d | -l");
	lines = error.empty() ? Snapshot().DifferencesFrom(fDesktop)
						  : std::vector<std::string>{"-l: " + error};
	outcomes->push_back({'a', "-d | -l", lines});

	for (const Change& change : kChanges)
		CheckChange(change, dumped.out, setting, outcomes);

	error = Load(dumped.out, outcomes, "the earlier dump");
	lines = error.empty() ? std::vector<std::string>{}
						  : std::vector<std::string>{"-l: " + error};
	after = Snapshot();
	Append(&lines, after.DifferencesFrom(fDesktop));
	Append(&lines, TextDifference(fDesktop.Text(), after.Text()));
	outcomes->push_back({'c', "the earlier dump", lines});

	CheckRefusals(dumped.out, outcomes);
	fCarried = Load(TextOf(kChanges[0].Applied(plain)), outcomes,
		std::string("carrying ") + kChanges[0].what)
				   .empty();
	return true;
}

void
CorpusCheck::CheckChange(const Change& change, const std::string& plainText,
	const CorpusSetting& setting, std::vector<Outcome>* outcomes)
{
	KeymapData plain = {};
	ParseText(plainText, &plain);
	KeymapData changed = change.Applied(plain);
	if (TextOf(changed) == TextOf(plain))
		return;
	std::string error = Load(TextOf(changed), outcomes, change.what);
	if (!error.empty()) {
		outcomes->push_back({'b', change.what, {"-l: " + error}});
		return;
	}
	KeyStates after = Snapshot();
	Expectation expected = ExpectationOf(fDesktop, change, plain);
	outcomes->push_back(
		{'b', change.what, ChangedKeyLines(fDesktop, after, expected)});
	outcomes->push_back(
		{'f', change.what, UntouchedKeyLines(fDesktop, after, expected)});
	CheckOption(change, plain, setting, outcomes);
}

// The option's files as the last load wrote them, compiled by libxkbcommon
// on the setting's own names with the option added, against the same names
// without it.
void
CorpusCheck::CheckOption(const Change& change, const KeymapData& plainData,
	const CorpusSetting& setting, std::vector<Outcome>* outcomes)
{
	xkb_keymap* plainKeymap = CompileSetting(setting, "");
	xkb_keymap* optionKeymap = CompileSetting(setting, fConfigHome + "/xkb");
	KeyStates plain = KeyStates::OfKeymap(plainKeymap),
			  option = KeyStates::OfKeymap(optionKeymap);
	xkb_keymap_unref(plainKeymap);
	xkb_keymap_unref(optionKeymap);
	std::vector<std::string> lines;
	if (!option.IsValid())
		lines.push_back("the option does not compile");
	else {
		Expectation expected = ExpectationOf(plain, change, plainData);
		lines = ChangedKeyLines(plain, option, expected);
		Append(&lines, UntouchedKeyLines(plain, option, expected));
	}
	outcomes->push_back({'e', change.what, lines});
}

// Two steps that must fail: an xkbcomp that refuses everything (where the
// display step uses it), and an option file that cannot be replaced (the
// last step, after the display took the change).
void
CorpusCheck::CheckRefusals(
	const std::string& plainText, std::vector<Outcome>* outcomes)
{
	KeymapData plain = {};
	ParseText(plainText, &plain);
	std::string text = TextOf(kChanges[0].Applied(plain));
	if (Load(text, outcomes, "with an xkbcomp that fails",
			{"PATH=" + fFailingBin + ":" + getenv("PATH")})
			.empty())
		Load(plainText, outcomes, "the earlier dump");
	// The option's types folder a file: no file of the option can go there.
	std::string types = fConfigHome + "/xkb/types";
	rename(types.c_str(), (types + ".aside").c_str());
	std::ofstream(types) << "";
	if (Load(text, outcomes, "with an option file that cannot be replaced")
			.empty())
		outcomes->push_back({'g', "with an option file that cannot be replaced",
			{"-l: loaded"}});
	unlink(types.c_str());
	rename((types + ".aside").c_str(), types.c_str());
}
