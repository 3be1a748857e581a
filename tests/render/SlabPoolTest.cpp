// The pool's blocks: each whole while the others come and go, on one
// thread or several; the room of blocks let go of taken again, by blocks of
// any size once a slab is empty; blocks larger than a slab, and those past
// the pool's room, mapped on their own.
#include "SlabPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using BPrivate::SlabPool;

namespace {

struct Block {
	uint8* data;
	size_t size;
	uint8 mark;
};

Block
Take(SlabPool& pool, size_t size, uint8 mark)
{
	Block block{static_cast<uint8*>(pool.Allocate(size)), size, mark};
	std::fill(block.data, block.data + size, mark);
	return block;
}

// Whether every byte of the block is still its mark.
bool
IsWhole(const Block& block)
{
	return std::all_of(block.data, block.data + block.size,
		[&](uint8 byte) { return byte == block.mark; });
}

// Sizes of every class and a few past a slab.
std::vector<size_t>
Sizes()
{
	std::vector<size_t> sizes;
	for (size_t size = 1; size <= 3 * SlabPool::kSlabSize;
		 size = size * 5 / 4 + 1)
		sizes.push_back(size);
	return sizes;
}

} // namespace

TEST(SlabPool, BlocksStayWholeAndTheirRoomIsTakenAgain)
{
	SlabPool pool(1 << 20);
	std::vector<Block> blocks;
	for (int pass = 0; pass < 3; pass++) {
		for (size_t size : Sizes())
			blocks.push_back(Take(pool, size, (uint8)blocks.size()));
		const size_t touched = pool.Touched();
		// Every other block let go of, and as many taken again: the pool
		// grows no further.
		std::vector<Block> kept;
		for (size_t i = 0; i < blocks.size(); i++) {
			if (i % 2 == 0)
				pool.Free(blocks[i].data, blocks[i].size);
			else
				kept.push_back(blocks[i]);
		}
		for (size_t i = 0; i < blocks.size(); i += 2)
			kept.push_back(Take(pool, blocks[i].size, (uint8)(i + pass)));
		EXPECT_EQ(pool.Touched(), touched) << pass;
		for (const Block& block : kept)
			ASSERT_TRUE(IsWhole(block)) << block.size;
		blocks = kept;
	}
	for (const Block& block : blocks)
		pool.Free(block.data, block.size);
	EXPECT_EQ(pool.InUse(), 0u);
}

TEST(SlabPool, AnEmptySlabServesAnySize)
{
	SlabPool pool(1 << 20);
	std::vector<Block> small;
	for (int i = 0; i < 2000; i++)
		small.push_back(Take(pool, 48, (uint8)i));
	const size_t touched = pool.Touched();
	for (const Block& block : small)
		pool.Free(block.data, block.size);
	std::vector<Block> large;
	// As many slabs of blocks eight times as large as the small ones took.
	const size_t perSlab = SlabPool::kSlabSize / 4096;
	while (large.size() < touched / SlabPool::kSlabSize * perSlab)
		large.push_back(Take(pool, 4096, 7));
	EXPECT_EQ(pool.Touched(), touched);
	for (const Block& block : large) {
		EXPECT_TRUE(IsWhole(block));
		pool.Free(block.data, block.size);
	}
}

TEST(SlabPool, BlocksPastItsRoomAreMappedOnTheirOwn)
{
	SlabPool pool(2 * SlabPool::kSlabSize);
	std::vector<Block> blocks;
	for (int i = 0; i < 40; i++)
		blocks.push_back(Take(pool, 4000, (uint8)i));
	blocks.push_back(Take(pool, 5 * SlabPool::kSlabSize, 99));
	EXPECT_EQ(pool.Touched(), 2 * SlabPool::kSlabSize);
	for (const Block& block : blocks) {
		EXPECT_TRUE(IsWhole(block));
		pool.Free(block.data, block.size);
	}
	EXPECT_EQ(pool.InUse(), 0u);
}

// Threads taking and letting go of blocks at once, each letting go of some
// that another took.
TEST(SlabPool, ThreadsShareIt)
{
	SlabPool pool(4 << 20);
	const std::vector<size_t> sizes = Sizes();
	std::vector<std::vector<Block>> taken(4);
	std::vector<std::thread> threads;
	for (size_t t = 0; t < taken.size(); t++) {
		threads.emplace_back([&, t] {
			for (int round = 0; round < 20; round++) {
				for (size_t i = 0; i < sizes.size(); i++)
					taken[t].push_back(
						Take(pool, sizes[i] % 5000 + 1, (uint8)(t + i)));
				for (size_t i = 0; i < taken[t].size(); i += 2) {
					ASSERT_TRUE(IsWhole(taken[t][i]));
					pool.Free(taken[t][i].data, taken[t][i].size);
				}
				std::vector<Block> kept;
				for (size_t i = 1; i < taken[t].size(); i += 2)
					kept.push_back(taken[t][i]);
				taken[t] = kept;
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	for (const auto& blocks : taken) {
		for (const Block& block : blocks) {
			EXPECT_TRUE(IsWhole(block));
			pool.Free(block.data, block.size);
		}
	}
	EXPECT_EQ(pool.InUse(), 0u);
}
