// What the display thread takes from the window threads: every request and
// every region presented, in one step; the regions of one window presented
// before it came join into what it puts.
#include <gtest/gtest.h>

#include "X11RequestQueue.h"

using BPrivate::PixelRect;
using BPrivate::PixelRegion;
using BPrivate::X11RequestQueue;

TEST(X11RequestQueue, PresentsPiledUpAreTakenTogetherPerWindow)
{
	X11RequestQueue queue;
	std::vector<X11RequestQueue::Request> requests;
	X11RequestQueue::DirtyMap dirty;
	int ran = 0;
	queue.Post([&] { ran++; });
	queue.MarkDirty(1, PixelRegion(PixelRect{0, 0, 10, 10}));
	queue.MarkDirty(1, PixelRegion(PixelRect{10, 0, 30, 10}));
	queue.MarkDirty(2, PixelRegion(PixelRect{0, 0, 5, 5}));
	queue.Take(&requests, &dirty);
	ASSERT_EQ(requests.size(), 1u);
	requests[0]();
	EXPECT_EQ(ran, 1);
	ASSERT_EQ(dirty.size(), 2u);
	EXPECT_EQ(dirty[1].Frame(), (PixelRect{0, 0, 30, 10}));
	EXPECT_EQ(dirty[2].Frame(), (PixelRect{0, 0, 5, 5}));

	dirty.clear();
	requests.clear();
	queue.Take(&requests, &dirty);
	EXPECT_TRUE(requests.empty() && dirty.empty()) << "taken only once";
}
