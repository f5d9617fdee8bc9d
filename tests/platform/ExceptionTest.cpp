#include "PlatformTest.h"
#include "Raises.h"

#include "dispatch/DispatchCallables.h"
#include "objc/AutoreleasePool.h"
#include "objc/Methods.h"

#include <thread>

using platform::sendMessage;

namespace {
// One object in an array, read past its end.
void readPastTheEnd() {
  platform::AutoreleaseScope pool;
  sendMessage<id>(platform::arrayOfObjects({alloc<NSObject>()}), "objectAtIndex:", NSUInteger{3});
}
} // namespace

using Exceptions = PlatformTest;

// As with the modern runtime, where a raise is a C++ throw.
TEST_F(Exceptions, ARaiseUnwindsAsACppExceptionThatCatchAllCatches) {
  bool caught = false;
  try {
    readPastTheEnd();
  } catch (...) {
    caught = true;
  }
  EXPECT_TRUE(caught);
  EXPECT_TRUE(
      raises(readPastTheEnd, NSRangeException,
             "^\\*\\*\\* -\\[NSArray objectAtIndex:\\]: index 3 beyond bounds \\[0 \\.\\. 0\\]$"));
}

TEST_F(Exceptions, OneRaisedByWorkOnTheMainQueueEndsTheProcessThereWithItsReport) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        platform::dispatchAsync(dispatch_get_main_queue(), readPastTheEnd);
        platform::testing::runUntilIdle();
      },
      "\\*\\*\\* Terminating app due to uncaught exception 'NSRangeException', reason: "
      "'\\*\\*\\* -\\[NSArray objectAtIndex:\\]: index 3 beyond bounds \\[0 \\.\\. 0\\]'");
  // A caller waiting in dispatch_sync is never let go by an exception.
  EXPECT_DEATH(
      {
        std::thread host(
            [] { platform::dispatchSync(dispatch_get_main_queue(), [] { readPastTheEnd(); }); });
        platform::testing::runMainLoopUntil([] { return false; }, "the raise");
        host.join();
      },
      "Terminating app due to uncaught exception 'NSRangeException'");
}
