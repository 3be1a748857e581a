// One environment variable set for a case and put back after it, so that
// the next case in the same process finds the environment as it was.
#ifndef _SCOPED_ENVIRONMENT_H
#define _SCOPED_ENVIRONMENT_H

#include <cstdlib>
#include <optional>
#include <string>

class ScopedEnvironment {
public:
	ScopedEnvironment(const char* name, const std::string& value) :
		fName(name)
	{
		if (const char* old = getenv(name))
			fOld = old;
		setenv(name, value.c_str(), 1);
	}

	~ScopedEnvironment()
	{
		if (fOld)
			setenv(fName.c_str(), fOld->c_str(), 1);
		else
			unsetenv(fName.c_str());
	}

	ScopedEnvironment(const ScopedEnvironment&) = delete;
	ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
	std::string fName;
	std::optional<std::string> fOld;
};

#endif
