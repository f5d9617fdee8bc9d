#include "appkit/WindowOcclusion.h"

#include "ProcessState.h"
#include "appkit/CoveredArea.h"
#include "appkit/NSScreen.h"
#include "appkit/NSWindow.h"
#include "appkit/WindowOrdering.h"
#include "dispatch/DispatchCallables.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSTimer.h"

#include <algorithm>
#include <unordered_set>

namespace platform {
const NSNotificationName NSWindowDidChangeOcclusionStateNotification =
    "NSWindowDidChangeOcclusionStateNotification";

namespace {

bool isFullScreen(const NSWindow &window) {
  return window.styleMask() & NSWindowStyleMaskFullScreen;
}

// Whether the window may show on another window's full-screen Space.
bool joinsFullScreen(const NSWindow &window) {
  return window.collectionBehavior() & (NSWindowCollectionBehaviorFullScreenAuxiliary |
                                        NSWindowCollectionBehaviorCanJoinAllSpaces);
}

// The window itself, or one of its child windows at any depth that goes
// along onto its full-screen Space: every window from it up to the head
// says it may. The others stay on the desktop's Space.
bool isOnSpaceOf(const NSWindow &window, const NSWindow &head) {
  if (&window == &head)
    return true;
  if (!joinsFullScreen(window))
    return false;
  for (auto parent = window.parentWindow(); parent; parent = parent->parentWindow()) {
    if (parent.get() == &head)
      return true;
    if (!joinsFullScreen(*parent))
      return false;
  }
  return false;
}

// Only an opaque window at full alpha hides what lies behind it.
bool hidesWhatIsBehind(const NSWindow &window) {
  return window.isOpaque() && window.alphaValue() >= 1;
}

// The windows some part of which shows on a screen, in one pass over each
// screen's windows front to back, each looked at within what the windows in
// front of it that hide what lies behind them cover.
std::unordered_set<const NSWindow *> windowsShowing() {
  std::unordered_set<const NSWindow *> showing;
  bool transparentOccluded = state().faults.transparentWindowsOccluded;
  CoveredArea hidden;
  for (auto &screen : NSScreen::screens()) {
    AreaBox screenBox = AreaBox::of(screen->frame());
    hidden.clear();
    for (auto &window : windowsShownOn(*screen)) {
      AreaBox shown = AreaBox::of(window->frame()).within(screenBox);
      if (!shown.hasArea() || hidden.covers(shown) ||
          (transparentOccluded && window->alphaValue() <= 0))
        continue;
      showing.insert(window.get());
      if (hidesWhatIsBehind(*window))
        hidden.add(shown);
    }
  }
  return showing;
}

} // namespace

void windowGeometryChanged() {
  auto &windows = state().windows;
  if (windows.occlusionUpdatePending)
    return;
  windows.occlusionUpdatePending = true;
  if (windows.occlusionNotificationDelay <= 0) {
    dispatchAsync(dispatch_get_main_queue(), [] { updateOcclusionStates(); });
    return;
  }
  auto report = NSTimer::timerWithTimeInterval(windows.occlusionNotificationDelay, false,
                                               [](NSTimer &) { updateOcclusionStates(); });
  NSRunLoop::mainRunLoop()->addTimer(report, NSRunLoopCommonModes);
}

bool isWindowComposited(const NSWindow &window) {
  return window.isVisible() && !window.isMiniaturized() && windowsShowing().contains(&window);
}

void updateOcclusionStates() {
  auto &windows = state().windows;
  windows.occlusionUpdatePending = false;
  auto showing = windowsShowing();
  std::vector<std::shared_ptr<NSWindow>> changed;
  for (auto &weak : windows.all) {
    auto window = weak.lock();
    if (!window)
      continue;
    NSWindowOcclusionState now = showing.contains(window.get()) ? NSWindowOcclusionStateVisible : 0;
    if (now != window->occlusionState_) {
      window->occlusionState_ = now;
      changed.push_back(window);
    }
  }
  auto center = NSNotificationCenter::defaultCenter();
  for (auto &window : changed)
    center->postNotificationName(platform::NSWindowDidChangeOcclusionStateNotification, window);
}

std::vector<std::shared_ptr<NSWindow>> windowsShownOn(const NSScreen &screen) {
  auto ordered = orderedWindows();
  auto fullScreen = std::find_if(ordered.begin(), ordered.end(), [&](auto &w) {
    return isFullScreen(*w) && w->screen().get() == &screen;
  });
  if (fullScreen == ordered.end())
    return ordered;
  auto head = *fullScreen;
  std::erase_if(ordered, [&](auto &w) { return !isOnSpaceOf(*w, *head); });
  return ordered;
}

} // namespace platform
