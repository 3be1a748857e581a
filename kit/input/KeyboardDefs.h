// The keyboard part of the Be interface definitions: the system keymap record,
// the held-key record and the calls that hand them out.
#ifndef _KEYBOARD_DEFS_H
#define _KEYBOARD_DEFS_H

#include <SupportDefs.h>

// Modifier bits of key_info::modifiers and of the "modifiers" message field.
enum {
	B_SHIFT_KEY = 0x00000001,
	B_COMMAND_KEY = 0x00000002,
	B_CONTROL_KEY = 0x00000004,
	B_CAPS_LOCK = 0x00000008,
	B_SCROLL_LOCK = 0x00000010,
	B_NUM_LOCK = 0x00000020,
	B_OPTION_KEY = 0x00000040,
	B_MENU_KEY = 0x00000080,
	B_LEFT_SHIFT_KEY = 0x00000100,
	B_RIGHT_SHIFT_KEY = 0x00000200,
	B_LEFT_COMMAND_KEY = 0x00000400,
	B_RIGHT_COMMAND_KEY = 0x00000800,
	B_LEFT_CONTROL_KEY = 0x00001000,
	B_RIGHT_CONTROL_KEY = 0x00002000,
	B_LEFT_OPTION_KEY = 0x00004000,
	B_RIGHT_OPTION_KEY = 0x00008000
};

// The system keymap as get_key_map hands it out. Each map holds, per raw key
// code, an offset into the character buffer, where a count byte is followed
// by that many UTF-8 bytes (count 0: no character).
typedef struct {
	uint32 version;
	uint32 caps_key;
	uint32 scroll_key;
	uint32 num_key;
	uint32 left_shift_key;
	uint32 right_shift_key;
	uint32 left_command_key;
	uint32 right_command_key;
	uint32 left_control_key;
	uint32 right_control_key;
	uint32 left_option_key;
	uint32 right_option_key;
	uint32 menu_key;
	uint32 lock_settings;
	int32 control_map[128];
	int32 option_caps_shift_map[128];
	int32 option_caps_map[128];
	int32 option_shift_map[128];
	int32 option_map[128];
	int32 caps_shift_map[128];
	int32 caps_map[128];
	int32 shift_map[128];
	int32 normal_map[128];
	int32 acute_dead_key[32];
	int32 grave_dead_key[32];
	int32 circumflex_dead_key[32];
	int32 dieresis_dead_key[32];
	int32 tilde_dead_key[32];
	uint32 acute_tables;
	uint32 grave_tables;
	uint32 circumflex_tables;
	uint32 dieresis_tables;
	uint32 tilde_tables;
} key_map;

// The keys held at one moment: bit 7 of key_states[j] is key 8·j, bit 0 is
// key 8·j + 7.
typedef struct {
	uint32 modifiers;
	uint8 key_states[16];
} key_info;

// Hands out a malloc'd copy of the system keymap and its character buffer;
// the caller releases both with free().
void get_key_map(key_map** map, char** chars);

// Reads the keys held right now; implemented by the display backend.
status_t get_key_info(key_info* info);

#endif
