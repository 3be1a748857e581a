// BLooper: its own thread, order, posting from anywhere, locking, quitting.
#include <Looper.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

// A looper knows its handlers, and messages their target, by address: a
// copy would be a handler nobody knows.
static_assert(!std::is_copy_constructible_v<BHandler>);
static_assert(!std::is_copy_assignable_v<BHandler>);
static_assert(!std::is_move_constructible_v<BHandler>);
static_assert(!std::is_move_assignable_v<BHandler>);
static_assert(!std::is_copy_constructible_v<BLooper>);
static_assert(!std::is_copy_assignable_v<BLooper>);

namespace {

const uint32 kStep = 'step';
const uint32 kQuitFromInside = 'quit';

// Records what it receives (under its own lock, for reading from the test)
// and reports its deletion.
class RecordingLooper : public BLooper {
public:
	// The promise is borrowed and must outlive the looper. It can be fulfilled only once, so each
	// looper needs its own; null means that nobody waits for the deletion.
	explicit RecordingLooper(std::promise<void>* deleted = nullptr) :
		BLooper("recorder"),
		fDeleted(deleted)
	{
	}
	~RecordingLooper() override
	{
		if (fDeleted != nullptr)
			fDeleted->set_value();
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kQuitFromInside) {
			// Quit() on the looper's own thread ends in its deletion, so the method returns at
			// once, without touching fRecordLock or any other member.
			Quit();
			return;
		}
		// A message without these fields, such as a bare kStep, is recorded with 0 for both.
		int32 sender = 0, sequence = 0;
		message->FindInt32("sender", &sender);
		message->FindInt32("sequence", &sequence);
		std::lock_guard<std::mutex> lock(fRecordLock);
		fReceived.push_back({message->what, sender, sequence, IsLocked()});
	}

	struct Entry {
		uint32 what;
		int32 sender;
		int32 sequence;
		bool locked;
	};

	// Returns a copy, so a test can walk through the entries while the looper's thread is still
	// adding to its own list.
	std::vector<Entry> Received()
	{
		std::lock_guard<std::mutex> lock(fRecordLock);
		return fReceived;
	}

	// Waits until `count` messages have arrived.
	bool WaitFor(size_t count)
	{
		// Gives up after 5000 sleeps of 1 ms, at least five seconds, so a lost message fails the
		// test instead of hanging it.
		for (int i = 0; i < 5000; i++) {
			if (Received().size() >= count)
				return true;
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return false;
	}

private:
	std::promise<void>* fDeleted;
	std::mutex fRecordLock;
	std::vector<Entry> fReceived;
};

BMessage
Numbered(int32 sender, int32 sequence)
{
	BMessage message(kStep);
	message.AddInt32("sender", sender);
	message.AddInt32("sequence", sequence);
	return message;
}

} // namespace

TEST(Looper, MessagesPostedBeforeRunComeFirstAndInOrder)
{
	std::promise<void> deleted;
	RecordingLooper* looper = new RecordingLooper(&deleted);
	for (int32 i = 0; i < 3; i++) {
		BMessage message = Numbered(0, i);
		ASSERT_EQ(looper->PostMessage(&message), B_OK);
	}
	// Three messages from sender 0 are already queued here. The one from sender 1 is posted after
	// the start and must end up at index 3.
	looper->Run();
	BMessage after = Numbered(1, 0);
	looper->PostMessage(&after);
	ASSERT_TRUE(looper->WaitFor(4));

	const auto received = looper->Received();
	for (int32 i = 0; i < 3; i++) {
		EXPECT_EQ(received[i].sender, 0);
		EXPECT_EQ(received[i].sequence, i);
	}
	EXPECT_EQ(received[3].sender, 1);
	EXPECT_TRUE(received[0].locked) << "dispatched with the looper locked";
	looper->PostMessage(kQuitFromInside);
	// The promise lives on this stack and the looper's thread fulfils it, so the test may not
	// return before the deletion.
	deleted.get_future().wait();
}

// Four threads post 200 messages each, 800 in all. They may interleave in any way; only the order
// within one sender is fixed.
TEST(Looper, KeepsEachSendersOrderAcrossThreads)
{
	std::promise<void> deleted;
	RecordingLooper* looper = new RecordingLooper(&deleted);
	looper->Run();
	const int32 kSenders = 4, kEach = 200;
	std::vector<std::thread> senders;
	for (int32 sender = 0; sender < kSenders; sender++) {
		senders.emplace_back([looper, sender] {
			for (int32 i = 0; i < kEach; i++) {
				BMessage message = Numbered(sender, i);
				looper->PostMessage(&message, looper);
			}
		});
	}
	for (std::thread& sender : senders)
		sender.join();
	ASSERT_TRUE(looper->WaitFor(kSenders * kEach));

	std::vector<int32> next(kSenders, 0);
	// Each sender's entries have to count up from 0 without a gap, so a lost, doubled or swapped
	// message shows up as a mismatch.
	for (const auto& entry : looper->Received())
		EXPECT_EQ(entry.sequence, next[entry.sender]++);
	// Quit() is called with the lock held and no Unlock follows, because the looper may be gone by
	// then.
	looper->Lock();
	looper->Quit();
	deleted.get_future().wait();
}

TEST(Looper, PostCopiesTheMessage)
{
	std::promise<void> deleted;
	RecordingLooper* looper = new RecordingLooper(&deleted);
	BMessage message = Numbered(5, 1);
	looper->PostMessage(&message);
	// The looper is not running yet, so the first message is still queued when its source changes.
	// A queue that kept a reference would deliver 2 twice.
	message.ReplaceInt32("sequence", 2);
	looper->PostMessage(&message);
	looper->Run();
	ASSERT_TRUE(looper->WaitFor(2));
	EXPECT_EQ(looper->Received()[0].sequence, 1);
	EXPECT_EQ(looper->Received()[1].sequence, 2);
	looper->PostMessage(kQuitFromInside);
	deleted.get_future().wait();
}

TEST(Looper, LockNestsAndExcludesOtherThreads)
{
	std::promise<void> deleted;
	RecordingLooper* looper = new RecordingLooper(&deleted);
	looper->Run();
	ASSERT_TRUE(looper->Lock());
	ASSERT_TRUE(looper->Lock());
	EXPECT_TRUE(looper->IsLocked());

	std::atomic<bool> released{false};
	std::atomic<bool> sawReleased{false};
	std::thread other([&] {
		// IsLocked() speaks for the calling thread: it is false here although the test's thread
		// holds the lock.
		EXPECT_FALSE(looper->IsLocked());
		looper->Lock();
		sawReleased = released.load();
		looper->Unlock();
	});
	looper->Unlock();
	EXPECT_TRUE(looper->IsLocked()) << "one level still held";
	// Gives the other thread time to arrive at Lock(). If one Unlock were enough to let it in, it
	// would read `released` while that is still false.
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	// Set before the last Unlock, so that a thread let in by that Unlock is bound to see true.
	released = true;
	looper->Unlock();
	other.join();
	EXPECT_FALSE(looper->IsLocked());
	EXPECT_TRUE(sawReleased) << "the other thread got the lock only after "
								"the last Unlock";
	looper->Lock();
	looper->Quit();
	deleted.get_future().wait();
}

TEST(Looper, QuitFromInsideDeletesItOnItsThread)
{
	std::promise<void> deleted;
	RecordingLooper* looper = new RecordingLooper(&deleted);
	looper->Run();
	looper->PostMessage(kQuitFromInside);
	// The time limit turns a deletion that never happens into a failure.
	EXPECT_EQ(deleted.get_future().wait_for(std::chrono::seconds(5)),
		std::future_status::ready);
}

TEST(Looper, QuitOfALooperThatNeverRanDeletesItAtOnce)
{
	std::promise<void> deleted;
	RecordingLooper* looper = new RecordingLooper(&deleted);
	looper->PostMessage(kStep);
	looper->Lock();
	looper->Quit();
	// A wait of zero: with no thread to hand the work to, the deletion must be done when Quit()
	// returns, and the message still queued may not hold it up.
	EXPECT_EQ(deleted.get_future().wait_for(std::chrono::seconds(0)),
		std::future_status::ready);
}

TEST(Looper, MessagesToAHandlerReachIt)
{
	std::promise<void> deleted;
	RecordingLooper* looper = new RecordingLooper(&deleted);
	RecordingLooper stranger; // not one of the looper's handlers

	struct Target : BHandler {
		// Atomic because the looper's thread counts and the test's thread reads.
		std::atomic<int32> got{0};
		void MessageReceived(BMessage*) override { got++; }
	} target;
	looper->AddHandler(&target);
	looper->Run();
	looper->PostMessage(kStep, &target);
	looper->PostMessage(kStep, &stranger);
	looper->PostMessage(kStep);
	// Only the last message is meant for the looper itself. Messages are handled in order, so once
	// it has arrived the two before it are settled and the target's count can be read without
	// another wait.
	ASSERT_TRUE(looper->WaitFor(1));
	EXPECT_EQ(target.got.load(), 1);
	looper->Lock();
	// The target lives on this stack, so it is taken out, under the lock, before the looper goes.
	looper->RemoveHandler(&target);
	looper->Quit();
	deleted.get_future().wait();
	EXPECT_TRUE(stranger.Received().empty())
		<< "a handler of another looper is not called from this one";
}
