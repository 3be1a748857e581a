#include "FreeTypeLibrary.h"

#include "PooledFreeType.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace BPrivate {

namespace {

struct MappedFile {
	const FT_Byte* data = nullptr;
	FT_Long size = 0;
};

std::mutex sOpenLock;

// Kept to the end of the process, as the faces opened in it are.
FT_Library
Library()
{
	static PooledFreeType* library = [] {
		auto* created = new PooledFreeType;
		if (created->Library() == nullptr) {
			fprintf(stderr, "cannot start FreeType\n");
			abort();
		}
		return created;
	}();
	return library->Library();
}

// The file's bytes, mapped at its first use and kept to the end of the
// process (faces read them as long as they live); null data when it cannot
// be read. Called under sOpenLock. The list is never destroyed: a glyph
// read-ahead worker may still open a face while the process exits.
MappedFile
MapLocked(const std::string& file)
{
	static auto& mapped = *new std::map<std::string, MappedFile>;
	auto found = mapped.find(file);
	if (found != mapped.end())
		return found->second;
	MappedFile map;
	const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
	struct stat info;
	if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
		&& info.st_size > 0) {
		void* data =
			mmap(nullptr, (size_t)info.st_size, PROT_READ, MAP_SHARED, fd, 0);
		if (data != MAP_FAILED) {
			map.data = (const FT_Byte*)data;
			map.size = (FT_Long)info.st_size;
		}
	}
	if (fd >= 0)
		close(fd);
	mapped.emplace(file, map);
	return map;
}

FT_Face
NewFace(FT_Library library, const MappedFile& map, int index)
{
	FT_Face face = nullptr;
	if (map.data == nullptr
		|| FT_New_Memory_Face(library, map.data, map.size, index, &face) != 0)
		return nullptr;
	return face;
}

} // namespace

FT_Face
OpenFace(const std::string& file, int index)
{
	std::lock_guard<std::mutex> lock(sOpenLock);
	return NewFace(Library(), MapLocked(file), index);
}

FT_Face
OpenFaceIn(FT_Library library, const std::string& file, int index)
{
	MappedFile map;
	{
		std::lock_guard<std::mutex> lock(sOpenLock);
		map = MapLocked(file);
	}
	return NewFace(library, map, index);
}

void
SetFaceSize(SizedFace& face, int32 size64)
{
	if (face.size64 == size64)
		return;
	// At 72 dpi a point is one pixel, so 768 asks for 12 pixels; width 0 means the same as the
	// height.
	FT_Set_Char_Size(face.face, 0, size64, 72, 72);
	face.size64 = size64;
}

} // namespace BPrivate
