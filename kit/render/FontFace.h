// A FreeType face found through fontconfig (or the file it chose at an
// earlier start, FontFileCache.h), with its glyph cache. A
// character the face lacks is drawn from the first of fontconfig's fallback
// fonts that has it; the fallback glyphs of the characters after it are
// rendered ahead, in parallel, since a page of them is likely drawn next.
// The faces are shared by every window thread; one lock guards FreeType,
// the fallbacks and the cache, and the glyphs handed out are the callers'
// to hold, so they draw them without the lock.
#ifndef _FONT_FACE_H
#define _FONT_FACE_H

#include <SupportDefs.h>

#include "FallbackFonts.h"
#include "FontFileCache.h"
#include "Glyph.h"
#include "GlyphCache.h"
#include "GlyphReadAhead.h"

#include <mutex>
#include <string>
#include <vector>

namespace BPrivate {

// The layer's system faces.
enum FontFaceKind {
	kPlainFace = 0, // DejaVu Sans Book, else sans-serif
	kBoldFace = 1, // DejaVu Sans Bold, else sans-serif bold
	kFixedFace = 2, // DejaVu Sans Mono, else monospace
	kCondensedFace = 3 // DejaVu Sans Condensed, else sans-serif
};

struct FaceMetrics {
	float ascent;
	float descent;
	float leading;
};

class FontFace {
public:
	static FontFace& Get(int32 kind);

	// The glyphs of the UTF-8 text at `size` pixels, appended to `glyphs`;
	// each byte that starts no well-formed character gets the glyph of U+FFFD.
	void GetGlyphs(const char* text, int32 length, float size,
		std::vector<GlyphCache::Entry>& glyphs);
	float StringWidth(const char* text, int32 length, float size);
	// The face's own metrics; fallback glyphs share its baseline.
	FaceMetrics Metrics(float size) const;
	// Whether the face or a fallback font has a glyph for the code point;
	// a fallback glyph is read ahead.
	bool HasGlyph(uint32 codePoint);
	bool IsFixed() const;
	const std::string& File() const { return fFile; }

private:
	template <int32 Kind>
	static FontFace& Loaded();

	explicit FontFace(int32 kind);
	bool Open(const FontFileCache::Choice& choice);

	GlyphCache::Entry GlyphLocked(
		std::unique_lock<std::mutex>& lock, uint32 codePoint, int32 size64);
	SizedFace* GlyphFaceLocked(uint32 codePoint);
	void ReadAheadLocked(uint32 codePoint, int32 size64, bool missed);

	std::mutex fLock;
	SizedFace fFace;
	std::string fFile;
	FallbackFonts fFallbacks;
	GlyphCache fGlyphs;
	GlyphReadAhead fReadAhead;
	// The fallback glyphs from the last one drawn up to fAheadEnd (not
	// included) are cached or queued, at fAheadSize64.
	int32 fAheadSize64 = 0;
	uint32 fAheadEnd = 0;
};

} // namespace BPrivate

#endif
