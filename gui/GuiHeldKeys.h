// What the key grid and the keyboard window share about held keys: how the
// key_info record holds them and the colour a held key is lit in.
#ifndef GUI_HELD_KEYS_H
#define GUI_HELD_KEYS_H

#include <GraphicsDefs.h>
#include <InterfaceDefs.h>

#include <algorithm>
#include <iterator>

constexpr rgb_color kHeldKeyColor = {250, 210, 0, 255};

// The most significant bit of byte j of key_states is key 8·j.
inline bool
IsKeyHeld(const unsigned char* keyStates, int key)
{
	return (keyStates[key / 8] >> (7 - key % 8)) & 1;
}

// The keys held now; false, leaving *info zero, when none is (or the read
// failed): the windows then keep showing the last combination.
inline bool
ReadHeldKeys(key_info* info)
{
	*info = {};
	get_key_info(info);
	return std::any_of(std::begin(info->key_states), std::end(info->key_states),
		[](uint8 byte) { return byte != 0; });
}

#endif
