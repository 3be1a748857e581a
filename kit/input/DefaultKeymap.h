// The built-in default keymap: kit/input/default.keymap, compiled in.
#ifndef _DEFAULT_KEYMAP_H
#define _DEFAULT_KEYMAP_H

#include <cstddef>

namespace BPrivate {

// The source text of a US layout on the Be numbering (not zero-terminated).
extern const char kDefaultKeymapSource[];
extern const size_t kDefaultKeymapSourceSize;

} // namespace BPrivate

#endif
