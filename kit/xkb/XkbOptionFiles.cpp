#include "XkbOptionFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <FileReplacing.h>
#include <KeymapStore.h>
#include <ReadLimited.h>

#include "DesktopLayout.h"
#include "XkbOverlayWriter.h"
#include "XkbRuleNames.h"

namespace BPrivate {

namespace {

const char kMarker[] =
	"// Written by Zorvel's keymap command: the XKB option zorvel:changes.";
const char kXmlMarker[] = "<!-- Written by Zorvel's keymap command: the XKB "
						  "option zorvel:changes. -->";
const char* const kFolders[] = {"rules", "symbols", "types"};
// Beside the option's files: the boot they were last written in without
// waiting for the disk.
const char kUnsyncedMark[] = ".zorvel-unsynced";
const char kBootIdPath[] = "/proc/sys/kernel/random/boot_id";

// The option, naming the symbols and types files `name`.
BString
OptionRules(const BString& name)
{
	return BString("! option = symbols\n  zorvel:changes = +")
		<< name << "(changes)\n\n! option = types\n  zorvel:changes = +" << name
		<< "(changes)\n";
}

// The option in the registry that settings panels list, after the XML
// declaration, the document type and kXmlMarker.
const char kRegistryHead[] =
	"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
	"<!DOCTYPE xkbConfigRegistry SYSTEM \"xkb.dtd\">\n";
const char kRegistry[] =
	"<xkbConfigRegistry version=\"1.1\">\n"
	"  <layoutList/>\n"
	"  <optionList>\n"
	"    <group allowMultipleSelection=\"true\">\n"
	"      <configItem>\n"
	"        <name>zorvel</name>\n"
	"        <description>Zorvel</description>\n"
	"      </configItem>\n"
	"      <option>\n"
	"        <configItem>\n"
	"          <name>zorvel:changes</name>\n"
	"          <description>The keys changed with Zorvel</description>\n"
	"        </configItem>\n"
	"      </option>\n"
	"    </group>\n"
	"  </optionList>\n"
	"</xkbConfigRegistry>\n";

// The rules names the option is compiled with: the base's own, else the
// default layout's (the built-in base is a US layout).
XkbRuleNames
NamesOfBase(const KeyboardBase& base)
{
	XkbRuleNames names;
	if (!XkbRuleNames::FromBaseName(base.name, &names))
		names = XkbRuleNames{"evdev", "pc105", "us", "", ""};
	return names;
}

BString
EvdevRules(const BString& xkbFolder)
{
	// %S is libxkbcommon's name for the system's rules folder. The second include takes the folder
	// as an argument because Check() must reach the staged rules/zorvel and Prepare() the
	// installed one.
	return BString(kMarker)
		<< "\n! include %S/evdev\n! include " << xkbFolder << "/rules/zorvel\n";
}

BString
Registry()
{
	// An XML declaration is only valid at the very start of a document, so the marker follows the
	// head here instead of opening the file.
	return BString(kRegistryHead) << kXmlMarker << "\n" << kRegistry;
}

// A file of ours in the user's folder, read without following a link and
// without blocking into *text; empty when it is not there or not a regular
// file. 0, or the errno of a regular file that could not be read whole (a
// change must not take part of it for what to put back).
[[nodiscard]] int
ReadOwnFile(const BString& path, BString* text)
{
	*text = "";
	int fd =
		open(path.String(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
	struct stat info;
	int result = 0;
	if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
		result = ReadLimited(fd, 1024 * 1024, text);
	if (fd >= 0)
		close(fd);
	return result;
}

// The file's text, or nothing where it cannot be read whole.
BString
ReadOwnFile(const BString& path)
{
	BString text;
	return ReadOwnFile(path, &text) == 0 ? text : BString();
}

bool
Exists(const BString& path)
{
	struct stat info;
	// lstat() looks at the link itself, so even a dangling link counts as present. With
	// ReadOwnFile() giving no text for a link, IsOurs() then leaves a linked file to the user.
	return lstat(path.String(), &info) == 0;
}

// The entries of `folder` whose names start with `prefix`, each with what
// lstat says of it.
template <typename Visit>
void
ForEachEntry(const BString& folder, const char* prefix, Visit visit)
{
	DIR* entries = opendir(folder.String());
	if (entries == nullptr)
		return;
	while (dirent* entry = readdir(entries)) {
		struct stat info;
		if (strncmp(entry->d_name, prefix, strlen(prefix)) == 0
			&& fstatat(
				   dirfd(entries), entry->d_name, &info, AT_SYMLINK_NOFOLLOW)
				== 0
			&& info.st_uid == geteuid())
			visit(BString(entry->d_name), info);
	}
	closedir(entries);
}

// True the first time only: a mark in the config folder remembers it.
bool
TellOnce()
{
	BString folder = ConfigHome() << "/zorvel";
	// O_EXCL lets only the call that creates the mark succeed. When the folder or the mark cannot
	// be made, the answer is false as well and the message is not shown.
	int fd = MakeFolders(folder) == 0
		? open((folder + "/wayland-told").String(),
			O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600)
		: -1;
	if (fd >= 0)
		close(fd);
	return fd >= 0;
}

// "boot <id>" of the running system, empty where it cannot be read.
BString
ThisBoot()
{
	BString id;
	int fd = open(kBootIdPath, O_RDONLY | O_CLOEXEC);
	int result = fd >= 0 ? ReadLimited(fd, 64, &id) : errno;
	if (fd >= 0)
		close(fd);
	if (result != 0 || id.Length() == 0)
		return BString();
	return BString("boot ") << id;
}

} // namespace

XkbOptionFiles::XkbOptionFiles() :
	XkbOptionFiles(ConfigHome() << "/xkb")
{
}

XkbOptionFiles::XkbOptionFiles(const BString& folder) :
	fFolder(folder)
{
}

// A file there that holds anything but what we write is the user's, even
// with our marker in it.
bool
XkbOptionFiles::IsOurs(const char* relativePath, const BString& ourText) const
{
	BString path = fFolder + "/" + relativePath;
	return !Exists(path) || ReadOwnFile(path) == ourText;
}

// The changed keys against the layout the base names (the default layout
// where the base has no names).
status_t
XkbOptionFiles::Compose(const KeyboardBase& base, const KeymapData& result,
	BString* symbols, BString* types, BString* error) const
{
	DesktopLayout layout;
	if (layout.Compile(NamesOfBase(base), error) != B_OK)
		return B_ERROR;
	XkbOverlayWriter writer(layout.Keymap(), base, result);
	*symbols = BString(kMarker)
		<< "\ndefault partial xkb_symbols \"changes\" {\n";
	*types = BString(kMarker) << "\ndefault partial xkb_types \"changes\" {\n";
	if (writer.HasChangedKeys()) {
		writer.AppendKeys(*symbols);
		writer.AppendWidenedTypes(*types);
	}
	*symbols << "};\n";
	*types << "};\n";
	return B_OK;
}

status_t
XkbOptionFiles::Prepare(const KeyboardBase& base, const KeymapData& result,
	XkbOptionChange* change, BString* error) const
{
	*change = XkbOptionChange{};
	BString symbols, types;
	if (Compose(base, result, &symbols, &types, error) != B_OK)
		return B_ERROR;
	auto add = [change](const BString& path, const BString& text) {
		change->files[change->count].path = path;
		change->files[change->count++].text = text;
	};
	// What rules/zorvel names is written first, rules/zorvel itself (the
	// switch) next, and the files that make the option known last.
	BString both = symbols + types;
	change->name = BString("zorvel-") << StoreDigest(&both);
	add(BString("symbols/") << change->name, symbols);
	add(BString("types/") << change->name, types);
	add("rules/zorvel", OptionRules(change->name));
	change->ownRules = IsOurs("rules/evdev", EvdevRules(fFolder));
	if (change->ownRules)
		add("rules/evdev", EvdevRules(fFolder));
	if (IsOurs("rules/evdev.xml", Registry()))
		add("rules/evdev.xml", Registry());
	XkbOptionChange::File* files = change->files;
	for (int32 i = 0; i < change->count; i++) {
		BString path = fFolder + "/" + files[i].path;
		files[i].existed = Exists(path);
		if (int read = ReadOwnFile(path, &files[i].old); read != 0) {
			*error = BString("cannot read ") << path << ": " << strerror(read);
			return B_ERROR;
		}
		change->same = change->same && files[i].old == files[i].text;
	}
	return B_OK;
}

status_t
XkbOptionFiles::Install(
	const XkbOptionChange& change, BString* notice, BString* error) const
{
	*notice = "";
	if (change.same) {
		// Read back whole after a boot: on the disk.
		if (UnsyncedFromAnEarlierBoot())
			unlink((fFolder + "/" + kUnsyncedMark).String());
		Sweep(change.name);
		return B_OK;
	}
	int result = 0;
	for (const char* sub : kFolders) {
		if (result == 0)
			result = MakeFolders(fFolder + "/" + sub);
	}
	const bool synced = result == 0 && !NoteUnsynced();
	int32 done = 0;
	for (; done < change.count && result == 0; done++) {
		const XkbOptionChange::File& file = change.files[done];
		if (file.old != file.text)
			result = Write(fFolder + "/" + file.path, file.text, synced);
	}
	if (result != 0) {
		*error = BString("cannot write ")
			<< fFolder << ": " << strerror(result);
		if (int undone = UndoFirst(change, done - 1, synced); undone != 0)
			*error << "; cannot put its files back: " << strerror(undone);
		return B_ERROR;
	}
	Sweep(change.name);
	*notice = Notice(change);
	return B_OK;
}

bool
XkbOptionFiles::UnsyncedFromAnEarlierBoot() const
{
	BString mark = ReadOwnFile(fFolder + "/" + kUnsyncedMark);
	BString boot = ThisBoot();
	return mark.Length() > 0 && boot.Length() > 0 && mark != boot;
}

// The files are made again from the store after a crash rather than synced
// one by one: the mark that says so names this boot, on the disk, before
// the first of them is written. False where the boot cannot be named or
// the mark not written: then each file is synced.
bool
XkbOptionFiles::NoteUnsynced() const
{
	BString boot = ThisBoot();
	BString path = fFolder + "/" + kUnsyncedMark;
	return boot.Length() > 0
		&& (ReadOwnFile(path) == boot || ReplaceFile(path, boot) == 0);
}

int
XkbOptionFiles::Write(
	const BString& path, const BString& text, bool synced) const
{
	return synced ? ReplaceFile(path, text) : ReplaceFileUnsynced(path, text);
}

// Symbols and types of ours (our marker first) that rules/zorvel no longer
// names, those of the one-file layout ("zorvel") among them; and what
// killed loads left: temporaries over a minute old.
void
XkbOptionFiles::Sweep(const BString& name) const
{
	for (const char* sub : {"symbols", "types"}) {
		BString folder = fFolder + "/" + sub;
		ForEachEntry(folder, "zorvel",
			[&](const BString& entry, const struct stat& info) {
				BString path = folder + "/" + entry;
				if (S_ISREG(info.st_mode) && entry != name
					&& (entry == "zorvel"
						|| strncmp(entry.String(), "zorvel-", 7) == 0)
					&& strncmp(
						   ReadOwnFile(path).String(), kMarker, strlen(kMarker))
						== 0)
					unlink(path.String());
			});
		RemoveStaleFiles(folder, ".zorvel");
	}
	RemoveStaleFiles(fFolder + "/rules", ".zorvel.");
	RemoveStaleFiles(fFolder + "/rules", ".evdev.");
	RemoveStaleTemporaries(fFolder + "/" + kUnsyncedMark);
}

// The first `count` files back as they were: their old text, or none. Each
// is tried; 0, or the errno of the first that could not be put back.
int
XkbOptionFiles::UndoFirst(
	const XkbOptionChange& change, int32 count, bool synced) const
{
	int first = 0;
	for (int32 i = 0; i < count; i++) {
		const XkbOptionChange::File& file = change.files[i];
		BString path = fFolder + "/" + file.path;
		if (file.old == file.text)
			continue;
		int result = file.existed ? Write(path, file.old, synced)
			: unlink(path.String()) == 0 || errno == ENOENT ? 0
															: errno;
		if (first == 0)
			first = result;
	}
	return first;
}

BString
XkbOptionFiles::Notice(const XkbOptionChange& change) const
{
	BString include = BString("! include ") << fFolder << "/rules/zorvel";
	if (!change.ownRules
		&& strstr(
			   ReadOwnFile(fFolder + "/rules/evdev").String(), include.String())
			== nullptr) {
		return BString("keymap: ")
			<< fFolder
			<< "/rules/evdev is not ours;"
			   " for the XKB option zorvel:changes add this line to it: "
			<< include;
	}
	if (getenv("WAYLAND_DISPLAY") != nullptr && TellOnce())
		return "keymap: programs of the Wayland session follow the changes"
			   " once the XKB option zorvel:changes is enabled (see "
			   "keymap(1))";
	return BString();
}

} // namespace BPrivate
