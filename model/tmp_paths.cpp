#include "model/tmp_paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <FileReplacing.h>

namespace {

std::mutex sLock;
std::map<std::string, BString> sChosen;

// Nothing there, or a file or link of ours that a rename or unlink may
// replace.
bool
MayUse(const BString& path)
{
	struct stat info;
	if (lstat(path.String(), &info) != 0)
		return errno == ENOENT;
	return info.st_uid == geteuid()
		&& (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode));
}

// A folder that is ours alone, made when it is missing; never a link.
bool
IsPrivateFolder(const BString& folder)
{
	if (mkdir(folder.String(), 0700) != 0 && errno != EEXIST)
		return false;
	struct stat info;
	return lstat(folder.String(), &info) == 0 && S_ISDIR(info.st_mode)
		&& info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

BString
PrivateFolder()
{
	// Root (sudo keeping the user's environment) makes nothing in the
	// user's runtime folder.
	const char* runtime = getenv("XDG_RUNTIME_DIR");
	if (runtime != nullptr && runtime[0] == '/'
		&& BPrivate::ForeignOwnerForRoot(runtime) < 0) {
		BString folder = BString(runtime) << "/zorvel";
		if (IsPrivateFolder(folder))
			return folder;
	}
	BString folder = BString("/tmp/zorvel-") << int32(geteuid());
	if (IsPrivateFolder(folder))
		return folder;
	// Somebody else made that name: a fresh folder no one can guess.
	std::string pattern = std::string(folder.String()) + "-XXXXXX";
	return mkdtemp(pattern.data()) != nullptr ? BString(pattern.c_str())
											  : BString();
}

BString
Choose(const char* name)
{
	BString fixed = BString("/tmp/") << name;
	if (MayUse(fixed))
		return fixed;
	BString folder = PrivateFolder();
	if (folder.Length() == 0)
		return fixed;
	BString path = folder << "/" << name;
	fprintf(stderr,
		"%s: %s is held by another user or is not a file; using %s\n",
		program_invocation_short_name, fixed.String(), path.String());
	return path;
}

} // namespace

BString
TmpPath(const char* name)
{
	std::lock_guard<std::mutex> lock(sLock);
	auto found = sChosen.find(name);
	if (found == sChosen.end())
		found = sChosen.emplace(name, Choose(name)).first;
	return found->second;
}

void
ForgetTmpPathsForTesting()
{
	std::lock_guard<std::mutex> lock(sLock);
	sChosen.clear();
}
