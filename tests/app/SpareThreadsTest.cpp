// Parked threads take the work handed to them, one work each and at the
// same time, and a child of fork(), which has none of them, still gets its
// work run.
#include "SpareThreads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using BPrivate::SpareThreads;
using namespace std::chrono_literals;

// Works that only end together: they must run on threads of their own.
TEST(SpareThreads, RunsEachWorkOnAThreadOfItsOwn)
{
	SpareThreads::Prepare(2);
	std::latch together(3);
	std::future<void> first =
		SpareThreads::Start([&] { together.arrive_and_wait(); });
	std::future<void> second =
		SpareThreads::Start([&] { together.arrive_and_wait(); });
	// A third, when none is parked any more, on a new thread.
	std::future<void> third =
		SpareThreads::Start([&] { together.arrive_and_wait(); });
	for (std::future<void>* done : {&first, &second, &third})
		EXPECT_EQ(done->wait_for(10s), std::future_status::ready);
}

TEST(SpareThreads, AChildOfForkGetsItsWorkRun)
{
#if defined(__SANITIZE_THREAD__)
	GTEST_SKIP() << "ThreadSanitizer ends a child of a multi-threaded fork "
					"that starts a thread";
#elif defined(__SANITIZE_ADDRESS__)
	// Its own state is not made safe across fork: the child's thread start
	// hung in 6 of 300 runs (none in 1,000 without it).
	GTEST_SKIP() << "AddressSanitizer can hang a child of a multi-threaded "
					"fork that starts a thread";
#endif
	SpareThreads::Prepare(2);
	const pid_t child = fork();
	if (child == 0) {
		std::future<void> done = SpareThreads::Start([] {});
		_exit(done.wait_for(5s) == std::future_status::ready ? 0 : 1);
	}
	ASSERT_GT(child, 0);
	int status = -1;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
	// The parent's parked threads are still there for it.
	EXPECT_EQ(
		SpareThreads::Start([] {}).wait_for(10s), std::future_status::ready);
}

} // namespace
