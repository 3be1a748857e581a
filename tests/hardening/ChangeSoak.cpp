// 2,000 changes in a row through the model, as the windows make them (fresh
// snapshot, SetKey or SetModifier, DumpToFile, LoadKeymapFile), over random
// keys, tables, characters and roles: every fresh snapshot is the same
// changes applied to a copy in memory, and the peak memory of the process
// after 2,000 changes is what it was after 200. Run by `make soak`, not
// `make test`: each load fsyncs the store, 12 s here when the disk is idle
// and minutes when it is busy.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "model/keymap.h"
#include "model/keymap_commands.h"
#include "model/TmpFiles.h"

namespace {

const int kChanges = 2000;
const int kFirstMeasure = 200;
// Room for the allocator's own bookkeeping; a leak of one snapshot or one
// file text per change would pass it within a few dozen changes.
const long kPeakSlackKiB = 512;

long
PeakKiB()
{
	std::ifstream status("/proc/self/status");
	std::string line;
	while (std::getline(status, line)) {
		if (line.rfind("VmHWM:", 0) == 0)
			return std::stol(line.substr(6));
	}
	return -1;
}

// One change, drawn at random and applied alike to the snapshot and to the
// copy in memory.
class RandomChange {
public:
	explicit RandomChange(std::mt19937& random) :
		fIsRole(random() % 4 == 0),
		fKey(random() % BKeymap::kKeyCount),
		fTableOrRole(fIsRole ? 1 + random() % BKeymap::kRoleCount
							 : 1 + random() % BKeymap::kTableCount),
		fCode(random() % 0x10000)
	{
	}

	void ApplyTo(BKeymap& keymap) const
	{
		if (fIsRole) {
			keymap.SetModifier(fTableOrRole, fKey);
			return;
		}
		BChar character;
		character.SetUtf8(fCode);
		keymap.SetKey(fKey, fTableOrRole, character);
	}

	std::string Describe() const
	{
		return fIsRole ? "role " + std::to_string(fTableOrRole) + " to key "
				+ std::to_string(fKey)
					   : "key " + std::to_string(fKey) + " table "
				+ std::to_string(fTableOrRole) + " U+" + std::to_string(fCode);
	}

private:
	bool fIsRole;
	int fKey;
	int fTableOrRole;
	int fCode;
};

std::string
Text(const BKeymap& keymap)
{
	const BString text = keymap.SourceText();
	return std::string(text.String(), text.Length());
}

class ChangeSoak : public TmpFiles {};

TEST_F(ChangeSoak, TwoThousandChangesEndAsInMemoryWithFlatPeakMemory)
{
	std::mt19937 random(2000);
	BKeymap inMemory;
	long peakAtFirstMeasure = 0;
	const auto start = std::chrono::steady_clock::now();
	for (int i = 1; i <= kChanges; i++) {
		BKeymap snapshot;
		ASSERT_EQ(Text(snapshot), Text(inMemory)) << "before change " << i;
		const RandomChange change(random);
		change.ApplyTo(snapshot);
		change.ApplyTo(inMemory);
		const KeymapStatus loaded = LoadKeymapFile(snapshot.DumpToFile());
		ASSERT_TRUE(loaded.ok) << "change " << i << " (" << change.Describe()
							   << "): " << loaded.reason.String();
		if (i == kFirstMeasure)
			peakAtFirstMeasure = PeakKiB();
	}
	const double seconds =
		std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
			.count();
	EXPECT_EQ(Text(BKeymap()), Text(inMemory));

	const long peakAtEnd = PeakKiB();
	std::cout << kChanges << " changes in " << seconds << " s; VmHWM after "
			  << kFirstMeasure << ": " << peakAtFirstMeasure << " kB, after "
			  << kChanges << ": " << peakAtEnd << " kB" << std::endl;
	RecordProperty("VmHWMAfter200kB", std::to_string(peakAtFirstMeasure));
	RecordProperty("VmHWMAfter2000kB", std::to_string(peakAtEnd));
	EXPECT_LE(peakAtEnd, peakAtFirstMeasure + kPeakSlackKiB);
}

} // namespace
