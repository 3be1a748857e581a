/*
 * Tests the path by which a keymap leaves a snapshot: a BKeymap is dumped to the fixed /tmp path,
 * and the KeymapFile that comes back is given to LoadKeymapFile. The cases compare the bytes at
 * the path, the bytes behind the file's open descriptor, and the store as a fresh BKeymap reads
 * it. All are held against the text of small.keymap, which the hand-made record also describes.
 * Failed writes must carry their reason through to the load.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "model/keymap_commands.h"
#include "StoreFixture.h"
#include "TmpFiles.h"

namespace {

// Reads through the descriptor, not the path. pread leaves the descriptor's own offset alone, so a
// check cannot disturb a later load. Text beyond 65536 bytes would be cut.
std::string
TextThrough(const KeymapFile& file)
{
	std::string text(1 << 16, '\0');
	const ssize_t got = pread(file.Descriptor(), text.data(), text.size(), 0);
	// A failed read gives -1, which must become an empty string and not a huge size.
	text.resize(got > 0 ? got : 0);
	return text;
}

class DumpToFile : public TmpFiles {
protected:
	BKeymap SmallKeymap()
	{
		KeymapRecord record = SmallKeymapRecord();
		return BKeymap(record.Map(), record.Chars());
	}
};

TEST_F(DumpToFile, WritesTheWholeFileAndKeepsItOpen)
{
	const std::string expected = FixtureText("small.keymap");
	const KeymapFile file = SmallKeymap().DumpToFile();
	ASSERT_TRUE(file.IsWritten()) << file.Reason().String();
	EXPECT_EQ(file.Reason(), "");
	EXPECT_EQ(ReadFile(kKeymapPath), expected);
	EXPECT_EQ(TextThrough(file), expected);

	// The second dump runs while the first file is still open and in place.
	const KeymapFile again = SmallKeymap().DumpToFile();
	EXPECT_EQ(ReadFile(kKeymapPath), expected);
}

// What writers killed before their rename left beside the path goes at the
// next load, but only old regular files of ours: a young one (a writer at
// work), a link and another user's file stay.
TEST_F(DumpToFile, RemovesOnlyOldFilesOfOursThatKilledWritersLeft)
{
	struct Left {
		const char* name;
		bool old;
		bool link;
		bool others;
		bool goes;
	};
	const Left left[] = {
		{"/tmp/.ZorvelKeymap.txt.zAged1", true, false, false, true},
		{"/tmp/.ZorvelKeymap.txt.zYoung", false, false, false, false},
		{"/tmp/.ZorvelKeymap.txt.zLink1", true, true, false, false},
		{"/tmp/.ZorvelKeymap.txt.zTheir", true, false, true, false},
	};
	// Only root can give a file away. For other users the zTheir row stays their own old file, so
	// its outcome is not checked below.
	const bool root = geteuid() == 0;
	for (const Left& file : left) {
		if (file.link) {
			ASSERT_EQ(symlink(ScratchPath("target").c_str(), file.name), 0);
		} else {
			WriteFile(file.name, "left");
		}
		if (file.others && root) {
			ASSERT_EQ(lchown(file.name, 65534, 65534), 0);
		}
		const timespec aged[2] = {
			{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
		// Nothing here creates the link's target, so the call must age the link itself; following
		// it would fail.
		if (file.old) {
			ASSERT_EQ(
				utimensat(AT_FDCWD, file.name, aged, AT_SYMLINK_NOFOLLOW), 0);
		}
	}
	const KeymapStatus loaded = LoadKeymapFile(SmallKeymap().DumpToFile());
	ASSERT_TRUE(loaded.ok) << loaded.reason.String();
	for (const Left& file : left) {
		struct stat info;
		// lstat also finds a link whose target is missing. Each file is unlinked before the check
		// because TearDown does not know these names.
		const bool there = lstat(file.name, &info) == 0;
		unlink(file.name);
		if (!file.others || root) {
			EXPECT_EQ(there, !file.goes) << file.name;
		}
	}
}

TEST_F(DumpToFile, ReplacesALongerEarlierFile)
{
	// Writing over the old file without cutting it would leave x's after the new text.
	WriteFile(kKeymapPath, std::string(100000, 'x'), 0644);
	const KeymapFile file = SmallKeymap().DumpToFile();
	ASSERT_TRUE(file.IsWritten());
	EXPECT_EQ(ReadFile(kKeymapPath), FixtureText("small.keymap"));
}

TEST_F(DumpToFile, ReplacesAPlantedLinkAndTheChangeGoesThrough)
{
	const std::string target = PlantLink(kKeymapPath, "not yours");
	const KeymapFile file = SmallKeymap().DumpToFile();
	ASSERT_TRUE(file.IsWritten());
	EXPECT_EQ(ReadFile(target), "not yours");
	EXPECT_TRUE(IsRegularFile(kKeymapPath));

	const KeymapStatus loaded = LoadKeymapFile(file);
	ASSERT_TRUE(loaded.ok) << loaded.reason.String();
	EXPECT_EQ(SourceOf(BKeymap()), FixtureText("small.keymap"));
	EXPECT_EQ(ReadFile(target), "not yours");
}

TEST_F(DumpToFile, UnwritableFileGivesItsReasonAndRunsNothing)
{
	// A plain file used as a folder fails with ENOTDIR even for root, whom permissions would not
	// stop.
	const std::string file = ScratchPath("plain");
	WriteFile(file, "");
	const std::string path = file + "/ZorvelKeymap.txt";
	const KeymapFile written = KeymapFile::Write(path.c_str(), "text");
	EXPECT_FALSE(written.IsWritten());
	EXPECT_EQ(written.Descriptor(), -1);
	const std::string reason = "Cannot write " + path + ": Not a directory";
	EXPECT_EQ(written.Reason(), reason.c_str());

	// The fake command would create the marker, so its absence shows the load stopped before
	// running anything.
	const std::string marker = ScratchPath("ran");
	FakeKeymap("#!/bin/sh\ntouch " + marker + "\n");
	const KeymapStatus loaded = LoadKeymapFile(written);
	EXPECT_FALSE(loaded.ok);
	EXPECT_EQ(loaded.reason, reason.c_str());
	EXPECT_NE(access(marker.c_str(), F_OK), 0) << "the command ran";
}

// A folder where the file goes is never replaced: the write says why, and
// the folder and what is in it stay, with nothing left beside them.
TEST_F(DumpToFile, AFolderAtThePathStaysAndTheWriteSaysWhy)
{
	const std::string folder = ScratchPath("replaced");
	ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
	WriteFile(folder + "/inside", "kept");
	const KeymapFile written = KeymapFile::Write(folder.c_str(), "text");
	EXPECT_FALSE(written.IsWritten());
	EXPECT_EQ(written.Reason(),
		("Cannot write " + folder + ": Is a directory").c_str());
	EXPECT_EQ(ReadFile(folder + "/inside"), "kept");
	// rfind with position 0 matches only at the start: ".replaced.z" would give 0 and fail, while
	// "replaced" itself gives npos.
	for (const auto& entry :
		std::filesystem::directory_iterator(ScratchPath("")))
		EXPECT_NE(entry.path().filename().string().rfind(".replaced.", 0), 0u)
			<< entry.path();
}

TEST_F(DumpToFile, LoadReadsTheTextWrittenNotWhatThePathHoldsLater)
{
	const KeymapFile file = SmallKeymap().DumpToFile();
	ASSERT_TRUE(file.IsWritten());
	// Unlinking first makes the next write a new file. Truncating the old one would change the
	// very file the descriptor holds.
	unlink(kKeymapPath);
	WriteFile(kKeymapPath,
		WithLine(FixtureText("small.keymap"), "Version = 3", "Version = 9"));

	const KeymapStatus loaded = LoadKeymapFile(file);
	ASSERT_TRUE(loaded.ok) << loaded.reason.String();
	EXPECT_EQ(SourceOf(BKeymap()), FixtureText("small.keymap"));
}

TEST_F(DumpToFile, TheSameFileLoadsAgainFromItsStart)
{
	const KeymapFile file = SmallKeymap().DumpToFile();
	ASSERT_TRUE(LoadKeymapFile(file).ok);
	// Without another keymap in between, the second load could pass on what the first left in the
	// store.
	LoadIntoStore(
		WithLine(FixtureText("small.keymap"), "Version = 3", "Version = 9"));
	const KeymapStatus again = LoadKeymapFile(file);
	ASSERT_TRUE(again.ok) << again.reason.String();
	EXPECT_EQ(SourceOf(BKeymap()), FixtureText("small.keymap"));
}

} // namespace
