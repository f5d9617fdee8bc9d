#include "RuntimeTesting.h"

#include "frameworks/Blocks.h"
#include "objc/AutoreleasePool.h"

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

// Several host threads use the same objects at once, as the libraries' exports
// may; run under the thread sanitizer, these show the runtime's locking.
using RuntimeThreads = PlatformTest;

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 500;

id newObject() { return send<id>(NSObject::classObject(), "new"); }

template <class Work> void onThreads(Work work) {
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      start.arrive_and_wait();
      work();
    });
  for (auto &thread : threads)
    thread.join();
}

} // namespace

TEST_F(RuntimeThreads, RetainsReleasesAndWeakLoadsBalance) {
  id object = newObject();
  auto gone = watch(object);
  id location = nullptr;
  objc_storeWeak(&location, object);
  std::atomic<int> wrongLoads{0};
  onThreads([&] {
    for (int i = 0; i < kRounds; ++i) {
      platform::AutoreleaseScope pool;
      send<id>(object, "retain");
      if (objc_loadWeak(&location) != object)
        ++wrongLoads;
      send<id>(object, "autorelease");
      send<id>(object, "retain");
      send<void>(object, "release");
    }
  });
  EXPECT_EQ(wrongLoads, 0);
  EXPECT_EQ(retainCount(object), 1u);
  send<void>(object, "release");
  EXPECT_TRUE(gone.expired());
  platform::AutoreleaseScope pool;
  EXPECT_EQ(objc_loadWeak(&location), nullptr);
  objc_storeWeak(&location, nullptr);
}

// Whoever loads the reference while the last owner lets go on another
// thread gets either nil or an object that lives to the end of its pool.
TEST_F(RuntimeThreads, WeakLoadsRaceTheLastRelease) {
  for (int round = 0; round < 20; ++round) {
    id object = newObject();
    id location = nullptr;
    objc_storeWeak(&location, object);
    std::latch loading(kThreads + 1);
    std::vector<std::thread> loaders;
    for (int t = 0; t < kThreads; ++t)
      loaders.emplace_back([&] {
        loading.arrive_and_wait();
        for (bool seen = true; seen;) {
          platform::AutoreleaseScope pool;
          id loaded = objc_loadWeak(&location);
          seen = loaded != nullptr;
          if (seen)
            send<unsigned long>(loaded, "hash");
        }
      });
    loading.arrive_and_wait();
    send<void>(object, "release");
    for (auto &loader : loaders)
      loader.join();
    objc_storeWeak(&location, nullptr);
  }
}

TEST_F(RuntimeThreads, HeapBlocksAreCopiedAndReleasedFromSeveralThreads) {
  auto counter = std::make_shared<int>(0);
  std::weak_ptr<int> capture = counter;
  void *heap = nullptr;
  {
    auto block = objc::makeBlock<void()>([counter] { ++*counter; });
    heap = _Block_copy(block);
  }
  counter.reset();
  onThreads([heap] {
    for (int i = 0; i < kRounds; ++i)
      _Block_release(_Block_copy(heap));
  });
  EXPECT_FALSE(capture.expired());
  _Block_release(heap);
  EXPECT_TRUE(capture.expired());
}
