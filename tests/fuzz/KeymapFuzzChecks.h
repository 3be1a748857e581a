// What must hold for any bytes given to the keymap source parser or found in
// the keymap store. The fuzz targets check it on every input they make; the
// hardening suite checks it again on the seeds and on every input a fuzzer
// once found, with the ordinary compiler.
#ifndef ZORVEL_TESTS_FUZZ_KEYMAP_FUZZ_CHECKS_H
#define ZORVEL_TESTS_FUZZ_KEYMAP_FUZZ_CHECKS_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Parsing never crashes; a rejection is one line naming its line number; an
// accepted text written back by WriteKeymapSource parses to the same data,
// and writing that again gives the same text. Empty when all holds, else
// what broke.
std::string CheckKeymapSource(const uint8_t* bytes, size_t size);

// The bytes as the store file of $XDG_CONFIG_HOME (a private folder):
// CurrentSystemKeymap hands back the store when it parses and the built-in
// default when it does not; get_key_map hands back that keymap as a
// well-formed record whose every offset and entry lies inside its character
// buffer; the program's snapshot of that record writes source text that
// parses. Empty when all holds, else what broke.
std::string CheckStoreBytes(const uint8_t* bytes, size_t size);

} // namespace fuzz

#endif
