/*
 * Keeps grids drawn into off-screen bitmaps, so that DrawPage has only to copy one, or returns
 * false when the page is not held. DrawNext paints one missing neighbour per call and never `page`
 * itself, which is held only if it was drawn earlier as a neighbour. Both go through the same
 * entries, at most one for a page.
 */
#include "gui/GuiPagesAhead.h"

#include <Bitmap.h>
#include <View.h>

#include "gui/GuiPickerGrid.h"

#include <cstdlib>

namespace {

// The page shown and its two neighbours.
constexpr size_t kHeld = 3;

bool
IsNear(int32 held, int32 page)
{
	// Without the first test an empty bitmap (-1) would count as a neighbour of page 0 and not be
	// reused.
	return held >= 0 && std::abs(held - page) <= 1;
}

} // namespace

GuiPagesAhead::GuiPagesAhead(BRect area) :
	fArea(area)
{
}

GuiPagesAhead::~GuiPagesAhead() = default;

const GuiPagesAhead::Entry*
GuiPagesAhead::Find(int32 page) const
{
	for (const Entry& entry : fEntries) {
		if (entry.page == page)
			return &entry;
	}
	return nullptr;
}

bool
GuiPagesAhead::DrawPage(BView* view, int32 page)
{
	const Entry* entry = Find(page);
	if (entry == nullptr)
		return false;
	view->DrawBitmap(entry->bitmap.get(), fArea.LeftTop());
	return true;
}

int32
GuiPagesAhead::NextMissing(int32 page, int32 pageCount) const
{
	for (int32 neighbour : {page + 1, page - 1}) {
		if (neighbour >= 0 && neighbour < pageCount
			&& Find(neighbour) == nullptr)
			return neighbour;
	}
	return -1;
}

bool
GuiPagesAhead::Missing(int32 page, int32 pageCount) const
{
	return NextMissing(page, pageCount) >= 0;
}

GuiPagesAhead::Entry&
GuiPagesAhead::Reusable(int32 page)
{
	for (Entry& entry : fEntries) {
		if (!IsNear(entry.page, page))
			return entry;
	}
	// Three held pages all near `page` are the page and both neighbours; DrawNext then finds
	// nothing missing and does not come here.
	if (fEntries.size() < kHeld) {
		auto bitmap = std::make_unique<BBitmap>(
			fArea.OffsetToCopy(0, 0), B_BITMAP_ACCEPTS_VIEWS, B_RGB32);
		BView* view =
			new BView(bitmap->Bounds(), "page", B_FOLLOW_NONE, B_WILL_DRAW);
		bitmap->AddChild(view);
		fEntries.push_back(Entry{-1, std::move(bitmap), view});
	}
	return fEntries.back();
}

void
GuiPagesAhead::DrawNext(int32 page, int32 pageCount)
{
	const int32 next = NextMissing(page, pageCount);
	if (next < 0)
		return;
	Entry& entry = Reusable(page);
	entry.bitmap->Lock();
	DrawPickerGrid(entry.view, next);
	// Waits until the grid is in the bitmap, so that DrawPage cannot copy a half-drawn one.
	entry.view->Sync();
	entry.bitmap->Unlock();
	entry.page = next;
}
