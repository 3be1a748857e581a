// A private, empty XDG_CONFIG_HOME for everything a bench starts, made once
// per process ("zorvel-bench-<name>-XXXXXX" in the temporary folder).
#ifndef ZORVEL_BENCH_PRIVATE_CONFIG_HOME_H
#define ZORVEL_BENCH_PRIVATE_CONFIG_HOME_H

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

inline const std::filesystem::path&
PrivateConfigHome(const char* bench)
{
	static const std::filesystem::path home = [bench] {
		std::string pattern = (std::filesystem::temp_directory_path()
			/ (std::string("zorvel-bench-") + bench + "-XXXXXX"))
								  .string();
		if (mkdtemp(pattern.data()) == nullptr)
			throw std::runtime_error("no scratch folder");
		setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
		return std::filesystem::path(pattern);
	}();
	return home;
}

#endif
