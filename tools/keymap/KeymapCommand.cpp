#include "KeymapCommand.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <iterator>
#include <memory>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include <DesktopLayout.h>
#include <DisplayKeyboard.h>
#include <EscapedText.h>
#include <KeymapChanges.h>
#include <KeymapParser.h>
#include <KeymapStore.h>
#include <KeymapWriter.h>
#include <ReadLimited.h>
#include <SystemKeymap.h>
#include <TestHook.h>
#include <ZorvelVersion.h>

#include "KeymapTransaction.h"
#include "KeymapWatcher.h"

using namespace BPrivate;

namespace {

const char kShortUsage[] =
	"usage: keymap -d | -l [FILE] | --apply | --import | --watch | -h\n"
	"       keymap --version\n";
const char kHelp[] =
	"  -d          print the current system keymap as keymap source text,\n"
	"              naming the base it was made against in a comment line\n"
	"  -l [FILE]   check the keymap source text of FILE (standard input\n"
	"              without one, or for -), then make its changes, on top of\n"
	"              the desktop's layout, the system keymap and the X\n"
	"              display's keyboard\n"
	"  --apply     bring the X display up to date with the system keymap,\n"
	"              moving the changes onto the desktop's current layout\n"
	"  --import    drop every change: the desktop's layout becomes the\n"
	"              system keymap and the X display's keyboard again (with no\n"
	"              display, the layout the store was made against)\n"
	"  --watch     keep the changes on the X display: apply them again\n"
	"              whenever a keyboard is plugged in, the keymap is reset or\n"
	"              the desktop switches layout; runs until SIGTERM\n"
	"  -h, --help  print this help\n"
	"  --version   print the version\n"
	"The system keymap is kept in $XDG_CONFIG_HOME/zorvel/system.keymap\n"
	"(~/.config/zorvel/system.keymap when XDG_CONFIG_HOME is unset); the X\n"
	"display is the one DISPLAY names (with DISPLAY unset there is none).\n"
	"Exit status: 0 done (also with no display); 1 nothing changed: bad\n"
	"input, an unwritable or unreadable store, a store changed since the\n"
	"program read it, the XKB option's files;\n"
	"2 nothing changed: the display step failed; 3 bad usage.\n"
	"See keymap(1).\n";

enum Option {
	kDump,
	kLoad,
	kApply,
	kImport,
	kWatch,
	kHelpOption,
	kVersionOption
};

struct OptionName {
	const char* name;
	Option option;
};

const OptionName kOptions[] = {{"-d", kDump}, {"-l", kLoad},
	{"--apply", kApply}, {"--import", kImport}, {"--watch", kWatch},
	{"-h", kHelpOption}, {"--help", kHelpOption},
	{"--version", kVersionOption}};

// Messages may quote the input: its control bytes are shown escaped.
int
Fail(const char* message, const char* detail = nullptr)
{
	BString line(message);
	if (detail != nullptr)
		line << ": " << detail;
	fprintf(stderr, "keymap: %s\n", EscapedText(line).String());
	return kExitFailed;
}

// A program that made its keymap on a snapshot of the store names the
// store it read (`expected`, or null when it named none): a load made
// since then must not be undone by this one.
bool
StoreIsAsRead(const KeymapTransaction& transaction, const BString* expected)
{
	if (expected == nullptr || transaction.StoreDigest() == *expected)
		return true;
	fprintf(stderr,
		"keymap: nothing changed: %s was changed by another load since it"
		" was read; try again\n",
		transaction.StorePath().String());
	return false;
}

int
InputWaitMs()
{
	const char* wait = TEST_HOOK("ZORVEL_KEYMAP_TEST_INPUT_WAIT_MS");
	return wait != nullptr ? atoi(wait) : kStoreDigestInputWaitMs;
}

// A command started ahead of its input waits for it, but not for ever.
bool
InputArrives(int fd)
{
	struct pollfd ready = {fd, POLLIN, 0};
	int result;
	do
		result = poll(&ready, 1, InputWaitMs());
	while (result < 0 && errno == EINTR);
	return result > 0;
}

// The digest that leads the input of a command started ahead of it, taken
// off the input; false when there is no whole first line.
bool
TakeDigestLine(BString* input, BString* digest)
{
	const char* text = input->String();
	const char* end = strchr(text, '\n');
	if (end == nullptr || end == text)
		return false;
	digest->SetTo(text, end - text);
	*input = BString(end + 1, input->Length() - (end + 1 - text));
	return true;
}

// How long -d waits for the display's rules names.
const int kDisplayCheckMs = 2000;

// A store made on another layout than the display has now (the desktop
// switched with no watcher running). The display is asked on a thread of
// its own, so that one that gives no answer holds -d no longer than
// kDisplayCheckMs: the store is printed as recorded then.
bool
BaseHasMoved()
{
	DisplayKeyboard keyboard;
	StoredKeymap stored;
	BString error;
	if (!keyboard.HasDisplay() || KeymapStore().Read(&stored, &error) != B_OK
		|| !stored.hasBase)
		return false;
	auto answer = std::make_shared<std::promise<bool>>();
	std::future<bool> moved = answer->get_future();
	std::thread([answer, name = keyboard.Name(), base = stored.base] {
		answer->set_value(DesktopLayout::HasMovedFrom(name, base));
	}).detach();
	if (moved.wait_for(std::chrono::milliseconds(kDisplayCheckMs))
		== std::future_status::ready)
		return moved.get();
	fprintf(stderr,
		"keymap: warning: display %s gave no answer within %d s; the"
		" keymap is printed as it was recorded\n",
		EscapedText(keyboard.Name()).String(), kDisplayCheckMs / 1000);
	return false;
}

} // namespace

int
KeymapCommand::Run(int argc, char** argv)
{
	if (argc < 2)
		return BadUsage("no option given");
	const auto found = std::find_if(
		std::begin(kOptions), std::end(kOptions), [&](const OptionName& known) {
			return strcmp(argv[1], known.name) == 0;
		});
	if (found == std::end(kOptions))
		return BadUsage("unknown option", argv[1]);
	// -l alone takes an argument, its FILE.
	const int taken = found->option == kLoad ? 3 : 2;
	if (argc > taken)
		return BadUsage("unexpected argument", argv[taken]);
	switch (found->option) {
		case kDump:
			return Dump();
		case kLoad:
			return Load(argc == 3 ? argv[2] : "-");
		case kApply:
			return Apply();
		case kImport:
			return Import();
		case kWatch:
			return KeymapWatcher::Run();
		case kHelpOption:
			return Help();
		case kVersionOption:
			return Version();
	}
	return kExitUsage;
}

// The store as get_key_map reads it, after the line naming its base. Where
// the desktop has switched layout since the store was made, the store is
// first brought onto the new one, as --apply does, so that what is printed
// (the program's backup among it) is the keyboard the desktop has; a
// failure there is said in its own line and the store printed as it is.
int
KeymapCommand::Dump()
{
	if (BaseHasMoved())
		(void)Apply();
	BString text = SourceWithBaseLine(CurrentSystemKeymap());
	if (fwrite(text.String(), 1, text.Length(), stdout) != (size_t)text.Length()
		|| fflush(stdout) != 0)
		return Fail("cannot write standard output", strerror(errno));
	return kExitOk;
}

// Nothing is written unless the whole input is a valid keymap. Its changes
// are what it changes on the base it names (without a base line: the base
// the store was made against, which is what a snapshot of get_key_map
// shows), and they go on top of the desktop's current layout. Loaded
// against the current base, the store keeps the input bytes as they came.
int
KeymapCommand::Load(const char* file)
{
	bool standardInput = strcmp(file, "-") == 0;
	int fd = standardInput ? STDIN_FILENO : open(file, O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return Fail(
			(BString("cannot read ") << file).String(), strerror(errno));
	const char* named = getenv(kStoreDigestVariable);
	const bool digestInInput =
		named != nullptr && strcmp(named, kStoreDigestInInput) == 0;
	if (digestInInput && !InputArrives(fd))
		return Fail("nothing changed: no input came while it was waited for");
	BString input;
	int result = ReadLimited(fd, kKeymapSourceMaxBytes, &input);
	if (!standardInput)
		close(fd);
	if (result == EFBIG)
		return Fail("input over 1 MiB");
	if (result != 0) {
		BString what =
			standardInput ? BString("standard input") : BString(file);
		return Fail(
			(BString("cannot read ") << what).String(), strerror(result));
	}
	BString expected(named != nullptr ? named : "");
	if (digestInInput && !TakeDigestLine(&input, &expected))
		return Fail("nothing changed: the input names no store");
	KeymapData loaded;
	BString error;
	if (ParseKeymapSource(input.String(), input.Length(), &loaded, &error)
		!= B_OK)
		return Fail(error.String());
	// The store keeps the text without an editor's byte-order mark.
	if (input.Length() >= 3 && memcmp(input.String(), "\xef\xbb\xbf", 3) == 0)
		input = BString(input.String() + 3, input.Length() - 3);
	BString baseName, text;
	bool namesBase = SplitBaseLine(input, &baseName, &text);

	KeymapTransaction transaction;
	int status = transaction.Begin(true);
	if (status != kExitOk)
		return status;
	if (!StoreIsAsRead(transaction, named != nullptr ? &expected : nullptr))
		return kExitFailed;
	KeyboardBase base = transaction.RecordedBase();
	if (namesBase && !transaction.NamedBase(baseName, &base)) {
		fprintf(stderr,
			"keymap: warning: the base \"%s\" is not known here;"
			" its changes are taken against %s\n",
			EscapedText(baseName).String(), base.name.String());
	}
	const KeyboardBase& current = transaction.CurrentBase();
	KeymapData keymap =
		KeymapChanges::Between(loaded, base.data).On(current.data);
	if (!(base == current))
		text = WriteKeymapSource(keymap);
	return transaction.Commit(keymap, &text);
}

// The store's changes on the desktop's current layout, which the store
// records when it was made against another one (or against none: a store
// of the text alone was loaded against the current base).
int
KeymapCommand::Apply()
{
	KeymapTransaction transaction;
	int status = transaction.Begin(false);
	if (status != kExitOk || !transaction.HasDisplay())
		return status;
	const KeyboardBase& current = transaction.CurrentBase();
	if (transaction.StoreStatus() == B_ENTRY_NOT_FOUND)
		return transaction.Commit(current.data, nullptr);
	if (transaction.StoreStatus() != B_OK)
		return Fail(transaction.StoreError().String());
	KeymapData keymap;
	BString error;
	if (transaction.StoreOnCurrentBase(&keymap, &error) != B_OK)
		return Fail("the store holds no valid keymap", error.String());
	const StoredKeymap& stored = transaction.Stored();
	if (stored.hasBase && stored.base == current)
		return transaction.Commit(keymap, nullptr);
	BString text = stored.hasBase ? WriteKeymapSource(keymap) : stored.text;
	return transaction.Commit(keymap, &text);
}

// The desktop's layout becomes the system keymap, and the display the
// desktop's own keyboard again. With no display (a Wayland session) that
// is the base the store recorded, and the option is left with no change.
int
KeymapCommand::Import()
{
	KeymapTransaction transaction;
	int status = transaction.Begin(false);
	if (status != kExitOk)
		return status;
	const KeymapData& desktop = transaction.CurrentBase().data;
	BString text = WriteKeymapSource(desktop);
	return transaction.Commit(desktop, &text);
}

int
KeymapCommand::Help()
{
	fputs(kShortUsage, stdout);
	fputs(kHelp, stdout);
	return kExitOk;
}

int
KeymapCommand::Version()
{
	printf("keymap %s\n", ZORVEL_VERSION);
	return kExitOk;
}

int
KeymapCommand::BadUsage(const char* what, const char* argument)
{
	BString line(what);
	if (argument != nullptr)
		line << " '" << argument << "'";
	fprintf(stderr, "keymap: %s\n%s", EscapedText(line).String(), kShortUsage);
	return kExitUsage;
}
