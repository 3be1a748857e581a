// Interface Kit definitions: system colours, borders, orientations,
// alignments, the bytes of the special keys, and the keyboard records.
#ifndef _INTERFACE_DEFS_H
#define _INTERFACE_DEFS_H

#include <GraphicsDefs.h>
#include <KeyboardDefs.h>

enum color_which {
	B_PANEL_BACKGROUND_COLOR = 1,
	B_MENU_BACKGROUND_COLOR = 2,
	B_WINDOW_TAB_COLOR = 3,
	B_KEYBOARD_NAVIGATION_COLOR = 4,
	B_DESKTOP_COLOR = 5,
	B_MENU_SELECTION_BACKGROUND_COLOR = 6,
	B_MENU_ITEM_TEXT_COLOR = 7,
	B_MENU_SELECTED_ITEM_TEXT_COLOR = 8,
	B_PANEL_TEXT_COLOR = 10,
	B_CONTROL_BACKGROUND_COLOR = 11,
	B_CONTROL_TEXT_COLOR = 12,
	B_CONTROL_BORDER_COLOR = 13,
	B_CONTROL_HIGHLIGHT_COLOR = 14,
	B_NAVIGATION_BASE_COLOR = 15,
	B_DOCUMENT_BACKGROUND_COLOR = 17,
	B_DOCUMENT_TEXT_COLOR = 18,
	B_LIST_BACKGROUND_COLOR = 40,
	B_LIST_SELECTED_BACKGROUND_COLOR = 41,
	B_SHINE_COLOR = 100,
	B_SHADOW_COLOR = 101
};

// The system colour `which`; black for an unknown one.
rgb_color ui_color(color_which which);

enum border_style { B_PLAIN_BORDER, B_FANCY_BORDER, B_NO_BORDER };

enum orientation { B_HORIZONTAL, B_VERTICAL };

enum alignment { B_ALIGN_LEFT, B_ALIGN_RIGHT, B_ALIGN_CENTER };

// The first byte that the special keys give.
enum {
	B_BACKSPACE = 0x08,
	B_RETURN = 0x0a,
	B_ENTER = 0x0a,
	B_SPACE = 0x20,
	B_TAB = 0x09,
	B_ESCAPE = 0x1b,
	B_LEFT_ARROW = 0x1c,
	B_RIGHT_ARROW = 0x1d,
	B_UP_ARROW = 0x1e,
	B_DOWN_ARROW = 0x1f,
	B_INSERT = 0x05,
	B_DELETE = 0x7f,
	B_HOME = 0x01,
	B_END = 0x04,
	B_PAGE_UP = 0x0b,
	B_PAGE_DOWN = 0x0c,
	B_FUNCTION_KEY = 0x10
};

#endif
