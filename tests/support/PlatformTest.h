#pragma once

#include "appkit/NSApplication.h"
#include "appkit/NSWindow.h"
#include "dispatch/DispatchCallables.h"
#include "objc/AutoreleasePool.h"
#include "testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

inline constexpr NSWindowStyleMask kStandardStyle =
    NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable |
    NSWindowStyleMaskResizable;

// Every case starts from the same world: a fresh application, no windows,
// manual time.
class PlatformTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // With defer, the window has no number until it is first ordered in.
  std::shared_ptr<NSWindow> makeWindow(NSRect contentRect = NSMakeRect(100, 100, 800, 600),
                                       NSWindowStyleMask style = kStandardStyle,
                                       bool defer = false);

private:
  // A case's main-thread work runs inside a pool, as an application's event
  // handling does.
  platform::AutoreleaseScope pool_;
};

// Runs call on a thread of its own, as the host does, while this (main)
// thread runs the main queue, then lets the work it left for the next turn
// run; returns what call returned.
template <class Call> auto callFromHostThread(Call &&call) -> decltype(call());

void runOnHostThread(const std::function<void()> &call);

template <class Call> auto callFromHostThread(Call &&call) -> decltype(call()) {
  decltype(call()) result{};
  runOnHostThread([&] { result = call(); });
  return result;
}
