#include "XkbKeysyms.h"

#include <cstdio>
#include <cstring>

#include <KeyCodes.h>
#include <Utf8.h>

namespace BPrivate {

namespace {

const uint32 kFunctionKeyByte = 0x10; // B_FUNCTION_KEY
const xkb_keysym_t kUnicodeKeysymBase = 0x01000000;

// The Be key bytes of the keys that yield no character, with the keysym of
// the key elsewhere and on the keypad.
struct KeyByteSym {
	uint8 byte;
	xkb_keysym_t sym;
	xkb_keysym_t keypadSym;
};

const KeyByteSym kKeyByteSyms[] = {
	{0x01, XKB_KEY_Home, XKB_KEY_KP_Home},
	{0x04, XKB_KEY_End, XKB_KEY_KP_End},
	{0x05, XKB_KEY_Insert, XKB_KEY_KP_Insert},
	{0x08, XKB_KEY_BackSpace, XKB_KEY_BackSpace},
	{0x09, XKB_KEY_Tab, XKB_KEY_KP_Tab},
	{0x0a, XKB_KEY_Return, XKB_KEY_KP_Enter},
	{0x0b, XKB_KEY_Prior, XKB_KEY_KP_Prior},
	{0x0c, XKB_KEY_Next, XKB_KEY_KP_Next},
	{0x1b, XKB_KEY_Escape, XKB_KEY_Escape},
	{0x1c, XKB_KEY_Left, XKB_KEY_KP_Left},
	{0x1d, XKB_KEY_Right, XKB_KEY_KP_Right},
	{0x1e, XKB_KEY_Up, XKB_KEY_KP_Up},
	{0x1f, XKB_KEY_Down, XKB_KEY_KP_Down},
	{0x7f, XKB_KEY_Delete, XKB_KEY_KP_Delete},
};

struct ByteSym {
	uint8 byte;
	xkb_keysym_t sym;
};

// Keysyms that also stand for a key byte when they are read back.
const ByteSym kKeyByteAliases[] = {
	{0x09, XKB_KEY_ISO_Left_Tab},
	{0x0a, XKB_KEY_Linefeed},
};

// The characters of the keypad's own keysyms.
const ByteSym kKeypadChars[] = {
	{'/', XKB_KEY_KP_Divide},
	{'*', XKB_KEY_KP_Multiply},
	{'-', XKB_KEY_KP_Subtract},
	{'+', XKB_KEY_KP_Add},
	{'.', XKB_KEY_KP_Decimal},
	{'=', XKB_KEY_KP_Equal},
};

const uint8 kKeypadKeys[] = {kKeyPadSlash, kKeyPadAsterisk, kKeyPadMinus,
	kKeyPad7, kKeyPad8, kKeyPad9, kKeyPadPlus, kKeyPad4, kKeyPad5, kKeyPad6,
	kKeyPad1, kKeyPad2, kKeyPad3, kKeyPadEnter, kKeyPad0, kKeyPadPeriod};

// The keys whose B_FUNCTION_KEY byte has a keysym of its own.
struct FunctionKeySym {
	uint8 key;
	xkb_keysym_t sym;
};

const FunctionKeySym kFunctionKeySyms[] = {{kKeyF1, XKB_KEY_F1},
	{kKeyF2, XKB_KEY_F2}, {kKeyF3, XKB_KEY_F3}, {kKeyF4, XKB_KEY_F4},
	{kKeyF5, XKB_KEY_F5}, {kKeyF6, XKB_KEY_F6}, {kKeyF7, XKB_KEY_F7},
	{kKeyF8, XKB_KEY_F8}, {kKeyF9, XKB_KEY_F9}, {kKeyF10, XKB_KEY_F10},
	{kKeyF11, XKB_KEY_F11}, {kKeyF12, XKB_KEY_F12},
	{kKeyPrintScreen, XKB_KEY_Print}, {kKeyScrollLock, XKB_KEY_Scroll_Lock},
	{kKeyPause, XKB_KEY_Pause}, {kKeySysRq, XKB_KEY_Sys_Req},
	{kKeyBreak, XKB_KEY_Break}};

bool
IsFunctionKeysym(xkb_keysym_t sym)
{
	if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F35)
		return true;
	for (const FunctionKeySym& entry : kFunctionKeySyms) {
		if (entry.sym == sym)
			return true;
	}
	return false;
}

bool
IsControlCharacter(uint32 c)
{
	return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

// The code point of a complete UTF-8 character that fills the entry, or 0.
// Surrogates are refused: X has no keysym for them.
uint32
DecodeEntry(const KeymapEntry& entry)
{
	uint32 c;
	int32 count;
	if (!DecodeUtf8(entry.bytes, entry.length, &c, &count)
		|| count != entry.length)
		return 0;
	return c;
}

// The entry of one character; empty for a code point that has no UTF-8 form
// or needs more bytes than an entry holds.
KeymapEntry
EncodeEntry(uint32 c)
{
	KeymapEntry entry = {};
	char bytes[4];
	const int32 count = EncodeUtf8(c, bytes);
	if (count == 0 || count > kKeymapEntryMaxBytes)
		return entry;
	memcpy(entry.bytes, bytes, count);
	entry.length = count;
	return entry;
}

xkb_keysym_t
KeypadKeysym(uint32 c)
{
	if (c >= '0' && c <= '9')
		return XKB_KEY_KP_0 + (c - '0');
	for (const ByteSym& entry : kKeypadChars) {
		if (entry.byte == c)
			return entry.sym;
	}
	for (const KeyByteSym& entry : kKeyByteSyms) {
		if (entry.byte == c)
			return entry.keypadSym;
	}
	return XKB_KEY_NoSymbol;
}

xkb_keysym_t
KeyByteKeysym(uint8 key, uint32 c)
{
	if (c == kFunctionKeyByte) {
		for (const FunctionKeySym& entry : kFunctionKeySyms) {
			if (entry.key == key)
				return entry.sym;
		}
	}
	for (const KeyByteSym& entry : kKeyByteSyms) {
		if (entry.byte == c)
			return entry.sym;
	}
	return XKB_KEY_NoSymbol;
}

// The Be key byte for a keysym of a key that yields no character, or -1.
int32
KeysymKeyByte(xkb_keysym_t sym)
{
	if (IsFunctionKeysym(sym))
		return kFunctionKeyByte;
	for (const KeyByteSym& entry : kKeyByteSyms) {
		if (entry.sym == sym || entry.keypadSym == sym)
			return entry.byte;
	}
	for (const ByteSym& entry : kKeyByteAliases) {
		if (entry.sym == sym)
			return entry.byte;
	}
	return -1;
}

} // namespace

bool
IsKeypadKey(uint8 key)
{
	for (uint8 keypadKey : kKeypadKeys) {
		if (keypadKey == key)
			return true;
	}
	return false;
}

xkb_keysym_t
EntryToKeysym(uint8 key, const KeymapEntry& entry)
{
	if (entry.length == 0)
		return XKB_KEY_NoSymbol;
	uint32 c = DecodeEntry(entry);
	if (c == 0)
		return XKB_KEY_NoSymbol;
	xkb_keysym_t sym = IsKeypadKey(key) ? KeypadKeysym(c) : XKB_KEY_NoSymbol;
	if (sym == XKB_KEY_NoSymbol)
		sym = KeyByteKeysym(key, c);
	if (sym == XKB_KEY_NoSymbol && IsControlCharacter(c))
		sym = kUnicodeKeysymBase | c;
	if (sym == XKB_KEY_NoSymbol)
		sym = xkb_utf32_to_keysym(c);
	return sym;
}

KeymapEntry
KeysymToEntry(xkb_keysym_t keysym, uint32 utf32)
{
	int32 byte = KeysymKeyByte(keysym);
	if (byte >= 0)
		return EncodeEntry(byte);
	if (keysym > kUnicodeKeysymBase && keysym <= kUnicodeKeysymBase + 0x10ffff)
		return EncodeEntry(keysym - kUnicodeKeysymBase);
	if (utf32 != 0)
		return EncodeEntry(utf32);
	return KeymapEntry{};
}

void
AppendKeysymName(BString& text, xkb_keysym_t keysym)
{
	char name[64];
	bool unnamed = keysym >= kUnicodeKeysymBase
		&& IsControlCharacter(keysym - kUnicodeKeysymBase);
	if (unnamed || xkb_keysym_get_name(keysym, name, sizeof(name)) < 0)
		snprintf(name, sizeof(name), "0x%x", keysym);
	text << name;
}

} // namespace BPrivate
