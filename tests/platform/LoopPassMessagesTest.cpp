#include "PlatformTest.h"

#include "appkit/NSEvent.h"
#include "appkit/NSView.h"
#include "dispatch/dispatch.h"
#include "foundation/NSTimer.h"
#include "objc/Methods.h"
#include "objc/runtime.h"
#include "quartzcore/CACurrentMediaTime.h"
#include "testing/EventTesting.h"

#include <string>
#include <thread>
#include <vector>

// The platform's mode objects, as a client of the runtime finds them.
extern "C" id const NSDefaultRunLoopMode;
extern "C" id const NSEventTrackingRunLoopMode;
extern "C" id const NSModalPanelRunLoopMode;

using platform::sendMessage;

namespace {
// What a client in another language does: classes by name, messages through
// the runtime's lookup, nothing of the stand-in's C++ side.
id classNamed(const char *name) { return reinterpret_cast<id>(objc_getClass(name)); }
id mainRunLoop() { return sendMessage<id>(classNamed("NSRunLoop"), "mainRunLoop"); }
id application() { return sendMessage<id>(classNamed("NSApplication"), "sharedApplication"); }
id dateIn(double seconds) {
  return sendMessage<id>(classNamed("NSDate"), "dateWithTimeIntervalSinceNow:", seconds);
}
id distantFuture() { return sendMessage<id>(classNamed("NSDate"), "distantFuture"); }

void countRun(void *context) { ++*static_cast<int *>(context); }

class LoopPassMessages : public PlatformTest {};
} // namespace

TEST_F(LoopPassMessages, AHostThreadWaitingOnTheMainQueueIsAnsweredAtTheNextPass) {
  int ran = 0;
  std::thread host([&] { dispatch_sync_f(dispatch_get_main_queue(), &ran, &countRun); });
  // No timer and no date to reach: the pass waits for the host's work.
  EXPECT_TRUE(sendMessage<bool>(mainRunLoop(), "runMode:beforeDate:", NSDefaultRunLoopMode,
                                distantFuture()));
  host.join();
  EXPECT_EQ(ran, 1);
}

namespace {
struct ModeCase {
  const char *name;
  id (*mode)();
  bool drainsTheMainQueue;
};

class ModesThatDrain : public LoopPassMessages, public ::testing::WithParamInterface<ModeCase> {};
} // namespace

TEST_P(ModesThatDrain, AreTheCommonModes) {
  auto &c = GetParam();
  int ran = 0;
  dispatch_async_f(dispatch_get_main_queue(), &ran, &countRun);
  double start = CACurrentMediaTime();
  sendMessage<bool>(mainRunLoop(), "runMode:beforeDate:", c.mode(), dateIn(0.5));
  EXPECT_EQ(ran, c.drainsTheMainQueue ? 1 : 0);
  EXPECT_DOUBLE_EQ(CACurrentMediaTime(), start + (c.drainsTheMainQueue ? 0 : 0.5))
      << "a pass that handled something returns; one that did not waits for the date";
  platform::testing::runUntilIdle();
  EXPECT_EQ(ran, 1) << "left for a mode that drains it";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModesThatDrain,
    ::testing::Values(
        ModeCase{"Default", [] { return NSDefaultRunLoopMode; }, true},
        ModeCase{"EventTracking", [] { return NSEventTrackingRunLoopMode; }, true},
        ModeCase{"ModalPanel", [] { return NSModalPanelRunLoopMode; }, true},
        ModeCase{"OwnMode", [] { return platform::objectFromString("ClientPrivateMode"); }, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LoopPassMessages, RunUntilDateFiresTheTimersUpToTheDateAndDrainsTheQueue) {
  int firings = 0, ran = 0;
  auto timer = NSTimer::timerWithTimeInterval(0.1, true, [&](NSTimer &) { ++firings; });
  NSRunLoop::mainRunLoop()->addTimer(timer, platform::NSDefaultRunLoopMode);
  dispatch_async_f(dispatch_get_main_queue(), &ran, &countRun);
  double start = CACurrentMediaTime();
  sendMessage(mainRunLoop(), "runUntilDate:", dateIn(0.35));
  EXPECT_EQ(firings, 3);
  EXPECT_EQ(ran, 1);
  EXPECT_DOUBLE_EQ(CACurrentMediaTime(), start + 0.35);
  EXPECT_NEAR(sendMessage<double>(dateIn(1), "timeIntervalSinceNow"), 1, 1e-9);
}

namespace {
class ClickedView : public NSView {
public:
  int mouseDowns = 0;
  void mouseDown(const std::shared_ptr<NSEvent> &) override { ++mouseDowns; }
};
} // namespace

TEST_F(LoopPassMessages, AClientLoopTakesEachEventSendsItOnAndUpdatesTheWindows) {
  std::vector<std::string> heard;
  auto center = NSNotificationCenter::defaultCenter();
  std::vector<NSObjectRef> tokens;
  for (const auto *name : {&platform::NSApplicationWillFinishLaunchingNotification,
                           &platform::NSApplicationDidFinishLaunchingNotification,
                           &platform::NSApplicationWillUpdateNotification,
                           &platform::NSApplicationDidUpdateNotification})
    tokens.push_back(center->addObserverForName(
        *name, nullptr, nullptr, [&](NSNotification &n) { heard.push_back(n.name()); }));
  auto window = makeWindow(NSMakeRect(100, 100, 400, 300));
  // Key already, so the click is not the one that activates it.
  window->makeKeyAndOrderFront(nullptr);
  auto view = alloc<ClickedView>();
  view->initWithFrame(NSZeroRect);
  window->setContentView(view);

  id app = application();
  sendMessage(app, "finishLaunching");
  sendMessage(app, "finishLaunching");
  platform::testing::postMouseEvent(NSEventTypeLeftMouseDown, *window, NSMakePoint(50, 50),
                                    CACurrentMediaTime() + 0.2);
  double start = CACurrentMediaTime();
  id event = sendMessage<id>(app, "nextEventMatchingMask:untilDate:inMode:dequeue:", NSEventMaskAny,
                             distantFuture(), NSDefaultRunLoopMode, true);
  ASSERT_NE(event, nullptr);
  EXPECT_DOUBLE_EQ(CACurrentMediaTime(), start + 0.2) << "the event happens at its time";
  sendMessage(app, "sendEvent:", event);
  sendMessage(app, "updateWindows");
  EXPECT_EQ(view->mouseDowns, 1);
  EXPECT_EQ(sendMessage<id>(app, "nextEventMatchingMask:untilDate:inMode:dequeue:", NSEventMaskAny,
                            dateIn(0.1), NSDefaultRunLoopMode, true),
            nullptr)
      << "none left by the date";
  EXPECT_EQ(heard, (std::vector<std::string>{"NSApplicationWillFinishLaunchingNotification",
                                             "NSApplicationDidFinishLaunchingNotification",
                                             "NSApplicationWillUpdateNotification",
                                             "NSApplicationDidUpdateNotification"}));
  for (auto &token : tokens)
    center->removeObserver(token);
}
