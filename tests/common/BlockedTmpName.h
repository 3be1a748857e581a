// A folder where one of the program's /tmp files goes, both at its fixed
// name and at the same name in the private fallback folder, so that writing
// that file fails however the program chooses; both go again at the end,
// and with them the program's choice of the private folder, so that a case
// after it in the same process meets the fixed name again.
#ifndef ZORVEL_TESTS_COMMON_BLOCKED_TMP_NAME_H
#define ZORVEL_TESTS_COMMON_BLOCKED_TMP_NAME_H

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "model/tmp_paths.h"

class BlockedTmpName {
public:
	explicit BlockedTmpName(const std::string& name) :
		fFixed("/tmp/" + name),
		fFallback(std::string(getenv("XDG_RUNTIME_DIR")) + "/zorvel/" + name)
	{
		unlink(fFixed.c_str());
		mkdir(
			(std::string(getenv("XDG_RUNTIME_DIR")) + "/zorvel").c_str(), 0700);
		unlink(fFallback.c_str());
		fMade = mkdir(fFixed.c_str(), 0700) == 0
			&& mkdir(fFallback.c_str(), 0700) == 0;
	}

	~BlockedTmpName()
	{
		rmdir(fFixed.c_str());
		rmdir(fFallback.c_str());
		ForgetTmpPathsForTesting();
	}

	BlockedTmpName(const BlockedTmpName&) = delete;
	BlockedTmpName& operator=(const BlockedTmpName&) = delete;

	bool IsMade() const { return fMade; }

private:
	std::string fFixed;
	std::string fFallback;
	bool fMade = false;
};

#endif
