// Keyboard navigation: Tab and Shift+Tab move the focus among a window's
// navigable views (B_NAVIGABLE, shown, and enabled where they are controls)
// in view-tree order, parents before their children, wrapping around at
// either end.
#ifndef _KEYBOARD_NAVIGATION_H
#define _KEYBOARD_NAVIGATION_H

class BView;
class BWindow;

namespace BPrivate {

// The navigable view after `current` (before it when `forward` is false);
// the first (last) one when `current` is not navigable; NULL when the window
// has none.
BView* NextNavigableView(
	const BWindow* window, const BView* current, bool forward);

} // namespace BPrivate

#endif
