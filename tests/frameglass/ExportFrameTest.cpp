#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "Raises.h"

#include "appkit/NSView.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSThread.h"
#include "quartzcore/CALayer.h"
#include "webkit/WKWebView.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <new>
#include <regex>
#include <thread>

namespace {
// Counts heap allocations while armed, on every thread.
std::atomic<bool> countingAllocations{false};
std::atomic<int> allocations{0};
} // namespace

// Not inlined, so that the optimiser pairs calls of new with calls of
// delete, and not the malloc inside one with the free inside the other.
[[gnu::noinline]] void *operator new(std::size_t size) {
  if (countingAllocations.load(std::memory_order_relaxed))
    allocations.fetch_add(1, std::memory_order_relaxed);
  if (void *p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void *p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {
// Every export of the library with a window handle, called with neutral
// arguments.
struct WindowExportCall {
  const char *name;
  bool (*call)(void *window);
};

const WindowExportCall kWindowExports[] = {
    {"ensureWindowShadow", [](void *w) { return frameglass().ensureWindowShadow(w); }},
    {"setWindowShadow", [](void *w) { return frameglass().setWindowShadow(w, false); }},
    {"setWindowCornerRadius", [](void *w) { return frameglass().setWindowCornerRadius(w, 8); }},
    {"setWindowContentMinSize",
     [](void *w) { return frameglass().setWindowContentMinSize(w, 100, 100); }},
    {"performWindowZoom", [](void *w) { return frameglass().performWindowZoom(w); }},
    {"enableWindowVibrancy", [](void *w) { return frameglass().enableWindowVibrancy(w); }},
    // The tint needs the backdrop first.
    {"setWindowBackgroundColor",
     [](void *w) {
       return frameglass().enableWindowVibrancy(w) &&
              frameglass().setWindowBackgroundColor(w, 0.2, 0.4, 0.6, 0.5);
     }},
    // The backdrop's material and its removal need the backdrop first.
    {"setWindowVibrancyMaterial",
     [](void *w) {
       return frameglass().enableWindowVibrancy(w) &&
              frameglass().setWindowVibrancyMaterial(w, 7, 2);
     }},
    {"disableWindowVibrancy",
     [](void *w) {
       return frameglass().enableWindowVibrancy(w) && frameglass().disableWindowVibrancy(w);
     }},
    {"setWindowBackdropRegions",
     [](void *w) {
       const double sidebar[] = {0, 0, 120, 0};
       return frameglass().enableWindowVibrancy(w) &&
              frameglass().setWindowBackdropRegions(w, sidebar, 1);
     }},
    {"setWindowAppearance", [](void *w) { return frameglass().setWindowAppearance(w, 2); }},
    {"setWebViewInspectable", [](void *w) { return frameglass().setWebViewInspectable(w, true); }},
    {"setWindowTrafficLightsPosition",
     [](void *w) { return frameglass().setWindowTrafficLightsPosition(w, 20, 20); }},
    {"setNativeWindowDragRegion",
     [](void *w) { return frameglass().setNativeWindowDragRegion(w, 80, 28); }},
    // The holes need the strip first.
    {"setNativeWindowDragExclusions",
     [](void *w) {
       const double hole[] = {10, 4, 60, 20};
       return frameglass().setNativeWindowDragRegion(w, 0, 28) &&
              frameglass().setNativeWindowDragExclusions(w, hole, 1);
     }},
    {"setWindowGlow",
     [](void *w) {
       return frameglass().setWindowGlow(w, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0, 0, 0, 0, 0, 0, false, 0, 0);
     }},
};

class ExportFrame : public PlatformTest, public ::testing::WithParamInterface<WindowExportCall> {};

std::string exportName(const ::testing::TestParamInfo<WindowExportCall> &info) {
  return info.param.name;
}
} // namespace

TEST_P(ExportFrame, NullHandleReturnsFalseAtOnceWhileTheMainThreadIsBlocked) {
  // The main thread is busy in this test and runs no queue: a hop would hang.
  auto answer = std::async(std::launch::async, [&] { return GetParam().call(nullptr); });
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_FALSE(answer.get());
}

TEST_P(ExportFrame, HandleToAnObjectThatIsNotAWindowGivesFalseAndChangesNothing) {
  auto view = alloc<NSView>()->initWithFrame(NSMakeRect(0, 0, 100, 100));
  EXPECT_FALSE(callFromHostThread([&] { return GetParam().call(view->handle()); }));
  EXPECT_FALSE(GetParam().call(view->handle()));
  EXPECT_EQ(view->layer(), nullptr);
  EXPECT_TRUE(view->subviews().empty());
}

TEST_P(ExportFrame, MainThreadAndHostThreadCallsGiveTheSameResult) {
  // A window as the host makes it, with its web view inside.
  auto window = makeWindow();
  window->contentView()->addSubview(alloc<WKWebView>()->initWithFrame(NSMakeRect(0, 0, 800, 600)));
  bool fromHost = callFromHostThread([&] { return GetParam().call(window->handle()); });
  bool fromMain = GetParam().call(window->handle());
  EXPECT_TRUE(fromHost);
  EXPECT_EQ(fromHost, fromMain);
}

INSTANTIATE_TEST_SUITE_P(AllWindowExports, ExportFrame, ::testing::ValuesIn(kWindowExports),
                         exportName);

namespace {
// The main thread of a foreign client, which seldom has an autorelease pool
// in place: the fixture of every other case has one.
class WithoutAPool : public ::testing::TestWithParam<WindowExportCall> {
protected:
  // What the test itself does runs in pools of its own.
  void SetUp() override {
    platform::testing::reset();
    platform::testing::useManualTime();
    NSApplication::sharedApplication();
    platform::AutoreleaseScope pool;
    window = alloc<NSWindow>()->initWithContentRect(NSMakeRect(100, 100, 800, 600), kStandardStyle,
                                                    NSBackingStoreBuffered, false);
    window->contentView()->addSubview(
        alloc<WKWebView>()->initWithFrame(NSMakeRect(0, 0, 800, 600)));
  }
  void TearDown() override {
    platform::AutoreleaseScope pool;
    window = nullptr;
    platform::testing::reset();
  }

  std::shared_ptr<NSWindow> window;
};
} // namespace

// What the work autoreleases is freed by the export's own pool, so repeated
// calls leave nothing behind.
TEST_P(WithoutAPool, MainThreadCallsLeaveNoObjectsBehind) {
  ::testing::internal::CaptureStderr();
  GetParam().call(window->handle());
  std::size_t live = platform::testing::liveObjectCount();
  for (int i = 0; i < 20; ++i)
    GetParam().call(window->handle());
  EXPECT_EQ(platform::testing::liveObjectCount(), live);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

INSTANTIATE_TEST_SUITE_P(AllWindowExports, WithoutAPool, ::testing::ValuesIn(kWindowExports),
                         exportName);

using ExportFrameBehaviour = PlatformTest;

TEST_F(ExportFrameBehaviour, ResultsAreExactlyZeroOrOne) {
  auto window = makeWindow();
  auto noContent = makeWindow();
  noContent->setContentView(nullptr);
  auto asByte = [](bool b) {
    unsigned char byte;
    std::memcpy(&byte, &b, 1);
    return byte;
  };
  EXPECT_EQ(asByte(frameglass().setWindowCornerRadius(window->handle(), 4)), 1);
  EXPECT_EQ(asByte(frameglass().setWindowCornerRadius(noContent->handle(), 4)), 0);
  EXPECT_EQ(asByte(frameglass().ensureWindowShadow(nullptr)), 0);
}

namespace {
// A content view that notes, on its first layer, which thread asked and
// whether another closure was inside at the same moment.
struct RecordingView : NSView {
  static inline std::atomic<int> inside{0};
  static inline std::atomic<int> overlaps{0};
  static inline std::atomic<int> offMain{0};
  std::shared_ptr<CALayer> makeBackingLayer() override {
    if (inside.fetch_add(1) != 0)
      ++overlaps;
    if (!NSThread::isMainThread())
      ++offMain;
    std::this_thread::yield();
    inside.fetch_sub(1);
    return NSView::makeBackingLayer();
  }
};
} // namespace

TEST_F(ExportFrameBehaviour, ConcurrentCallersAreServedOneClosureAtATime) {
  constexpr int kWindows = 64;
  std::vector<std::shared_ptr<NSWindow>> windows;
  for (int i = 0; i < kWindows; ++i) {
    windows.push_back(makeWindow());
    windows.back()->setContentView(alloc<RecordingView>()->initWithFrame(NSZeroRect));
  }
  std::atomic<int> finished{0}, succeeded{0};
  auto caller = [&](int first) {
    for (int i = first; i < kWindows; i += 2)
      succeeded += frameglass().setWindowCornerRadius(windows[i]->handle(), 6);
    ++finished;
  };
  std::thread a(caller, 0), b(caller, 1);
  platform::testing::runMainLoopUntil([&] { return finished == 2; }, "two callers");
  a.join();
  b.join();
  EXPECT_EQ(succeeded, kWindows);
  EXPECT_EQ(RecordingView::overlaps, 0);
  EXPECT_EQ(RecordingView::offMain, 0);
}

TEST_F(ExportFrameBehaviour, AHopAllocatesNothingOnTheHeap) {
  auto window = makeWindow();
  void *handle = window->handle();
  // A bare loop of passes, warmed up first, so that only the hop can allocate.
  auto loop = NSRunLoop::mainRunLoop();
  loop->runOnePass(platform::NSDefaultRunLoopMode);
  const FrameglassApi &api = frameglass();
  // The platform keeps the record of a queued call for the next one.
  callFromHostThread([&] { return api.ensureWindowShadow(handle); });
  std::atomic<bool> done{false};
  std::thread host([&] {
    countingAllocations = true;
    api.ensureWindowShadow(handle);
    countingAllocations = false;
    done = true;
  });
  while (!done)
    loop->runOnePass(platform::NSDefaultRunLoopMode);
  host.join();
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(platform::testing::shadowInvalidationCount(*window), 2);
}

TEST_F(ExportFrameBehaviour, VersionsAreTheProjectsAndAnsweredWithoutTheMainThread) {
  // The main thread is busy in this test and runs no queue: a hop would hang.
  auto versions = std::async(std::launch::async, [] {
    return std::pair{frameglass().frameglassVersion(), buttonbridge().buttonbridgeVersion()};
  });
  ASSERT_EQ(versions.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  auto [frameglassVersion, buttonbridgeVersion] = versions.get();
  EXPECT_STREQ(frameglassVersion, PROJECT_VERSION);
  EXPECT_STREQ(buttonbridgeVersion, PROJECT_VERSION);
  EXPECT_EQ(frameglass().frameglassVersion(), frameglassVersion) << "one static string";
}

// Where the platform raises inside an export's work, the export answers its
// failure value, says so in one line, and the main thread goes on.
TEST_F(ExportFrameBehaviour, WorkThatRaisesGivesFalseSaidOnceAndTheMainThreadGoesOn) {
  auto window = makeWindow();
  raiseOn<bool>(window->contentView()->objcObject(), "ExportFrameTestRefusingView",
                "setWantsLayer:");
  for (bool fromHost : {true, false}) {
    ::testing::internal::CaptureStderr();
    // The reason is read on the thread that called.
    auto call = [&] {
      bool result = frameglass().setWindowCornerRadius(window->handle(), 8);
      return std::pair{result, std::string(frameglass().frameglassLastError())};
    };
    auto [result, reason] = fromHost ? callFromHostThread(call) : call();
    EXPECT_FALSE(result);
    EXPECT_EQ(reason, "NSInvalidArgumentException: raised for the test");
    EXPECT_TRUE(
        std::regex_match(::testing::internal::GetCapturedStderr(),
                         std::regex("libframeglass[^:/]*: an export stopped at an exception "
                                    "\\(NSInvalidArgumentException: raised for the test\\) and "
                                    "returned its failure value\n")));
  }
  EXPECT_EQ(platform::testing::shadowInvalidationCount(*window), 0);
  EXPECT_TRUE(
      callFromHostThread([&] { return frameglass().ensureWindowShadow(window->handle()); }));
}

namespace {
[[noreturn]] void outOfMemory() { throw std::bad_alloc(); }
} // namespace

// Whatever the work throws, the C++ library's exceptions too, with what they
// say.
TEST_F(ExportFrameBehaviour, WorkThatThrowsAStandardExceptionSaysWhichAndGivesFalse) {
  auto window = makeWindow();
  throwOn<&outOfMemory, bool>(window->contentView()->objcObject(), "ExportFrameTestFullView",
                              "setWantsLayer:");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(
      callFromHostThread([&] { return frameglass().setWindowCornerRadius(window->handle(), 8); }));
  EXPECT_TRUE(
      std::regex_match(::testing::internal::GetCapturedStderr(),
                       std::regex("libframeglass[^:/]*: an export stopped at an exception "
                                  "\\(std::bad_alloc\\) and returned its failure value\n")));
}
