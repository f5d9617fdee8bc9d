#include "FileText.h"
#include "LibraryCopy.h"
#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "Raises.h"

#include "ProcessState.h"
#include "appkit/NSView.h"
#include "quartzcore/CALayer.h"

#include <unistd.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

namespace {

// Giving up is for good, so each library is a copy of its own: the copies
// the other tests use keep waiting as before.
class Shutdown : public PlatformTest {
protected:
  static void SetUpTestSuite() {
    frameglass_ = new FrameglassApi(loadLibraryCopy(FRAMEGLASS_LIBRARY));
    buttonbridge_ = new ButtonbridgeApi(loadLibraryCopy(BUTTONBRIDGE_LIBRARY));
  }

  // Waits, without running it, until a host thread's call is queued and the
  // thread sleeps in its wait.
  static void untilWaiting(const std::atomic<pid_t> &thread) {
    while (platform::state().mainQueue.isEmpty() || thread == 0)
      std::this_thread::yield();
    auto stat = "/proc/self/task/" + std::to_string(thread) + "/stat";
    for (;;) {
      std::string text = readFile(stat);
      auto state = text.find(") ");
      if (state != std::string::npos && text[state + 2] == 'S')
        return;
      std::this_thread::yield();
    }
  }

  static inline FrameglassApi *frameglass_ = nullptr;
  static inline ButtonbridgeApi *buttonbridge_ = nullptr;
};

FrameglassApi *shutDownInWork = nullptr;
void shutDownInTheWork() { shutDownInWork->frameglassShutdown(); }

} // namespace

// The main thread runs nothing here: a runtime exiting from its main thread
// while its own thread waits in a call.
TEST_F(Shutdown, WaitingAndLaterCallsGiveTheirFailureValuesAndQueuedWorkNeverRuns) {
  auto window = makeWindow();
  window->makeKeyAndOrderFront(nullptr);
  std::atomic<pid_t> cornerCaller{0}, numberCaller{0};
  auto corner = std::async(std::launch::async, [&] {
    cornerCaller = gettid();
    return frameglass_->setWindowCornerRadius(window->handle(), 8);
  });
  untilWaiting(cornerCaller);
  auto number = std::async(std::launch::async, [&] {
    numberCaller = gettid();
    return buttonbridge_->traffic_lights_main_window_id();
  });
  untilWaiting(numberCaller);
  frameglass_->frameglassShutdown();
  EXPECT_FALSE(corner.get());
  buttonbridge_->buttonbridgeShutdown();
  EXPECT_EQ(number.get(), -1);

  // Later calls answer at once, from any thread, and what was queued finds
  // its caller gone and does nothing.
  auto later = std::async(std::launch::async, [&] {
    return std::pair{frameglass_->ensureWindowShadow(window->handle()),
                     buttonbridge_->traffic_lights_set_button_enabled(1, 0, 0)};
  });
  auto [shadow, enabled] = later.get();
  EXPECT_FALSE(shadow);
  EXPECT_EQ(enabled, 1);
  EXPECT_FALSE(frameglass_->setWindowCornerRadius(window->handle(), 8));
  EXPECT_NE(std::string(frameglass_->frameglassLastError()).find("shut down"), std::string::npos);
  EXPECT_EQ(buttonbridge_->traffic_lights_main_window_id(), -1);
  EXPECT_NE(std::string(buttonbridge_->buttonbridgeLastError()).find("shut down"),
            std::string::npos);
  platform::testing::runUntilIdle();
  CALayer *layer = window->contentView()->layer().get();
  EXPECT_TRUE(!layer || layer->cornerRadius() == 0);
  EXPECT_EQ(platform::testing::shadowInvalidationCount(*window), 0);
  EXPECT_STREQ(frameglass_->frameglassVersion(), frameglass().frameglassVersion());
}

// Work the main thread has begun is its caller's to the end: the caller
// returns after it, with its answer.
TEST_F(Shutdown, WorkAlreadyRunningFinishesBeforeItsCallerReturns) {
  FrameglassApi *api = shutDownInWork = new FrameglassApi(loadLibraryCopy(FRAMEGLASS_LIBRARY));
  auto window = makeWindow();
  // The last step but one of the call's work gives up the library's waits.
  throwOn<&shutDownInTheWork, bool>(window->contentView()->objcObject(), "ShutdownTestView",
                                    "setClipsToBounds:");
  EXPECT_TRUE(callFromHostThread([&] { return api->setWindowCornerRadius(window->handle(), 8); }));
  EXPECT_EQ(window->contentView()->layer()->cornerRadius(), 8);
  EXPECT_EQ(platform::testing::shadowInvalidationCount(*window), 2);
  EXPECT_FALSE(callFromHostThread([&] { return api->setWindowCornerRadius(window->handle(), 4); }));
  EXPECT_EQ(window->contentView()->layer()->cornerRadius(), 8);
}
