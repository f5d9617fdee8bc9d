#include "GlowTest.h"

#include "ButtonbridgeApi.h"
#include "FrameglassApi.h"
#include "SharedLibrary.h"
#include "objc/AutoreleasePool.h"

#include <cstdlib>
#include <dlfcn.h>
#include <thread>

namespace {
bool stillLoaded(const char *path) {
  void *handle = dlopen(path, RTLD_LAZY | RTLD_NOLOAD);
  if (handle)
    dlclose(handle);
  return handle != nullptr;
}

bool glowFrom(const FrameglassApi &api, NSWindow &window, bool enabled) {
  GlowArgs a;
  a.animated = false;
  a.fadeIn = a.fadeOut = 0.25;
  const double *c = a.colors;
  return api.setWindowGlow(window.handle(), enabled, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7],
                           c[8], c[9], c[10], c[11], c[12], c[13], c[14], c[15], a.padding, a.scale,
                           a.radius, a.intensity, a.activity, a.speed, a.animated, a.fadeIn,
                           a.fadeOut);
}

// Exit codes of the scenario below, each naming where it stopped.
enum Stop { kDone = 0, kCallFailed = 2, kUnloaded = 3 };
} // namespace

using Unloading = GlowTest;

// Without a reference of its own the image goes at the last dlclose: what
// the libraries guard against is real here.
TEST_F(Unloading, TheLoaderUnmapsALibraryThatDoesNotKeepItselfLoaded) {
  void *probe = dlopen(UNLOAD_PROBE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(probe, nullptr) << dlerror();
  dlclose(probe);
  EXPECT_FALSE(stillLoaded(UNLOAD_PROBE_LIBRARY));
}

// In a process of its own, where nothing else has loaded the libraries: the
// host's handles are its only ones.
TEST_F(Unloading, ClosingTheLibrariesAfterUseLeavesTheirTimersAndObserversWorking) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Returns where it stopped, with everything it made gone.
  auto scenario = [this]() -> Stop {
    platform::AutoreleaseScope pool;
    auto window = makeParent();
    {
      SharedLibrary frameglassFile(FRAMEGLASS_LIBRARY), buttonbridgeFile(BUTTONBRIDGE_LIBRARY);
      FrameglassApi api(frameglassFile);
      ButtonbridgeApi buttons(buttonbridgeFile);
      bool used = callFromHostThread([&] {
        return glowFrom(api, *window, true) &&
               api.setWindowTrafficLightsPosition(window->handle(), 24, 20) &&
               api.setNativeWindowDragRegion(window->handle(), 80, 28) &&
               api.enableWindowVibrancy(window->handle()) &&
               buttons.traffic_lights_apply_button(
                   static_cast<std::int32_t>(window->windowNumber()), NSWindowZoomButton, 0.5, 2, 2,
                   0.8) == 0;
      });
      if (!used)
        return kCallFailed;
    }
    if (!stillLoaded(FRAMEGLASS_LIBRARY) || !stillLoaded(BUTTONBRIDGE_LIBRARY))
      return kUnloaded;
    // The glow's timer, the fade-in, the kept placement's observers and the
    // glow's watch on its parent all run now.
    platform::testing::advanceTime(0.5);
    window->setFrame(NSMakeRect(120, 120, 300, 200), true);
    window->performZoom(nullptr);
    platform::testing::advanceTime(0.5);
    {
      // A second load finds the same image and the classes it made.
      SharedLibrary again(FRAMEGLASS_LIBRARY);
      FrameglassApi api(again);
      if (!callFromHostThread([&] { return glowFrom(api, *window, false); }))
        return kCallFailed;
    }
    platform::testing::advanceTime(0.5);
    window->close();
    platform::testing::advanceTime(0.5);
    return kDone;
  };
  EXPECT_EXIT(std::exit(scenario()), ::testing::ExitedWithCode(kDone), "");
}
