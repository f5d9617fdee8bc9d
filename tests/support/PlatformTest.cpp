#include "PlatformTest.h"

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
  platform::testing::runOnThreadWhileMainLoopRuns(call, "a host-thread call");
  // What the call left for the next turn runs before the test looks, however
  // soon the host thread saw the call return.
  platform::testing::runUntilIdle();
}
