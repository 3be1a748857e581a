// The fontconfig request of the plain face, as the layer makes it.
#ifndef ZORVEL_TESTS_RENDER_PLAIN_REQUEST_H
#define ZORVEL_TESTS_RENDER_PLAIN_REQUEST_H

#include <fontconfig/fontconfig.h>

inline FcPattern*
PlainRequest()
{
	FcPattern* pattern = FcNameParse((const FcChar8*)"DejaVu Sans,sans-serif");
	FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
	FcDefaultSubstitute(pattern);
	return pattern;
}

#endif
