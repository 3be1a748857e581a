#include "FontFace.h"

#include <Utf8.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace BPrivate {

namespace {

struct FaceRequest {
	const char* family;
	const char* fallback;
	int weight;
	int width;
};

const FaceRequest kRequests[] = {
	{"DejaVu Sans", "sans-serif", FC_WEIGHT_BOOK, FC_WIDTH_NORMAL},
	{"DejaVu Sans", "sans-serif", FC_WEIGHT_BOLD, FC_WIDTH_NORMAL},
	{"DejaVu Sans Mono", "monospace", FC_WEIGHT_BOOK, FC_WIDTH_NORMAL},
	{"DejaVu Sans Condensed", "sans-serif", FC_WEIGHT_BOOK,
		FC_WIDTH_SEMICONDENSED},
};

// The request as fontconfig matches it: DejaVu first, then the generic
// family.
FcPattern*
RequestPattern(const FaceRequest& request)
{
	FcPattern* pattern = FcPatternCreate();
	FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)request.family);
	FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)request.fallback);
	FcPatternAddInteger(pattern, FC_WEIGHT, request.weight);
	FcPatternAddInteger(pattern, FC_WIDTH, request.width);
	FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
	FcDefaultSubstitute(pattern);
	return pattern;
}

// The file fontconfig picks for the pattern, and the face index in it.
std::string
MatchFile(FcPattern* pattern, int* index)
{
	FcResult result;
	FcPattern* match = FcFontMatch(nullptr, pattern, &result);
	std::string file;
	FcChar8* path = nullptr;
	if (match != nullptr
		&& FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
		file = (const char*)path;
		if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
			*index = 0;
	}
	if (match != nullptr)
		FcPatternDestroy(match);
	return file;
}

int32
Size64(float size)
{
	return std::max<int32>(1, (int32)std::lround(size * 64));
}

const uint32 kReplacementCharacter = 0xfffd;
const uint32 kCodePointEnd = 0x110000;
// Two pages of ideographs: the one being drawn and the next.
const uint32 kReadAheadSpan = 1536;
// Some thirty pages of the picker's characters at scale 1, four or five at
// scale 3: enough for the pages read ahead and those turned back to.
const size_t kGlyphBudget = 8 << 20;

uint64
GlyphKey(uint32 codePoint, int32 size64)
{
	return (uint64)size64 << 32 | codePoint;
}

// The code point drawn for the character at `text`, which is advanced past
// it. A byte that starts no well-formed character (a surrogate and an
// overlong form included) is drawn as U+FFFD on its own, so that the text
// after it still shows.
uint32
NextCodePoint(const char*& text, const char* end)
{
	uint32 codePoint;
	int32 count;
	if (!DecodeUtf8(text, end - text, &codePoint, &count)) {
		codePoint = kReplacementCharacter;
		count = 1;
	}
	text += count;
	return codePoint;
}

} // namespace

FontFace&
FontFace::Get(int32 kind)
{
	switch (kind) {
		case kBoldFace:
			return Loaded<kBoldFace>();
		case kFixedFace:
			return Loaded<kFixedFace>();
		case kCondensedFace:
			return Loaded<kCondensedFace>();
		default:
			return Loaded<kPlainFace>();
	}
}

// Each face is loaded when it is first used, so that start-up loads only
// the faces it draws with, and kept to the end of the process (window
// threads may draw while it exits).
template <int32 Kind>
FontFace&
FontFace::Loaded()
{
	static FontFace* face = new FontFace(Kind);
	return *face;
}

// The file that fontconfig chose at an earlier start is opened without
// setting fontconfig up, while nothing it chose by has changed; fontconfig
// is asked otherwise, and for the fallback fonts.
FontFace::FontFace(int32 kind) :
	fFallbacks([kind] { return RequestPattern(kRequests[kind]); }),
	fGlyphs(kGlyphBudget),
	fReadAhead(fLock, fGlyphs, GlyphReadAhead::WorkerCountHere())
{
	FontFileCache::Choice choice;
	if (FontFileCache::Default().Find(kind, &choice) && Open(choice))
		return;
	FcPattern* request = RequestPattern(kRequests[kind]);
	choice.file = MatchFile(request, &choice.index);
	FcPatternDestroy(request);
	if (Open(choice)) {
		FontFileCache::Default().Remember(kind, choice);
		return;
	}
	fprintf(stderr, "cannot load the font %s (%s)\n", kRequests[kind].family,
		choice.file.c_str());
	abort();
}

bool
FontFace::Open(const FontFileCache::Choice& choice)
{
	fFace.face =
		choice.file.empty() ? nullptr : OpenFace(choice.file, choice.index);
	fFace.file = choice.file;
	fFace.index = choice.index;
	fFile = choice.file;
	return fFace.face != nullptr;
}

void
FontFace::GetGlyphs(const char* text, int32 length, float size,
	std::vector<GlyphCache::Entry>& glyphs)
{
	const int32 size64 = Size64(size);
	const char* end = text + length;
	std::unique_lock<std::mutex> lock(fLock);
	fReadAhead.NoteUse();
	while (text < end)
		glyphs.push_back(GlyphLocked(lock, NextCodePoint(text, end), size64));
}

float
FontFace::StringWidth(const char* text, int32 length, float size)
{
	const int32 size64 = Size64(size);
	const char* end = text + length;
	int32 width = 0;
	std::unique_lock<std::mutex> lock(fLock);
	fReadAhead.NoteUse();
	while (text < end)
		width += GlyphLocked(lock, NextCodePoint(text, end), size64)->advance;
	return width;
}

GlyphCache::Entry
FontFace::GlyphLocked(
	std::unique_lock<std::mutex>& lock, uint32 codePoint, int32 size64)
{
	const uint64 key = GlyphKey(codePoint, size64);
	if (GlyphCache::Entry found = fGlyphs.Find(key)) {
		ReadAheadLocked(codePoint, size64, false);
		return found;
	}
	// A code point that no font has shows the face's missing-glyph picture.
	SizedFace* owner = GlyphFaceLocked(codePoint);
	if (owner != nullptr && owner != &fFace && fReadAhead.HasWorkers()) {
		ReadAheadLocked(codePoint, size64, true);
		if (fReadAhead.Await(lock, key)) {
			if (GlyphCache::Entry rendered = fGlyphs.Find(key))
				return rendered;
		}
	}
	Glyph glyph;
	RenderGlyph(owner != nullptr ? *owner : fFace, codePoint, size64, glyph);
	return fGlyphs.Add(key, glyph);
}

// Queues the fallback glyphs of the span after the code point drawn, when
// it is not queued yet: at a glyph missed away from the last span, or as
// the drawing nears the span's end. After a miss, the drawing is about to
// ask for the first half.
void
FontFace::ReadAheadLocked(uint32 codePoint, int32 size64, bool missed)
{
	const bool inSpan = size64 == fAheadSize64 && codePoint < fAheadEnd
		&& codePoint + kReadAheadSpan >= fAheadEnd;
	if (inSpan ? codePoint + kReadAheadSpan / 2 < fAheadEnd : !missed)
		return;
	const uint32 end = std::min(codePoint + kReadAheadSpan, kCodePointEnd);
	for (uint32 next = inSpan ? fAheadEnd : codePoint; next < end; next++) {
		SizedFace* owner = GlyphFaceLocked(next);
		if (owner != nullptr && owner != &fFace)
			fReadAhead.Request(GlyphKey(next, size64), *owner,
				missed && next < codePoint + kReadAheadSpan / 2);
	}
	fAheadSize64 = size64;
	fAheadEnd = end;
}

FaceMetrics
FontFace::Metrics(float size) const
{
	const float scale = size / fFace.face->units_per_EM;
	const float ascent = fFace.face->ascender * scale;
	const float descent = -fFace.face->descender * scale;
	return FaceMetrics{ascent, descent,
		std::max(0.0f, fFace.face->height * scale - ascent - descent)};
}

// The face itself where it has the glyph, else the first fallback that has
// it, else null.
SizedFace*
FontFace::GlyphFaceLocked(uint32 codePoint)
{
	if (FT_Get_Char_Index(fFace.face, codePoint) != 0)
		return &fFace;
	SizedFace* fallback = fFallbacks.FaceFor(codePoint);
	if (fallback != nullptr)
		fReadAhead.NoteFace(*fallback, codePoint);
	return fallback;
}

// A character asked about is likely drawn next (the picker asks before it
// draws each cell, and asks about the pages its block chooser can jump
// to): its fallback glyph is read ahead at the size fallback glyphs were
// last drawn at, once the face is idle.
bool
FontFace::HasGlyph(uint32 codePoint)
{
	std::lock_guard<std::mutex> lock(fLock);
	SizedFace* owner = GlyphFaceLocked(codePoint);
	if (owner != nullptr && owner != &fFace && fAheadSize64 != 0)
		fReadAhead.Request(GlyphKey(codePoint, fAheadSize64), *owner, false);
	return owner != nullptr;
}

bool
FontFace::IsFixed() const
{
	return FT_IS_FIXED_WIDTH(fFace.face);
}

} // namespace BPrivate
