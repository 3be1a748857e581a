#include "SpareThreads.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <pthread.h>
#include <thread>

namespace BPrivate {

namespace {

struct Work {
	std::function<void()> run;
	std::promise<void> done;
};

struct Pool {
	std::mutex lock;
	std::condition_variable handed;
	// Handed to the parked threads, not yet taken by one.
	std::deque<Work> work;
	int parked = 0;
};

// Never destroyed: parked threads wait on it until the process ends.
Pool& sPool = *new Pool;

// A child of fork() has none of the parked threads: its pool starts empty,
// its lock and condition as new.
void
LockForFork()
{
	sPool.lock.lock();
}

void
UnlockAfterFork()
{
	sPool.lock.unlock();
}

void
EmptyInChild()
{
	sPool.work.clear();
	sPool.parked = 0;
	new (&sPool.handed) std::condition_variable;
	sPool.lock.unlock();
}

// An exception out of the work ends the process, as out of any thread.
void
RunWork(Work work)
{
	work.run();
	work.done.set_value();
}

void
Park()
{
	std::unique_lock<std::mutex> lock(sPool.lock);
	sPool.handed.wait(lock, [] { return !sPool.work.empty(); });
	Work work = std::move(sPool.work.front());
	sPool.work.pop_front();
	lock.unlock();
	RunWork(std::move(work));
}

} // namespace

void
SpareThreads::Prepare(int count)
{
	static std::once_flag forks;
	std::call_once(forks,
		[] { pthread_atfork(LockForFork, UnlockAfterFork, EmptyInChild); });
	std::lock_guard<std::mutex> lock(sPool.lock);
	for (; sPool.parked < count; sPool.parked++)
		std::thread(Park).detach();
}

std::future<void>
SpareThreads::Start(std::function<void()> run)
{
	Work work{std::move(run), {}};
	std::future<void> done = work.done.get_future();
	{
		std::lock_guard<std::mutex> lock(sPool.lock);
		if (sPool.parked > 0) {
			sPool.parked--;
			sPool.work.push_back(std::move(work));
			sPool.handed.notify_one();
			return done;
		}
	}
	std::thread(RunWork, std::move(work)).detach();
	return done;
}

} // namespace BPrivate
