#include "PlatformTest.h"
#include "StackBlock.h"

#include "appkit/NSAnimationContext.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSThread.h"
#include "foundation/NSTimer.h"
#include "objc/Methods.h"

#include <memory>
#include <string>
#include <vector>

using platform::sendMessage;

extern "C" id const NSDefaultRunLoopMode;
extern "C" id const NSWindowDidMoveNotification;

namespace {
id classObject(Class cls) { return reinterpret_cast<id>(cls); }
id defaultCenter() {
  return sendMessage<id>(classObject(NSNotificationCenter::classObject()), "defaultCenter");
}
} // namespace

// Each block captures a counted reference, so a test sees when the platform
// has let go of its copy.
using BlockMessages = PlatformTest;

TEST_F(BlockMessages, AnObserverBlockHearsTheNotificationUntilRemoved) {
  auto window = makeWindow();
  auto captured = std::make_shared<int>();
  std::vector<std::string> names;
  std::vector<id> senders;
  id token;
  {
    auto block = makeBlock<void(id)>([&, captured](id notification) {
      names.push_back(
          sendMessage<const char *>(sendMessage<id>(notification, "name"), "UTF8String"));
      senders.push_back(sendMessage<id>(notification, "object"));
    });
    token = sendMessage<id>(defaultCenter(), "addObserverForName:object:queue:usingBlock:",
                            NSWindowDidMoveNotification, window->objcObject(), id{}, block.get());
  }
  EXPECT_EQ(captured.use_count(), 2) << "the centre holds a copy of the block";
  window->setFrame(NSMakeRect(300, 200, 800, 628), true);
  window->setFrame(NSMakeRect(300, 200, 10, 10), true);
  EXPECT_EQ(names, std::vector<std::string>{"NSWindowDidMoveNotification"});
  EXPECT_EQ(senders, std::vector<id>{window->objcObject()});
  sendMessage(defaultCenter(), "removeObserver:", token);
  EXPECT_EQ(captured.use_count(), 1);
}

TEST_F(BlockMessages, ATimerBlockGetsItsTimerAndGoesWhenTheTimerIsInvalidated) {
  auto captured = std::make_shared<int>();
  std::vector<id> firings;
  id timer;
  {
    auto block = makeBlock<void(id)>([&, captured](id t) { firings.push_back(t); });
    timer = sendMessage<id>(classObject(NSTimer::classObject()),
                            "timerWithTimeInterval:repeats:block:", 0.5, true, block.get());
  }
  id loop = sendMessage<id>(classObject(NSRunLoop::classObject()), "mainRunLoop");
  sendMessage(loop, "addTimer:forMode:", timer, NSDefaultRunLoopMode);
  platform::testing::advanceTime(1.1);
  EXPECT_EQ(firings, (std::vector<id>{timer, timer}));
  EXPECT_TRUE(sendMessage<bool>(timer, "isValid"));
  sendMessage(timer, "invalidate");
  EXPECT_FALSE(sendMessage<bool>(timer, "isValid"));
  EXPECT_EQ(captured.use_count(), 1);
}

TEST_F(BlockMessages, AnAnimationGroupsBlocksSetTheContextAndHearTheEnd) {
  auto window = makeWindow();
  window->setAlphaValue(0);
  id animator = sendMessage<id>(window->objcObject(), "animator");
  int completions = 0;
  auto changes = makeBlock<void(id)>([&](id context) {
    sendMessage(context, "setDuration:", 0.5);
    sendMessage(animator, "setAlphaValue:", CGFloat{1});
  });
  auto completion = makeBlock<void()>([&] { ++completions; });
  sendMessage(classObject(NSAnimationContext::classObject()),
              "runAnimationGroup:completionHandler:", changes.get(), completion.get());
  platform::testing::advanceTime(0.25);
  CGFloat halfway = sendMessage<CGFloat>(animator, "alphaValue");
  EXPECT_GT(halfway, 0.2);
  EXPECT_LT(halfway, 0.8);
  EXPECT_EQ(completions, 0);
  platform::testing::advanceTime(0.3);
  EXPECT_EQ(window->alphaValue(), 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(BlockMessages, DispatchAsyncRunsACopyOfTheBlockAndReleasesItOnceRun) {
  auto captured = std::make_shared<int>();
  int runs = 0;
  {
    auto block = makeBlock<void()>([&, captured] { ++runs; });
    dispatch_async(dispatch_get_main_queue(), reinterpret_cast<dispatch_block_t>(block.get()));
  }
  EXPECT_EQ(captured.use_count(), 2);
  platform::testing::runUntilIdle();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(captured.use_count(), 1);
}

TEST_F(BlockMessages, DispatchSyncRunsTheCallersBlockOnTheMainThread) {
  bool onMain = false;
  runOnHostThread([&] {
    auto block = makeBlock<void()>([&] { onMain = NSThread::isMainThread(); });
    dispatch_sync(dispatch_get_main_queue(), reinterpret_cast<dispatch_block_t>(block.get()));
  });
  EXPECT_TRUE(onMain);
}
