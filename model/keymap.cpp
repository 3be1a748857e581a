/*
 * Holds a keymap as one character per key and table and one key per modifier role. Read() copies
 * it all out of a key_map and its character buffer, so both can be freed straight afterwards.
 * Tables and roles count from 1 for callers and are stored from 0, and a role slot of 0 means that
 * no key has the role.
 */
#include "model/keymap.h"

#include <KeyMapBuilder.h>
#include <SystemKeymap.h>

#include <cstdlib>
#include <cstring>

namespace {

// Indexed by what ModifierNum() returns, so the first name stands for no role.
const char* const kRoleNames[BKeymap::kRoleCount + 1] = {
	"Not a modifier",
	"Caps Lock",
	"Scroll Lock",
	"Num Lock",
	"Left Shift",
	"Right Shift",
	"Left Command",
	"Right Command",
	"Left Control",
	"Right Control",
	"Left Option",
	"Right Option",
	"Menu",
};

// A BChar holds at most three UTF-8 bytes.
constexpr int kMaxCharBytes = 3;

} // namespace

BKeymap::BKeymap() :
	fVersion(0),
	fModifierKeys{},
	fLockSettings(0)
{
	key_map* map = nullptr;
	char* chars = nullptr;
	get_key_map(&map, &chars);
	fStoreDigest = BPrivate::LastKeyMapStoreDigest();
	if (map != nullptr)
		Read(*map, chars);
	free(chars);
	free(map);
}

BKeymap::BKeymap(const key_map& map, const char* chars)
{
	Read(map, chars);
}

BKeymap::~BKeymap()
{
}

// If the build fails, the result is the keymap in use, which the default constructor has read.
BKeymap
BKeymap::DesktopBase()
{
	key_map* map = nullptr;
	char* chars = nullptr;
	BKeymap base;
	if (BPrivate::BuildKeyMap(BPrivate::CurrentBase().data, &map, &chars)
		== B_OK)
		base = BKeymap(*map, chars);
	free(chars);
	free(map);
	return base;
}

// SetModifier() also takes the role from the key that holds it now.
void
BKeymap::ResetKey(int key, const BKeymap& base)
{
	for (int table = 1; table <= kTableCount; table++)
		SetKey(key, table, base.GetKey(key, table));
	const int role = base.ModifierNum(key);
	if (role > 0)
		SetModifier(role, key);
	else
		ClearModifier(key);
}

void
BKeymap::Read(const key_map& map, const char* chars)
{
	fVersion = map.version;
	for (int role = 1; role <= kRoleCount; role++)
		fModifierKeys[role - 1] = BPrivate::KeyMapModifierKey(&map, role);
	fLockSettings = map.lock_settings;
	if (chars != nullptr)
		ReadCharacters(map, chars);
}

void
BKeymap::ReadCharacters(const key_map& map, const char* chars)
{
	for (int key = 0; key < kKeyCount; key++) {
		for (int table = 1; table <= kTableCount; table++) {
			const char* entry = chars + BPrivate::KeyMapTable(&map, table)[key];
			const int count = static_cast<unsigned char>(entry[0]);
			// A longer entry does not fit a BChar; it stays empty, and
			// only its count byte is read.
			if (count > kMaxCharBytes)
				continue;
			// SetPascal() copies three bytes whatever the count, so a short entry goes through a
			// zeroed buffer. The entry 02 C3 A9 becomes U+00E9.
			char scratch[kMaxCharBytes] = {};
			std::memcpy(scratch, entry + 1, count);
			fTables[table - 1][key].SetPascal(scratch, count);
		}
	}
}

bool
BKeymap::IsTable(int table)
{
	return table >= 1 && table <= kTableCount;
}

// Only the table is checked; `key` must be below kKeyCount.
BChar
BKeymap::GetKey(int key, int table) const
{
	return IsTable(table) ? fTables[table - 1][key] : BChar();
}

void
BKeymap::SetKey(int key, int table, BChar c)
{
	if (IsTable(table))
		fTables[table - 1][key].SetUtf8(c.GetUtf8());
}

void
BKeymap::ClearKey(int key, int table)
{
	SetKey(key, table, BChar());
}

// Clearing first leaves a key with one role at most; a role out of range just takes away the one
// it had.
void
BKeymap::SetModifier(int role, int key)
{
	ClearModifier(key);
	if (role >= 1 && role <= kRoleCount)
		fModifierKeys[role - 1] = static_cast<uint32>(key);
}

void
BKeymap::ClearModifier(int key)
{
	for (uint32& roleKey : fModifierKeys) {
		if (roleKey == static_cast<uint32>(key))
			roleKey = 0;
	}
}

bool
BKeymap::IsModifier(int key) const
{
	return ModifierNum(key) != 0;
}

// Where a read keymap gives one key several roles, the highest number wins.
int
BKeymap::ModifierNum(int key) const
{
	int found = 0;
	for (int role = 1; role <= kRoleCount; role++) {
		if (fModifierKeys[role - 1] == static_cast<uint32>(key))
			found = role;
	}
	return found;
}

int
BKeymap::ModifierKey(int role) const
{
	if (role < 1 || role > kRoleCount)
		return 0;
	return static_cast<int>(fModifierKeys[role - 1]);
}

BString
BKeymap::ModifierName(int key) const
{
	return kRoleNames[ModifierNum(key)];
}
