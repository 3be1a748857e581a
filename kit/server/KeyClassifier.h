// Turns Be raw key events into the layer's key messages from the current
// system keymap (get_key_map, read again at the first key after the display
// saw the store replaced), and keeps the modifier and lock state that those
// keys build.
#ifndef _KEY_CLASSIFIER_H
#define _KEY_CLASSIFIER_H

#include <KeyboardDefs.h>
#include <Message.h>

#include <memory>
#include <string>
#include <sys/types.h>

namespace BPrivate {

class KeyClassifier {
public:
	KeyClassifier();
	~KeyClassifier();

	// The message for `key` going down or up at `when`; false when the key
	// is a repeat that says nothing new (a held modifier). Updates the
	// modifier state.
	bool Classify(uint32 key, bool down, bigtime_t when, BMessage* message);
	uint32 Modifiers() const { return fModifiers; }
	// The store was replaced: the next key reads the keymap again.
	void KeymapChanged() { fStale = true; }

private:
	void ReloadIfStale();
	int32 RoleOf(uint32 key) const;
	bool ApplyModifierKey(int32 role, bool down);
	int32 TableFor(uint32 modifiers) const;
	std::string BytesOf(uint32 key, int32 table) const;

	key_map* fMap;
	char* fChars;
	bool fStale;
	bool fLoaded;
	uint32 fModifiers;
	uint8 fHeld[16];
};

} // namespace BPrivate

#endif
