// get_key_map and the current system keymap: the store, or the default.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <DefaultKeymap.h>
#include <KeyMapBuilder.h>
#include <KeymapChanges.h>
#include <KeymapParser.h>
#include <KeymapStore.h>
#include <KeymapWriter.h>
#include <SystemKeymap.h>

using namespace BPrivate;

namespace {

// The built-in keymap as data, the starting point that the tests below change and compare with.
KeymapData
DefaultData()
{
	KeymapData data;
	BString error;
	EXPECT_EQ(ParseKeymapSource(kDefaultKeymapSource, kDefaultKeymapSourceSize,
				  &data, &error),
		B_OK)
		<< error.String();
	return data;
}

// Stores the text as given, even if it would not parse, which the damage test needs. ASSERT_EQ
// makes this a void function; a failure leaves only this helper, not the test that called it.
void
WriteStore(const std::string& text)
{
	BString error;
	ASSERT_EQ(
		KeymapStore().Replace(BString(text.data(), text.size()), &error), B_OK)
		<< error.String();
}

// The character of `key` in `table` as get_key_map hands it out.
std::string
KeyMapChar(int table, int key)
{
	key_map* map;
	char* chars;
	// get_key_map allocates both blocks and the caller frees them, so the character is copied out
	// before the frees.
	get_key_map(&map, &chars);
	// The table holds offsets into chars, where a length byte comes before the character: for
	// "\xc3\xa9" that is 2, 0xC3, 0xA9.
	const char* entry = chars + KeyMapTable(map, table)[key];
	std::string result(entry + 1, entry[0]);
	free(chars);
	free(map);
	return result;
}

} // namespace

// Needs a configuration folder that holds no store when the test starts.
TEST(SystemKeymap, IsTheDefaultWithoutAStore)
{
	SystemKeymap keymap = CurrentSystemKeymap();
	EXPECT_EQ(std::string(keymap.source.String(), keymap.source.Length()),
		std::string(kDefaultKeymapSource, kDefaultKeymapSourceSize));
	EXPECT_EQ(KeyMapChar(kShiftTable, 0x3c), "A");
	EXPECT_EQ(KeyMapChar(kOptionTable, 0x29), "\xc3\xa9");
	// Control clears the upper bits of the letter: 'A' is 0x41, and 0x41 - 0x40 = 0x01.
	EXPECT_EQ(KeyMapChar(kControlTable, 0x3c), "\x01");
}

TEST(SystemKeymap, IsTheStoreWhenItParses)
{
	KeymapData data = DefaultData();
	data.tables[kCapsTable - 1][0x3c] = {2, {'\xc3', '\xa6'}};
	BString text = WriteKeymapSource(data);
	WriteStore(std::string(text.String(), text.Length()));
	// Checked twice: as parsed data, then through the offsets and length bytes of get_key_map.
	EXPECT_TRUE(CurrentSystemKeymap().data == data);
	EXPECT_EQ(KeyMapChar(kCapsTable, 0x3c), "\xc3\xa6");
}

TEST(SystemKeymap, DamagedStoreGivesTheDefaultAndOneWarning)
{
	std::string text(kDefaultKeymapSource, kDefaultKeymapSourceSize);
	// The cut falls right before the line of key 0x40, so what is left is well formed but too
	// short, and 0x40 is the first key the parser misses.
	WriteStore(text.substr(0, text.find("Key 0x40")));
	// Capturing starts after the store is written, and KeyMapChar asks for the keymap once, so the
	// line feeds counted below are the warnings of a single load.
	testing::internal::CaptureStderr();
	EXPECT_EQ(KeyMapChar(kShiftTable, 0x3c), "A");
	std::string warning = testing::internal::GetCapturedStderr();
	EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
	EXPECT_NE(warning.find(KeymapStore().Path().String()), std::string::npos)
		<< warning;
	EXPECT_NE(
		warning.find("input ends with no line for key 0x40"), std::string::npos)
		<< warning;
}

// A link planted as the store is not followed (the keymap it points at is
// never read), and a FIFO there does not hold the reader: either is a store
// that cannot be read.
TEST(SystemKeymap, ALinkOrAFifoAsTheStoreIsNotRead)
{
	KeymapData changed = DefaultData();
	changed.tables[kCapsTable - 1][0x3c] = {2, {'\xc3', '\xa6'}};
	const BString text = WriteKeymapSource(changed);
	const KeymapStore store;
	ASSERT_EQ(store.MakeFolder(), 0);
	const std::string path = store.Path().String();
	const std::string target = std::string(store.Folder().String()) + "/kept";
	const struct {
		const char* name;
		std::function<int()> plant;
		const char* error;
	} planted[] = {
		{"link", [&] { return symlink(target.c_str(), path.c_str()); },
			"Too many levels of symbolic links"},
		{"FIFO", [&] { return mkfifo(path.c_str(), 0600); },
			"not a regular file"},
	};
	for (const auto& plant : planted) {
		WriteStore(std::string(text.String(), text.Length()));
		ASSERT_EQ(rename(path.c_str(), target.c_str()), 0);
		ASSERT_EQ(plant.plant(), 0) << plant.name;
		StoredKeymap stored;
		BString error;
		EXPECT_EQ(store.Read(&stored, &error), B_ERROR) << plant.name;
		EXPECT_EQ(std::string(error.String()), plant.error) << plant.name;
		EXPECT_TRUE(stored.text.Length() == 0) << plant.name;
		unlink(path.c_str());
	}
}

TEST(SystemKeymap, StoreFollowsXdgConfigHome)
{
	// Copied into a string because changing the environment can invalidate the pointer from
	// getenv. The variable must be set when the test starts.
	std::string home = getenv("XDG_CONFIG_HOME");
	EXPECT_EQ(std::string(KeymapStore().Path().String()),
		home + "/zorvel/system.keymap");
	// With the variable gone the path falls back to .config under HOME. Only the path is asked
	// for, so the folder need not exist.
	unsetenv("XDG_CONFIG_HOME");
	setenv("HOME", "/nonexistent-home", 1);
	EXPECT_STREQ(KeymapStore().Path().String(),
		"/nonexistent-home/.config/zorvel/system.keymap");
	// Later tests in this process find their store through this variable. The checks above are
	// EXPECTs, so a failure still reaches this line.
	setenv("XDG_CONFIG_HOME", home.c_str(), 1);
}

// A store that records its base gives the text back with that base's name;
// a damaged record of the base is a damaged store.
TEST(SystemKeymap, TheStoreRecordsTheBaseItWasMadeAgainst)
{
	KeymapData base = DefaultData();
	// The base differs from the default keymap, and the data from the base, so mixing up any two
	// of the three would show.
	base.tables[kNormalTable - 1][0x2c] = {1, {'z'}};
	KeymapData data = base;
	data.tables[kCapsTable - 1][0x3c] = {2, {'\xc3', '\xa6'}};
	StoredKeymap stored;
	stored.text = WriteKeymapSource(data);
	stored.hasBase = true;
	stored.base.name = "rules=evdev model=pc105 layout=de variant= options=";
	stored.base.data = base;
	stored.base.keysyms[0x3c][0] = 0x61;
	stored.base.keysyms[0x3c][1] = 0x41;
	// A slot far from the first ones, on another key, shows that the record keeps more than the
	// leading keysyms.
	stored.base.keysyms[0x11][15] = 0xfe52;
	BString error;
	ASSERT_EQ(KeymapStore().Replace(stored, &error), B_OK) << error.String();
	StoredKeymap back;
	ASSERT_EQ(KeymapStore().Read(&back, &error), B_OK) << error.String();
	EXPECT_TRUE(back.hasBase);
	EXPECT_TRUE(back.base == stored.base);
	EXPECT_EQ(back.text, stored.text);
	SystemKeymap keymap = CurrentSystemKeymap();
	EXPECT_TRUE(keymap.data == data);
	// The name has to come through the loaded keymap too, not just through the store's own Read.
	EXPECT_EQ(keymap.baseName, stored.base.name);

	std::string file = KeymapStore().Path().String();
	std::string whole;
	{
		FILE* in = fopen(file.c_str(), "rb");
		char buffer[65536];
		for (size_t n; (n = fread(buffer, 1, sizeof(buffer), in)) > 0;)
			whole.append(buffer, n);
		fclose(in);
	}
	// The length line says more than the file holds.
	size_t lengthLine = whole.find('\n', whole.find("Base: ")) + 1;
	// A 9 in front of the digits turns a length such as 120 into 9120. The rest of the file is
	// unchanged, so only the length can be what Read rejects.
	WriteStore(whole.substr(0, lengthLine) + "9" + whole.substr(lengthLine));
	EXPECT_EQ(KeymapStore().Read(&back, &error), B_ERROR);
	EXPECT_STREQ(error.String(), "its recorded base is damaged");
}

TEST(SystemKeymap, AStoreOfTheTextAloneNamesNoBase)
{
	WriteStore(std::string(kDefaultKeymapSource, kDefaultKeymapSourceSize));
	SystemKeymap keymap = CurrentSystemKeymap();
	EXPECT_EQ(keymap.baseName, "");
	EXPECT_TRUE(keymap.data == DefaultData());
}

// The changes are the cells and roles that differ from the base; put on
// another base they keep their values, and a role they give a key takes
// that key from the role it had there.
TEST(KeymapChanges, AreWhatDiffersAndGoOnAnotherBase)
{
	KeymapData base = DefaultData();
	EXPECT_TRUE(KeymapChanges::Between(base, base).IsEmpty());
	KeymapData changed = base;
	changed.tables[kNormalTable - 1][0x3c] = {2, {'\xc3', '\xa9'}};
	// The caps lock key becomes left control and caps lock is left with no key (0): two changed
	// roles beside the one changed cell.
	changed.modifierKeys[kLeftControlRole - 1] = 0x3b; // caps lock key
	changed.modifierKeys[kCapsLockRole - 1] = 0;
	KeymapChanges changes = KeymapChanges::Between(changed, base);
	EXPECT_FALSE(changes.IsEmpty());
	EXPECT_TRUE(changes.IsCellChanged(kNormalTable, 0x3c));
	EXPECT_FALSE(changes.IsCellChanged(kShiftTable, 0x3c));
	EXPECT_TRUE(changes.IsRoleChanged(kLeftControlRole));

	// This base has its own 'z' cell, which the changes don't touch, and gives key 0x3b to the
	// menu role, which they don't mention.
	KeymapData other = base;
	other.tables[kNormalTable - 1][0x2c] = {1, {'z'}};
	other.modifierKeys[kCapsLockRole - 1] = 0;
	other.modifierKeys[kMenuRole - 1] = 0x3b;
	KeymapData result = changes.On(other);
	EXPECT_EQ(result.tables[kNormalTable - 1][0x3c],
		changed.tables[kNormalTable - 1][0x3c]);
	EXPECT_EQ(result.tables[kNormalTable - 1][0x2c],
		other.tables[kNormalTable - 1][0x2c]);
	// Left control brings key 0x3b along, so menu, which held it in the other base, drops to 0: a
	// key serves one role at a time.
	EXPECT_EQ(result.modifierKeys[kLeftControlRole - 1], 0x3bu);
	EXPECT_EQ(result.modifierKeys[kMenuRole - 1], 0u);
	// Menu's lost key now counts as a difference too, so taking the changes afresh and putting
	// them back must give the same keymap.
	EXPECT_TRUE(KeymapChanges::Between(result, other).On(other) == result);
	// Set back to the base's value, a cell is no change.
	result.tables[kNormalTable - 1][0x3c] =
		other.tables[kNormalTable - 1][0x3c];
	EXPECT_FALSE(KeymapChanges::Between(result, other)
					 .IsCellChanged(kNormalTable, 0x3c));
}
