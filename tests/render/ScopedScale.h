// The display's scale for one test, back to 1 after it.
#ifndef _SCOPED_SCALE_H
#define _SCOPED_SCALE_H

#include "PixelRect.h"

class ScopedScale {
public:
	explicit ScopedScale(int32 scale) { BPrivate::SetDisplayScale(scale); }
	~ScopedScale() { BPrivate::SetDisplayScale(1); }

	ScopedScale(const ScopedScale&) = delete;
	ScopedScale& operator=(const ScopedScale&) = delete;
};

#endif
