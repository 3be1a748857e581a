// A private, empty XDG_CONFIG_HOME (and XDG_CACHE_HOME in it) for everything
// a bench starts, made once
// per process ("zorvel-bench-<name>-XXXXXX" in $HOME, so that the keymap
// store is written to the disk a user's is, else in the temporary folder)
// and removed when the bench ends.
#ifndef ZORVEL_BENCH_PRIVATE_CONFIG_HOME_H
#define ZORVEL_BENCH_PRIVATE_CONFIG_HOME_H

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

inline const std::filesystem::path&
PrivateConfigHome(const char* bench)
{
	struct Folder {
		explicit Folder(const char* name)
		{
			const char* home = getenv("HOME");
			std::error_code error;
			const std::filesystem::path base =
				home != nullptr && std::filesystem::is_directory(home, error)
				? std::filesystem::path(home)
				: std::filesystem::temp_directory_path();
			std::string pattern =
				(base / (std::string(".zorvel-bench-") + name + "-XXXXXX"))
					.string();
			if (mkdtemp(pattern.data()) == nullptr)
				throw std::runtime_error("no scratch folder");
			setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
			setenv("XDG_CACHE_HOME", (pattern + "/cache").c_str(), 1);
			path = pattern;
		}
		~Folder()
		{
			std::error_code error;
			std::filesystem::remove_all(path, error);
		}
		std::filesystem::path path;
	};
	static const Folder folder(bench);
	return folder.path;
}

#endif
