#include "FontFileCache.h"

#include <FileReplacing.h>
#include <ReadLimited.h>

#include <fontconfig/fontconfig.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

namespace BPrivate {

namespace {

const char kHeader[] = "zorvel font files 1\n";
const size_t kMaxFileSize = 256 << 10;

// What fontconfig reads from the environment to find its configuration,
// the user's fonts and the language its choices prefer.
const char* const kEnvironment[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH",
	"FONTCONFIG_SYSROOT", "FC_LANG", "LC_ALL", "LC_CTYPE", "LANG", "HOME",
	"XDG_CONFIG_HOME", "XDG_DATA_HOME"};

// The folder of a file's path.
BString
FolderOf(const BString& path)
{
	const char* slash = strrchr(path.String(), '/');
	return BString(path.String(),
		slash != nullptr ? std::max<int32>(1, slash - path.String()) : 0);
}

// One path as it is now: "path <inode, size and times> <path>", or "path -
// <path>" when there is nothing there.
std::string
PathLine(const std::string& path)
{
	struct stat info;
	char state[160] = "-";
	if (stat(path.c_str(), &info) == 0) {
		snprintf(state, sizeof(state), "%llx:%llx:%llx:%lld.%09ld:%lld.%09ld",
			(unsigned long long)info.st_dev, (unsigned long long)info.st_ino,
			(unsigned long long)info.st_size, (long long)info.st_mtim.tv_sec,
			info.st_mtim.tv_nsec, (long long)info.st_ctim.tv_sec,
			info.st_ctim.tv_nsec);
	}
	return std::string("path ") + state + " " + path + "\n";
}

// The version and the environment fontconfig reads, as they are now.
std::string
CurrentHead()
{
	std::string head = "fontconfig " + std::to_string(FcGetVersion()) + "\n";
	for (const char* name : kEnvironment) {
		const char* value = getenv(name);
		head += std::string("env ") + name
			+ (value != nullptr ? std::string("=") + value : "") + "\n";
	}
	return head;
}

void
AddAll(FcStrList* list, std::set<std::string>& paths, bool withFolders)
{
	if (list == nullptr)
		return;
	while (FcChar8* entry = FcStrListNext(list)) {
		const std::string path((const char*)entry);
		paths.insert(path);
		if (withFolders && path.rfind('/') != std::string::npos)
			paths.insert(path.substr(0, std::max<size_t>(1, path.rfind('/'))));
	}
	FcStrListDone(list);
}

// What fontconfig read for its choices, as it is now: its configuration
// files and their folders, its font folders, and where a user's own
// configuration would be (fontconfig reads it only when it is there).
std::string
CurrentSetting()
{
	std::set<std::string> paths;
	AddAll(FcConfigGetConfigFiles(nullptr), paths, true);
	AddAll(FcConfigGetConfigDirs(nullptr), paths, false);
	AddAll(FcConfigGetFontDirs(nullptr), paths, false);
	const std::string config =
		std::string(ConfigHome().String()) + "/fontconfig";
	for (const std::string& path :
		{config, config + "/fonts.conf", config + "/conf.d"})
		paths.insert(path);
	if (const char* home = getenv("HOME")) {
		paths.insert(std::string(home) + "/.fonts.conf");
		paths.insert(std::string(home) + "/.fonts.conf.d");
	}
	std::string setting = CurrentHead();
	for (const std::string& path : paths)
		setting += PathLine(path);
	return setting;
}

// Whether the setting a file records is the one in force now: the same
// head, and each path it names as it was.
bool
StillHolds(const std::string& setting)
{
	const std::string head = CurrentHead();
	if (setting.compare(0, head.size(), head) != 0)
		return false;
	std::istringstream lines(setting.substr(head.size()));
	for (std::string line; std::getline(lines, line);) {
		const size_t state = line.find(' ');
		const size_t path = line.find(' ', state + 1);
		if (line.compare(0, state, "path") != 0 || path == std::string::npos
			|| PathLine(line.substr(path + 1)) != line + "\n")
			return false;
	}
	return true;
}

// The file's text, when it is a regular file of this user's.
bool
ReadCacheFile(const BString& path, BString* text)
{
	const int fd =
		open(path.String(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0)
		return false;
	struct stat info;
	const bool read = fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
		&& info.st_uid == geteuid() && ReadLimited(fd, kMaxFileSize, text) == 0;
	close(fd);
	return read;
}

} // namespace

FontFileCache::FontFileCache(const BString& path) :
	fPath(path)
{
}

// Never destroyed: faces are opened while the process exits.
FontFileCache&
FontFileCache::Default()
{
	static FontFileCache* cache =
		new FontFileCache(CacheHome() << "/zorvel/fonts");
	return *cache;
}

bool
FontFileCache::Find(int32 kind, Choice* choice)
{
	std::lock_guard<std::mutex> lock(fLock);
	ReadLocked();
	auto found = fChoices.find(kind);
	if (found == fChoices.end())
		return false;
	*choice = found->second;
	return true;
}

// "face <kind> <index> <file>" lines after the header, then the setting;
// nothing is taken from a file whose setting no longer holds.
void
FontFileCache::ReadLocked()
{
	if (fRead)
		return;
	fRead = true;
	BString text;
	if (!ReadCacheFile(fPath, &text))
		return;
	std::istringstream lines(std::string(text.String(), text.Length()));
	std::string line;
	if (!std::getline(lines, line) || line + "\n" != kHeader)
		return;
	std::map<int32, Choice> choices;
	while (std::getline(lines, line) && line.rfind("face ", 0) == 0) {
		int kind = 0;
		int index = 0;
		int used = 0;
		if (sscanf(line.c_str(), "face %d %d %n", &kind, &index, &used) != 2
			|| used == 0)
			return;
		choices[kind] = Choice{line.substr(used), index};
	}
	std::string setting = line + "\n";
	while (std::getline(lines, line))
		setting += line + "\n";
	if (!StillHolds(setting))
		return;
	fSetting = setting;
	fChoices = choices;
}

void
FontFileCache::Remember(int32 kind, const Choice& choice)
{
	std::lock_guard<std::mutex> lock(fLock);
	ReadLocked();
	const std::string setting = CurrentSetting();
	if (setting != fSetting) {
		fChoices.clear();
		fSetting = setting;
	}
	fChoices[kind] = choice;
	WriteLocked();
}

// Root leaves another user's folders as they are; a cache that cannot be
// written only makes the next start slower.
void
FontFileCache::WriteLocked() const
{
	BString text(kHeader);
	for (const auto& [kind, kept] : fChoices) {
		// A name that would break its line is not kept.
		if (kept.file.find('\n') != std::string::npos)
			return;
		text << "face " << kind << ' ' << kept.index << ' ' << kept.file.c_str()
			 << '\n';
	}
	text << fSetting.c_str();
	const BString folder = FolderOf(fPath);
	int descriptor = -1;
	if (ForeignOwnerForRoot(folder) >= 0 || MakeFolders(folder) != 0)
		return;
	RemoveStaleTemporaries(fPath);
	if (ReplaceFileKeepingOpen(fPath, text, &descriptor) == 0)
		close(descriptor);
}

} // namespace BPrivate
