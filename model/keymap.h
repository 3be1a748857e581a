// BKeymap: a self-contained snapshot of the system keymap: nine tables of
// 128 characters, the version, the twelve modifier-role key codes and the
// lock settings. Every read or change of the keymap builds its own.
//
// Tables: 1 Normal, 2 Shift, 3 Caps, 4 Caps Shift, 5 Option, 6 Option Shift,
// 7 Option Caps, 8 Option Caps Shift, 9 Control.
// Modifier roles: 0 none, 1 Caps Lock, 2 Scroll Lock, 3 Num Lock,
// 4 Left Shift, 5 Right Shift, 6 Left Command, 7 Right Command,
// 8 Left Control, 9 Right Control, 10 Left Option, 11 Right Option, 12 Menu.
#ifndef ZORVEL_MODEL_KEYMAP_H
#define ZORVEL_MODEL_KEYMAP_H

#include <KeyboardDefs.h>
#include <String.h>

#include "model/char.h"
#include "model/keymap_file.h"

class BKeymap {
public:
	static constexpr int kKeyCount = 128;
	static constexpr int kTableCount = 9;
	static constexpr int kRoleCount = 12;

	// A snapshot of the current system keymap.
	BKeymap();
	// A snapshot of a keymap record and its character buffer, as
	// get_key_map hands them out; neither is kept.
	BKeymap(const key_map& map, const char* chars);
	~BKeymap();

	// An empty character for a table outside 1-9.
	BChar GetKey(int key, int table) const;
	// The entry is rebuilt from the character's code point; a table
	// outside 1-9 changes nothing.
	void SetKey(int key, int table, BChar c);
	void ClearKey(int key, int table);

	// Takes the key out of every role, then gives it `role` (1-12).
	void SetModifier(int role, int key);
	void ClearModifier(int key);
	bool IsModifier(int key) const;
	// The key that holds `role` (1-12); 0 for none.
	int ModifierKey(int role) const;
	// The highest role the key holds; 0 for none.
	int ModifierNum(int key) const;
	BString ModifierName(int key) const;

	// The desktop's layout that the system keymap's changes are on.
	static BKeymap DesktopBase();
	// Gives the key the cells and the role it has in `base`.
	void ResetKey(int key, const BKeymap& base);

	// Writes the snapshot as keymap source text to /tmp/ZorvelKeymap.txt
	// (TmpPath), naming the store it was made from.
	KeymapFile DumpToFile() const;
	// The whole keymap source text that DumpToFile writes.
	BString SourceText() const;
	// The digest of the store the snapshot was read from.
	const BString& StoreDigest() const;
	// One 21-character cell of a key line.
	static BString BCharToBStringFile(BChar c);

private:
	static bool IsTable(int table);
	void Read(const key_map& map, const char* chars);
	void ReadCharacters(const key_map& map, const char* chars);
	BString KeyLine(int key) const;

	BChar fTables[kTableCount][kKeyCount];
	uint32 fVersion;
	uint32 fModifierKeys[kRoleCount];
	uint32 fLockSettings;
	BString fStoreDigest; // of the store the snapshot was read from
};

#endif
