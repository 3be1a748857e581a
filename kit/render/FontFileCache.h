// The font file that fontconfig chose for each of the layer's faces, kept
// between starts in $XDG_CACHE_HOME/zorvel/fonts, so that a start draws its
// first frame without setting fontconfig up (reading its configuration
// takes milliseconds). A choice is taken only while nothing that fontconfig
// read to make it has changed: its version, the environment it reads, and
// every configuration file and font folder it read (with their folders, and
// the places a user's own configuration and fonts would be), each by its
// inode, size and time of change. The file is this user's own, opened
// without following a link and never blocking, and replaced whole.
#ifndef _FONT_FILE_CACHE_H
#define _FONT_FILE_CACHE_H

#include <String.h>

#include <map>
#include <mutex>
#include <string>

namespace BPrivate {

class FontFileCache {
public:
	struct Choice {
		std::string file;
		int index = 0;
	};

	// The cache in the file at `path`, read at its first use.
	explicit FontFileCache(const BString& path);
	// The user's: $XDG_CACHE_HOME/zorvel/fonts.
	static FontFileCache& Default();

	// The choice kept for face `kind`, when it still holds.
	bool Find(int32 kind, Choice* choice);
	// Keeps fontconfig's choice for face `kind`; fontconfig is set up by
	// then. The choices kept under another configuration are dropped.
	void Remember(int32 kind, const Choice& choice);

private:
	void ReadLocked();
	void WriteLocked() const;

	const BString fPath;
	std::mutex fLock;
	bool fRead = false;
	// What the choices were made under, as the file records it.
	std::string fSetting;
	std::map<int32, Choice> fChoices;
};

} // namespace BPrivate

#endif
