// What the display thread takes from the window threads: a present midway
// through drawing waits up to the hold-back for the rest, the end of the
// drawing goes at once and takes the earlier part with it.
#include <gtest/gtest.h>

#include "X11RequestQueue.h"

#include <thread>

using BPrivate::PixelRect;
using BPrivate::PixelRegion;
using BPrivate::X11RequestQueue;

TEST(X11RequestQueue, APresentMidwayWaitsForTheRestUpToTheHoldBack)
{
	X11RequestQueue queue;
	std::vector<X11RequestQueue::Request> requests;
	X11RequestQueue::DirtyMap dirty;
	queue.MarkDirty(1, PixelRegion(PixelRect{0, 0, 10, 10}), true);
	const int timeoutMs = queue.Take(&requests, &dirty);
	EXPECT_TRUE(dirty.empty());
	EXPECT_GT(timeoutMs, 0);
	EXPECT_LE(timeoutMs, X11RequestQueue::kHoldBackMs);

	queue.MarkDirty(1, PixelRegion(PixelRect{20, 0, 30, 10}));
	EXPECT_EQ(queue.Take(&requests, &dirty), -1);
	ASSERT_EQ(dirty.count(1), 1u);
	EXPECT_EQ(dirty[1].Frame(), (PixelRect{0, 0, 30, 10}))
		<< "the end of the drawing takes the earlier part with it";

	dirty.clear();
	queue.MarkDirty(2, PixelRegion(PixelRect{0, 0, 5, 5}), true);
	std::this_thread::sleep_for(
		std::chrono::milliseconds(X11RequestQueue::kHoldBackMs + 2));
	EXPECT_EQ(queue.Take(&requests, &dirty), -1);
	EXPECT_EQ(dirty.count(2), 1u) << "put once the hold-back is over";
}
