#pragma once

#include "dispatch/MainQueue.h"
#include "foundation/Clock.h"
#include "foundation/NSOperatingSystemVersion.h"
#include "metal/MetalState.h"
#include "objc/runtime.h"
#include "testing/Defaults.h"
#include "testing/PlatformTesting.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <string>
#include <vector>

class CAMetalDrawable;
class NSApplication;
class NSNotificationCenter;
class NSRunLoop;
class NSScreen;
class NSUserDefaults;
class NSView;
class NSWindow;

namespace platform {

class Animations;
class BackdropBlurs;
class WindowShadows;

// The runtime's classes and protocols by name. Classes live as long as the
// process; reset forgets only those a test made.
struct ClassRegistry {
  std::shared_mutex mutex;
  std::map<std::string, Class> byName;
  std::map<std::string, Protocol *> protocols;
  std::set<std::string> addedByTests;
  // The system's version, which decides which classes a lookup finds.
  NSOperatingSystemVersion systemVersion = testing::kSystemVersion;
};

// The window server's view of the windows: every window in creation order,
// and the ones on screen front to back. Main thread only.
struct WindowList {
  // Entries of windows that are gone are dropped as the list is used.
  std::vector<std::weak_ptr<NSWindow>> all;

  void add(const std::shared_ptr<NSWindow> &window);
  std::vector<std::shared_ptr<NSWindow>> live();

  // On-screen windows are kept alive by the window server, as on the
  // platform, where a visible window stays even when its owner lets go.
  std::vector<std::shared_ptr<NSWindow>> onScreen;
  // The application's key and main windows, in effect while it is active.
  std::weak_ptr<NSWindow> key;
  std::weak_ptr<NSWindow> main;
  bool applicationActive = true;
  // An occlusion report is on its way.
  bool occlusionUpdatePending = false;
  // How long after a change the application hears of it; the window server
  // composites by the change at once.
  double occlusionNotificationDelay = 0;
  std::int64_t nextNumber = testing::kFirstWindowNumber;
  // A closed window's number, for the next window that gets a window device.
  std::optional<std::int64_t> reusedNumber;

  // The number of a window device made now.
  std::int64_t takeNumber();
};

// Switches that make the platform behave as on other machines, or follow
// another of the models its documentation allows.
struct Faults {
  bool noMetalDevice = false;
  bool webViewsLackInspectable = false;
  bool nilStructResultPoisoned = true;
  testing::ReplacedAnimationCompletion replacedAnimationCompletion =
      testing::ReplacedAnimationCompletion::AtOwnEnd;
  bool transparentWindowsOccluded = false;
};

// The user's system-wide preferences.
struct SystemSettings {
  bool darkAppearance = false;
  // Accessibility's Reduce Motion, and the battery's Low Power Mode.
  bool reduceMotion = false;
  bool lowPowerMode = false;
  // The workspace's own notification centre, made as it is first asked for.
  std::shared_ptr<NSNotificationCenter> workspaceCenter;
  // The global domain of the user defaults, by key.
  std::map<std::string, std::string> userDefaults;
  std::shared_ptr<NSUserDefaults> standardUserDefaults;
};

// Every piece of process-wide state of the stand-in platform hangs from here,
// so that one reset returns the process to the same world.
struct ProcessState {
  ClassRegistry classes;
  MainQueue mainQueue;
  Clock clock;
  std::shared_ptr<NSRunLoop> mainRunLoop;
  std::shared_ptr<NSApplication> application;
  std::vector<std::shared_ptr<NSScreen>> screens;
  WindowList windows;
  // The open CATransactions, innermost last: whether each disables actions.
  std::vector<bool> transactions;
  // Views whose layers AppKit brings up to date at the implicit
  // transaction's commit, at the end of this pass of the run loop.
  std::vector<std::weak_ptr<NSView>> layersToSync;
  // Drawables presented with the open transaction: shown at its commit.
  std::vector<std::shared_ptr<CAMetalDrawable>> transactionPresents;
  std::mutex notificationCenterMutex;
  std::shared_ptr<NSNotificationCenter> notificationCenter;
  // Running animator animations and the stack of animation contexts.
  std::shared_ptr<Animations> animations;
  Faults faults;
  SystemSettings settings;
  // The window server's shadows and vibrancy backdrops, made on the first
  // composite.
  std::shared_ptr<WindowShadows> windowShadows;
  std::shared_ptr<BackdropBlurs> backdropBlurs;
  // Hears every window the window server draws.
  std::function<void(NSWindow &)> windowDisplayObserver;
  MetalState metal;
};

ProcessState &state();

} // namespace platform
