/*
 * Keeps shortcuts in a flat list and looks them up by key and modifiers. Add and Find reduce both
 * to the same form before comparing them, but only Add also forces Command onto character keys.
 */
#include "ShortcutList.h"

#include <InterfaceDefs.h>
#include <Message.h>

#include <cctype>

namespace BPrivate {

namespace {

// Sides, locks and the menu key do not tell shortcuts apart.
const uint32 kShortcutModifiers =
	B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY;

uint32
Normalized(uint32 key)
{
	return key < 0x80 ? (uint32)tolower((int)key) : key;
}

bool
IsCharacterKey(uint32 key)
{
	return key >= B_SPACE && key != B_DELETE;
}

uint32
NeededModifiers(uint32 key, uint32 modifiers)
{
	// 'Q' with no modifiers is stored as 'q' with B_COMMAND_KEY, so typing a plain q finds
	// nothing.
	modifiers &= kShortcutModifiers;
	return IsCharacterKey(key) ? modifiers | B_COMMAND_KEY : modifiers;
}

} // namespace

ShortcutList::ShortcutList()
{
}

ShortcutList::~ShortcutList()
{
}

void
ShortcutList::Add(uint32 key, uint32 modifiers, BMessage* message)
{
	if (message == NULL)
		return;
	key = Normalized(key);
	modifiers = NeededModifiers(key, modifiers);
	for (Shortcut& shortcut : fShortcuts) {
		if (shortcut.key == key && shortcut.modifiers == modifiers) {
			shortcut.message.reset(message);
			return;
		}
	}
	fShortcuts.push_back(
		Shortcut{key, modifiers, std::unique_ptr<BMessage>(message)});
}

BMessage*
ShortcutList::Find(const char* bytes, uint32 modifiers) const
{
	if (bytes == NULL || bytes[0] == '\0')
		return NULL;
	// The cast keeps a byte such as 0xC3 from sign-extending to 0xFFFFFFC3 where char is signed.
	const uint32 key = Normalized((uint8)bytes[0]);
	modifiers &= kShortcutModifiers;
	for (const Shortcut& shortcut : fShortcuts) {
		if (shortcut.key == key && shortcut.modifiers == modifiers)
			return shortcut.message.get();
	}
	return NULL;
}

} // namespace BPrivate
