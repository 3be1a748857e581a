/*
 * Answers system colour lookups from one fixed table: ui_color walks the pairs from the top and
 * returns the colour of the first one whose constant matches.
 */
#include <InterfaceDefs.h>

namespace {

struct SystemColor {
	color_which which;
	rgb_color color;
};

// The constants have gaps, such as 41 to 100, so the table is searched rather than indexed. Were a
// constant listed twice, the earlier entry would win.
const SystemColor kSystemColors[] = {
	{B_PANEL_BACKGROUND_COLOR, {216, 216, 216, 255}},
	{B_MENU_BACKGROUND_COLOR, {216, 216, 216, 255}},
	{B_WINDOW_TAB_COLOR, {255, 203, 0, 255}},
	{B_KEYBOARD_NAVIGATION_COLOR, {0, 0, 229, 255}},
	{B_DESKTOP_COLOR, {51, 102, 152, 255}},
	{B_MENU_SELECTION_BACKGROUND_COLOR, {115, 120, 184, 255}},
	{B_MENU_ITEM_TEXT_COLOR, {0, 0, 0, 255}},
	{B_MENU_SELECTED_ITEM_TEXT_COLOR, {255, 255, 255, 255}},
	{B_PANEL_TEXT_COLOR, {0, 0, 0, 255}},
	{B_CONTROL_BACKGROUND_COLOR, {245, 245, 245, 255}},
	{B_CONTROL_TEXT_COLOR, {0, 0, 0, 255}},
	{B_CONTROL_BORDER_COLOR, {152, 152, 152, 255}},
	{B_CONTROL_HIGHLIGHT_COLOR, {102, 152, 203, 255}},
	{B_NAVIGATION_BASE_COLOR, {0, 0, 229, 255}},
	{B_DOCUMENT_BACKGROUND_COLOR, {255, 255, 255, 255}},
	{B_DOCUMENT_TEXT_COLOR, {0, 0, 0, 255}},
	{B_LIST_BACKGROUND_COLOR, {255, 255, 255, 255}},
	{B_LIST_SELECTED_BACKGROUND_COLOR, {184, 184, 184, 255}},
	{B_SHINE_COLOR, {255, 255, 255, 255}},
	{B_SHADOW_COLOR, {0, 0, 0, 255}},
};

} // namespace

rgb_color
ui_color(color_which which)
{
	for (const SystemColor& entry : kSystemColors) {
		if (entry.which == which)
			return entry.color;
	}
	// Black is also a listed colour, so a caller can't tell a miss from a hit.
	return make_color(0, 0, 0);
}
