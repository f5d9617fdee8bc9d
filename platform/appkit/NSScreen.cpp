#include "appkit/NSScreen.h"

#include "ProcessState.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "metal/MTLDevice.h"
#include "objc/Methods.h"
#include "testing/Defaults.h"

#include <algorithm>
#include <atomic>

NSScreen::NSScreen(NSRect frame, NSRect visibleFrame, CGFloat backingScaleFactor)
    : frame_(frame), visibleFrame_(visibleFrame), scale_(backingScaleFactor) {
  static std::atomic<CGDirectDisplayID> lastDisplay{0};
  displayID_ = ++lastDisplay;
}

std::shared_ptr<NSDictionary> NSScreen::deviceDescription() const {
  auto description = alloc<NSMutableDictionary>();
  description->setObjectForKey(NSNumber::numberWithLongLong(displayID_),
                               NSString::stringWithUTF8String("NSScreenNumber"));
  return description;
}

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
  method<&NSScreen::deviceDescription>(cls, "deviceDescription");
}

id CGDirectDisplayCopyCurrentMetalDevice(CGDirectDisplayID display) {
  for (auto &screen : NSScreen::screens()) {
    if (screen->displayID() != display)
      continue;
    auto devices = platform::MTLCopyAllDevices();
    std::size_t chosen = screen->metalDevice();
    // Unless told, the display is driven by the low-power GPU where there is
    // one, as a Mac with two does until an application asks for the other.
    auto lowPower = std::find_if(devices.begin(), devices.end(),
                                 [](const auto &device) { return device->isLowPower(); });
    auto device = chosen < devices.size()     ? devices[chosen]
                  : lowPower != devices.end() ? *lowPower
                                              : platform::MTLCreateSystemDefaultDevice();
    if (!device)
      return nullptr;
    // Copied: the caller owns it.
    device->retain();
    return device->objcObject();
  }
  return nullptr;
}
