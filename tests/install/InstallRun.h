// What the install suites share: running a program to its end, the files of
// a tree, a private temporary folder and the build's install manifest.
#ifndef _INSTALL_RUN_H
#define _INSTALL_RUN_H

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace install {

struct Run {
	int status = -1; // exit status; -1 after a signal or on timeout
	std::string out;
	std::string err;
};

// Runs argv (argv[0] looked up on PATH) with `environment` ("NAME=value")
// added to the suite's own, standard input /dev/null; killed after
// `timeoutMs`.
Run RunProgram(const std::vector<std::string>& argv,
	const std::vector<std::string>& environment = {}, int timeoutMs = 60000);

// Every file and symbolic link under `root`, as absolute paths that start
// at `root` ("/usr/bin/zorvel").
std::set<std::string> FilesUnder(const std::filesystem::path& root);

// A new empty folder, removed with all it holds when the object goes.
class TemporaryFolder {
public:
	TemporaryFolder();
	~TemporaryFolder();

	TemporaryFolder(const TemporaryFolder&) = delete;
	TemporaryFolder& operator=(const TemporaryFolder&) = delete;

	const std::filesystem::path& Path() const { return fPath; }

private:
	std::filesystem::path fPath;
};

// Every install of the build writes the build's install_manifest.txt, the
// list that uninstalling goes by: a suite that installs holds this while it
// does, and the list is put back as it was when it goes. Suites running at
// once take turns (a lock on a file beside it).
class ManifestKept {
public:
	ManifestKept();
	~ManifestKept();

	ManifestKept(const ManifestKept&) = delete;
	ManifestKept& operator=(const ManifestKept&) = delete;

	// The list as the last install wrote it.
	std::vector<std::string> Written() const;

private:
	std::filesystem::path fPath;
	bool fExisted;
	std::string fKept;
	int fLock;
};

// The build folder and the source folder of the suites.
std::filesystem::path BuildDir();
std::filesystem::path SourceDir();

// The one .deb in `folder`; empty when there is none.
std::filesystem::path PackageIn(const std::filesystem::path& folder);
// The Debian package as `make package` builds it (scripts/build-package),
// which the ctest fixture install_package_build makes once per run in
// build/package for the package suites.
std::filesystem::path BuiltPackage();

} // namespace install

#endif
