#include "XkbRoles.h"

#include <cstring>

namespace BPrivate {

// Command is Alt and option the level-three shift (Be's option tables are the
// third and fourth levels); Scroll Lock and Menu set no modifier.
const XkbRole kXkbRoles[kKeymapModifierCount] = {
	{XKB_KEY_Caps_Lock, "Lock"},
	{XKB_KEY_Scroll_Lock, nullptr},
	{XKB_KEY_Num_Lock, "Mod2"},
	{XKB_KEY_Shift_L, "Shift"},
	{XKB_KEY_Shift_R, "Shift"},
	{XKB_KEY_Alt_L, "Mod1"},
	{XKB_KEY_Alt_R, "Mod1"},
	{XKB_KEY_Control_L, "Control"},
	{XKB_KEY_Control_R, "Control"},
	{XKB_KEY_ISO_Level3_Shift, "Mod5"},
	{XKB_KEY_ISO_Level3_Shift, "Mod5"},
	{XKB_KEY_Menu, nullptr},
};

const char* const kRealModifierNames[8] = {
	"Shift", "Lock", "Control", "Mod1", "Mod2", "Mod3", "Mod4", "Mod5"};

unsigned
RealModifierMask(const char* name)
{
	for (unsigned bit = 0; name != nullptr && bit < 8; bit++) {
		if (strcmp(kRealModifierNames[bit], name) == 0)
			return 1u << bit;
	}
	return 0;
}

} // namespace BPrivate
