// One libFuzzer target: a check of KeymapFuzzChecks.h, and a crash with its
// message when the check finds something broken.
#ifndef ZORVEL_TESTS_FUZZ_FUZZ_MAIN_H
#define ZORVEL_TESTS_FUZZ_FUZZ_MAIN_H

#include <cstdio>
#include <cstdlib>
#include <string>

#define ZORVEL_FUZZ_TARGET(check) \
	extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) \
	{ \
		const std::string failure = check(bytes, size); \
		if (!failure.empty()) { \
			fprintf(stderr, "%s: %s\n", #check, failure.c_str()); \
			abort(); \
		} \
		return 0; \
	}

#endif
