// The one FreeType library of the process. Faces of it may be used from
// several threads at once, each face under its owner's lock; opening a face
// changes the library, so OpenFace serialises it. Each font file is mapped
// into memory once for the whole process, whichever library opens it, so
// that the threads that render from their own copies of a face share its
// pages.
#ifndef _FREE_TYPE_LIBRARY_H
#define _FREE_TYPE_LIBRARY_H

#include <SupportDefs.h>

#include <string>

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_LibraryRec_* FT_Library;

namespace BPrivate {

// A face with the size it was last set to, so that switching between the
// faces of one text sets each size only when it changes, and the file it is
// read from, so that other threads can open it for themselves.
struct SizedFace {
	FT_Face face = nullptr;
	int32 size64 = 0; // 26.6 pixels
	std::string file;
	int index = 0;
};

// The face `index` of the font file, or null when FreeType cannot load it.
FT_Face OpenFace(const std::string& file, int index);
// The same in a library of the caller's own, which only the caller uses.
FT_Face OpenFaceIn(FT_Library library, const std::string& file, int index);

void SetFaceSize(SizedFace& face, int32 size64);

} // namespace BPrivate

#endif
