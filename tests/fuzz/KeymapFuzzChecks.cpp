/*
 * Turns arbitrary bytes into a verdict: an empty string when the keymap code behaved, else a
 * sentence on the first rule that broke. One entry point takes the bytes through parse, write,
 * parse and write again, comparing data and text on the way. The other puts them in the store
 * file, then holds what CurrentSystemKeymap and get_key_map return against its own parse of the
 * same bytes. XDG_CONFIG_HOME must be set before that second check, and the file must be written
 * before the system keymap is read.
 */
#include "KeymapFuzzChecks.h"

#include <DefaultKeymap.h>
#include <KeyMapBuilder.h>
#include <KeyboardDefs.h>
#include <KeymapParser.h>
#include <KeymapWriter.h>
#include <SystemKeymap.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "model/keymap.h"

using namespace BPrivate;

namespace fuzz {

namespace {

// The checks read data only when ok is true and error only when it is false.
struct Parsed {
	bool ok;
	KeymapData data;
	BString error;
};

Parsed
Parse(const char* text, size_t length)
{
	Parsed parsed;
	parsed.ok =
		ParseKeymapSource(text, length, &parsed.data, &parsed.error) == B_OK;
	return parsed;
}

Parsed
Parse(const BString& text)
{
	return Parse(text.String(), text.Length());
}

std::string
Quote(const BString& text)
{
	// Appends a C string, so a zero byte inside the text ends the quote early.
	return std::string("\"") + text.String() + "\"";
}

// A rejection names the line it stopped on, in one line.
std::string
CheckRejection(const BString& error)
{
	// Built with the length, so a newline after a zero byte is still found.
	const std::string text(error.String(), error.Length());
	if (text != "no input" && text.rfind("line ", 0) != 0)
		return "rejection without a line number: " + Quote(error);
	if (text.find('\n') != std::string::npos)
		return "rejection over more than one line: " + Quote(error);
	return std::string();
}

const SystemKeymap&
BuiltInDefault()
{
	// Parsed once, on first use, and shared by later inputs. Without it a damaged store has
	// nothing to be compared with, hence the abort.
	static const SystemKeymap keymap = [] {
		SystemKeymap built;
		built.source.SetTo(kDefaultKeymapSource, kDefaultKeymapSourceSize);
		BString error;
		if (ParseKeymapSource(built.source.String(), built.source.Length(),
				&built.data, &error)
			!= B_OK) {
			fprintf(stderr, "the built-in keymap: %s\n", error.String());
			abort();
		}
		return built;
	}();
	return keymap;
}

std::string
WriteStore(const uint8_t* bytes, size_t size)
{
	const char* home = getenv("XDG_CONFIG_HOME");
	if (home == nullptr || home[0] != '/')
		return "XDG_CONFIG_HOME must name a private folder";
	const std::string folder = std::string(home) + "/zorvel";
	// The result is ignored because the folder usually exists from an earlier input; if it could
	// not be made, the open below fails.
	mkdir(folder.c_str(), 0700);
	const std::string path = folder + "/system.keymap";
	// Truncation matters between inputs: 10 bytes written after 100 must leave a file of 10.
	const int fd =
		open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
	if (fd < 0)
		return "cannot write " + path;
	const bool written = write(fd, bytes, size) == ssize_t(size);
	close(fd);
	return written ? std::string() : "cannot write " + path;
}

// Every offset of the record leads to a count of 0-3 and that many bytes,
// all inside the character buffer, and they are the keymap's entries.
std::string
CheckRecord(const key_map* map, const char* chars, const KeymapData& data)
{
	if (map == nullptr || chars == nullptr)
		return "get_key_map handed back no record";
	// Needs chars to be the start of a malloc block; the bound is what the allocator reports for
	// it.
	const size_t bufferSize = malloc_usable_size(const_cast<char*>(chars));
	if (map->version != data.version || map->lock_settings != data.lockSettings)
		return "record's version or lock settings differ from the keymap";
	for (int32 role = 1; role <= kKeymapModifierCount; role++) {
		if (KeyMapModifierKey(map, role) != data.modifierKeys[role - 1])
			return "record's modifier key differs from the keymap";
	}
	for (int32 table = 1; table <= kKeymapTableCount; table++) {
		const int32* offsets = KeyMapTable(map, table);
		for (int32 key = 0; key < kKeymapKeyCount; key++) {
			const int32 offset = offsets[key];
			// Tested for a negative value before the cast to size_t, and before the count is read
			// through it.
			if (offset < 0 || size_t(offset) >= bufferSize)
				return "record offset outside the character buffer";
			// An entry is a count byte, then its bytes: C3 A9 at offset 10 is stored as 02 C3 A9
			// and needs a buffer of at least 13. As uint8, a stray FF reads as 255 and fails the
			// limit.
			const uint8 count = chars[offset];
			if (count > kKeymapEntryMaxBytes
				|| size_t(offset) + 1 + count > bufferSize)
				return "record entry runs past the character buffer";
			const KeymapEntry& entry = data.tables[table - 1][key];
			if (count != entry.length
				|| memcmp(chars + offset + 1, entry.bytes, count) != 0)
				return "record entry differs from the keymap";
		}
	}
	return std::string();
}

// What the program writes from the record must be what the keymap command
// accepts, or a change could never be loaded.
std::string
CheckSnapshotWrites(const key_map* map, const char* chars)
{
	const Parsed parsed = Parse(BKeymap(*map, chars).SourceText());
	return parsed.ok ? std::string()
					 : "the program's writer wrote text the parser rejects: "
			+ Quote(parsed.error);
}

} // namespace

std::string
CheckKeymapSource(const uint8_t* bytes, size_t size)
{
	const Parsed first = Parse(reinterpret_cast<const char*>(bytes), size);
	if (!first.ok)
		return CheckRejection(first.error);
	const BString written = WriteKeymapSource(first.data);
	const Parsed second = Parse(written);
	if (!second.ok)
		return "WriteKeymapSource wrote text the parser rejects: "
			+ Quote(second.error);
	if (!(second.data == first.data))
		return "written and read back, the keymap changed";
	// Compared with the first written text, not the input, whose layout may differ from the
	// writer's.
	if (WriteKeymapSource(second.data) != written)
		return "writing the read-back keymap gave other text";
	return std::string();
}

std::string
CheckStoreBytes(const uint8_t* bytes, size_t size)
{
	std::string failure = WriteStore(bytes, size);
	if (!failure.empty())
		return failure;
	const Parsed stored = Parse(reinterpret_cast<const char*>(bytes), size);
	const SystemKeymap current = CurrentSystemKeymap();
	// The source must match byte for byte, not just parse to equal data.
	if (stored.ok
		&& (!(current.data == stored.data)
			|| current.source
				!= BString(reinterpret_cast<const char*>(bytes), size)))
		return "a store that parses was not handed back as it is";
	if (!stored.ok
		&& (!(current.data == BuiltInDefault().data)
			|| current.source != BuiltInDefault().source))
		return "a damaged store did not give the built-in default";

	key_map* map = nullptr;
	char* chars = nullptr;
	get_key_map(&map, &chars);
	failure = CheckRecord(map, chars, current.data);
	// Skipped after a bad record, since the snapshot is built by following the same offsets.
	if (failure.empty())
		failure = CheckSnapshotWrites(map, chars);
	// Reached on failure too, so a failed check does not leak the two blocks; free accepts null.
	free(chars);
	free(map);
	return failure;
}

} // namespace fuzz
