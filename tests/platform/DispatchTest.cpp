#include "PlatformTest.h"

#include "dispatch/DispatchCallables.h"
#include "foundation/NSThread.h"

#include <atomic>
#include <thread>
#include <vector>

using Dispatch = PlatformTest;

TEST_F(Dispatch, MainThreadIsTheProcessInitialThread) {
  EXPECT_TRUE(NSThread::isMainThread());
  bool elsewhere = true;
  std::thread([&] { elsewhere = NSThread::isMainThread(); }).join();
  EXPECT_FALSE(elsewhere);
}

TEST_F(Dispatch, SyncRunsTheBlockOnTheMainThreadAndWaitsForIt) {
  bool ranOnMain = false;
  int value = 0;
  runOnHostThread([&] {
    platform::dispatchSync(dispatch_get_main_queue(), [&] {
      ranOnMain = NSThread::isMainThread();
      value = 42;
    });
    EXPECT_EQ(value, 42);
  });
  EXPECT_TRUE(ranOnMain);
}

TEST_F(Dispatch, SyncFunctionFormPassesItsContext) {
  int value = 0;
  runOnHostThread([&] {
    dispatch_sync_f(dispatch_get_main_queue(), &value,
                    [](void *context) { *static_cast<int *>(context) = 7; });
  });
  EXPECT_EQ(value, 7);
}

// Each caller waits on a record of its own, on its stack: every caller must
// get its own closure's work back, and no record may be touched once its
// caller has returned (the sanitizer builds watch for that).
TEST_F(Dispatch, ManyCallersEachGetTheirOwnWorkBack) {
  constexpr int kCallers = 16, kCalls = 200;
  std::vector<int> wrong(kCallers, 0);
  std::atomic<int> finished{0};
  int running = 0, overlaps = 0;
  std::vector<std::thread> callers;
  for (int caller = 0; caller < kCallers; ++caller)
    callers.emplace_back([&, caller] {
      for (int call = 0; call < kCalls; ++call) {
        int seen = -1;
        platform::dispatchSync(dispatch_get_main_queue(), [&] {
          overlaps += running++ != 0;
          seen = caller * kCalls + call;
          --running;
        });
        wrong[caller] += seen != caller * kCalls + call;
      }
      ++finished;
    });
  platform::testing::runMainLoopUntil([&] { return finished == kCallers; }, "every caller");
  for (auto &caller : callers)
    caller.join();
  EXPECT_EQ(wrong, std::vector<int>(kCallers, 0));
  EXPECT_EQ(overlaps, 0);
}

TEST_F(Dispatch, AsyncBlocksRunInOrderOnTheNextTurn) {
  std::vector<int> order;
  for (int i = 0; i < 3; ++i)
    platform::dispatchAsync(dispatch_get_main_queue(), [&order, i] { order.push_back(i); });
  EXPECT_TRUE(order.empty());
  platform::testing::runMainLoopUntil([&] { return order.size() == 3; }, "three blocks");
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(Dispatch, OnceRunsItsBlockOnce) {
  static dispatch_once_t token;
  int runs = 0;
  for (int i = 0; i < 3; ++i)
    platform::dispatchOnce(&token, [&] { ++runs; });
  EXPECT_EQ(runs, 1);
}

using DispatchDeathTest = PlatformTest;

TEST_F(DispatchDeathTest, SyncOntoTheMainQueueFromTheMainThreadAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(platform::dispatchSync(dispatch_get_main_queue(), [] {}), "would deadlock");
}

TEST_F(DispatchDeathTest, ANullBlockOrAQueueOtherThanTheMainQueueAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(dispatch_async(dispatch_get_main_queue(), nullptr),
               "dispatch_async called with a NULL block");
  EXPECT_DEATH(dispatch_sync(dispatch_get_main_queue(), nullptr),
               "dispatch_sync called with a NULL block");
  EXPECT_DEATH(dispatch_once(nullptr, nullptr), "dispatch_once called with a NULL block");
  int notAQueue = 0;
  EXPECT_DEATH(platform::dispatchAsync(reinterpret_cast<dispatch_queue_t>(&notAQueue), [] {}),
               "supports only the main queue");
}

// The thread's end wakes the main thread, which waits for nothing else: work
// that queues nothing and work that queues its own call both return, and no
// poll is there to find the end instead (a missing wake hangs to the bound).
TEST_F(Dispatch, AThreadsEndWakesTheMainLoopThatRunsWhileItWorks) {
  int queued = 0;
  for (int i = 0; i < 200; ++i) {
    platform::testing::runOnThreadWhileMainLoopRuns([] {}, "work that queues nothing");
    platform::testing::runOnThreadWhileMainLoopRuns(
        [&] { platform::dispatchSync(dispatch_get_main_queue(), [&] { ++queued; }); },
        "a synchronous call");
  }
  EXPECT_EQ(queued, 200);
}
