#include "appkit/NSScreen.h"

#include "ProcessState.h"
#include "objc/Methods.h"
#include "testing/Defaults.h"

std::vector<std::shared_ptr<NSScreen>> NSScreen::screens() {
  auto &screens = platform::state().screens;
  if (screens.empty())
    screens.push_back(alloc<NSScreen>(platform::testing::kMainScreenFrame,
                                      platform::testing::kMainScreenVisibleFrame,
                                      platform::testing::kMainScreenBackingScale));
  return screens;
}

std::shared_ptr<NSScreen> NSScreen::mainScreen() { return screens().front(); }

NS_IMPLEMENT_CLASS(NSScreen, NSObject) {
  using namespace platform;
  classMethod<&NSScreen::mainScreen>(cls, "mainScreen");
  classMethod<&NSScreen::screens>(cls, "screens");
  method<&NSScreen::frame>(cls, "frame");
  method<&NSScreen::visibleFrame>(cls, "visibleFrame");
  method<&NSScreen::backingScaleFactor>(cls, "backingScaleFactor");
  method<&NSScreen::maximumFramesPerSecond>(cls, "maximumFramesPerSecond");
  method<&NSScreen::minimumRefreshInterval>(cls, "minimumRefreshInterval");
}
