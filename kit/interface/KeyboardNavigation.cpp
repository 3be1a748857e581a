/*
 * Flattens the window's view tree into a list of focus candidates on each call, finds the current
 * view in it and steps one place round.
 */
#include "KeyboardNavigation.h"

#include <Control.h>
#include <View.h>
#include <Window.h>

#include <algorithm>
#include <vector>

namespace BPrivate {

namespace {

void
CollectNavigable(BView* view, std::vector<BView*>& views)
{
	// A hidden view drops its whole subtree, while a disabled control drops only itself.
	if (view->IsHidden())
		return;
	const BControl* control = dynamic_cast<const BControl*>(view);
	if ((view->Flags() & B_NAVIGABLE) != 0
		&& (control == NULL || control->IsEnabled()))
		views.push_back(view);
	for (int32 i = 0; i < view->CountChildren(); i++)
		CollectNavigable(view->ChildAt(i), views);
}

} // namespace

BView*
NextNavigableView(const BWindow* window, const BView* current, bool forward)
{
	std::vector<BView*> views;
	for (int32 i = 0; i < window->CountChildren(); i++)
		CollectNavigable(window->ChildAt(i), views);
	if (views.empty())
		return NULL;
	const auto found = std::find(views.begin(), views.end(), current);
	if (found == views.end())
		return forward ? views.front() : views.back();
	const size_t count = views.size();
	const size_t index = size_t(found - views.begin());
	// The index is unsigned, so going back adds count - 1: from 0 of 3, (0 + 2) % 3 gives 2.
	return views[(index + (forward ? 1 : count - 1)) % count];
}

} // namespace BPrivate
