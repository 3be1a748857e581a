# cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DSYMBOL=<name> -P EmbedFile.cmake
# Writes a C++ file that defines BPrivate::<name>[] with the bytes of INPUT
# and BPrivate::<name>Size with their count.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; do not edit.\n"
	"#include <cstddef>\n\nnamespace BPrivate {\n\n"
	"extern const char ${SYMBOL}[];\nextern const size_t ${SYMBOL}Size;\n\n"
	"const char ${SYMBOL}[] = {\n\t${bytes}\n};\n"
	"const size_t ${SYMBOL}Size = ${size};\n\n}\n")
