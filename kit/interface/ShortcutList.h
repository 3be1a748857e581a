// A window's keyboard shortcuts: a key with modifiers that posts a message
// to the window. A shortcut on a character key also needs the Command key,
// as on Be, so that typing never triggers one; one on a key that gives no
// character (B_ESCAPE, the arrows, B_FUNCTION_KEY ...) needs exactly the
// modifiers it names. Keys are matched by the first byte the current
// keymap gives them, letters in either case.
#ifndef _SHORTCUT_LIST_H
#define _SHORTCUT_LIST_H

#include <SupportDefs.h>

#include <memory>
#include <vector>

class BMessage;

namespace BPrivate {

class ShortcutList {
public:
	ShortcutList();
	~ShortcutList();

	// Takes ownership of `message`; replaces a shortcut for the same key
	// and modifiers.
	void Add(uint32 key, uint32 modifiers, BMessage* message);
	// The message of the shortcut that a key-down giving `bytes` with
	// `modifiers` held triggers, or NULL.
	BMessage* Find(const char* bytes, uint32 modifiers) const;

private:
	struct Shortcut {
		uint32 key;
		uint32 modifiers;
		std::unique_ptr<BMessage> message;
	};

	std::vector<Shortcut> fShortcuts;
};

} // namespace BPrivate

#endif
