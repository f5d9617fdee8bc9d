#include "PlatformTest.h"

#include <atomic>
#include <thread>

void PlatformTest::SetUp() {
  platform::testing::reset();
  platform::testing::useManualTime();
  NSApplication::sharedApplication();
}

void PlatformTest::TearDown() { platform::testing::reset(); }

std::shared_ptr<NSWindow> PlatformTest::makeWindow(NSRect contentRect, NSWindowStyleMask style,
                                                   bool defer) {
  return alloc<NSWindow>()->initWithContentRect(contentRect, style, NSBackingStoreBuffered, defer);
}

void runOnHostThread(const std::function<void()> &call) {
  std::atomic<bool> done{false};
  std::thread host([&] {
    call();
    done = true;
  });
  platform::testing::runMainLoopUntil([&] { return done.load(); }, "a host-thread call");
  host.join();
  // What the call left for the next turn runs before the test looks, however
  // soon the host thread saw the call return.
  platform::testing::runUntilIdle();
}
