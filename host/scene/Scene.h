#pragma once

#include "SceneExports.h"
#include "foundation/CGGeometry.h"

#include "PrintableText.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// A user's scene: screens, windows by name and a timeline of steps, already
// checked.
struct SceneScreen {
  NSRect frame;
  double scale;
  NSInteger refreshRate = 60;
};

struct SceneWindow {
  std::string name;
  NSRect contentRect;
  // The platform's style mask, and the title bar's look.
  NSUInteger style;
  bool titlebarTransparent = false;
  bool titleHidden = false;
  // Where the web view lies in the content, as the runtime's windows have
  // one; none for a window without.
  std::optional<NSRect> webView;
};

// An argument as the scene gives it; a window is resolved when the scene runs.
struct SceneArgument {
  ArgumentValue value;
  std::optional<std::size_t> window;
  // What a rectangles argument points to.
  std::vector<double> numbers;
};

struct SceneCall {
  const SceneExport *target;
  std::vector<SceneArgument> arguments;
};

struct SceneWait {
  double seconds;
};

// A screen at its backing scale.
struct SceneScreenshot {
  std::string file;
  std::size_t screen = 0;
};

// What a user or the runtime does to a window.
struct SceneResize {
  std::size_t window;
  NSSize contentSize;
  // The user drags the lower-right corner in steps.
  bool live;
};

struct SceneMove {
  std::size_t window;
  NSPoint origin;
};

// The user clicks the zoom button.
// A click on the green button: full screen for a window that can go there,
// a zoom with Option held.
struct SceneZoom {
  std::size_t window;
  bool option;
};

struct SceneFullScreen {
  std::size_t window;
  bool on;
};

struct SceneMiniaturize {
  std::size_t window;
  bool on;
};

struct SceneClose {
  std::size_t window;
};

// A new window of the same name, frame and style as the closed one.
struct SceneReopen {
  std::size_t window;
};

// Mouse down at from, drags by, mouse up, in the window's coordinates.
struct SceneDrag {
  std::size_t window;
  NSPoint from;
  NSPoint by;
};

struct SceneActivate {
  bool active;
};

// The system's light or dark setting, as the user switches it.
struct SceneSystemAppearance {
  bool dark;
};

// A user's switch of Reduce Motion or of Low Power Mode.
struct SceneReduceMotion {
  bool on;
};
struct SceneLowPowerMode {
  bool on;
};

// The system the scene plays on from here, as "15.5" names it: classes
// newer than it are not there.
struct SceneSystemVersion {
  std::int64_t major, minor, patch;
  std::string text;
};

// The window given that style, as a runtime changes it; a window in full
// screen stays there.
struct SceneStyle {
  std::size_t window;
  NSUInteger style;
};

// by ordered directly over window.
struct SceneCover {
  std::size_t window;
  std::size_t by;
};

struct SceneScreenScale {
  std::size_t screen;
  double scale;
};

// The observable state of every window, as JSON.
struct SceneState {
  std::string file;
};

// The last presented drawable of a window's glow, byte for byte.
struct SceneDrawable {
  std::size_t window;
  std::string file;
};

// Frames in manual time, of a window and the margin around it, or of the
// whole screen.
struct SceneAnimation {
  std::string file;
  double seconds;
  double framesPerSecond;
  std::optional<std::size_t> window;
  double margin;
  double scale;
};

// The mouse moves to at, in the window's coordinates, with no button down.
struct SceneHover {
  std::size_t window;
  NSPoint at;
};

struct SceneStep {
  // Where the step is in the scene file, e.g. "timeline[3]".
  std::string place;
  std::variant<SceneCall, SceneWait, SceneScreenshot, SceneAnimation, SceneResize, SceneMove,
               SceneZoom, SceneFullScreen, SceneMiniaturize, SceneClose, SceneReopen, SceneDrag,
               SceneHover, SceneActivate, SceneSystemAppearance, SceneSystemVersion, SceneCover,
               SceneStyle, SceneScreenScale, SceneState, SceneDrawable, SceneReduceMotion,
               SceneLowPowerMode>
      action;
};

struct Scene {
  // The system the scene runs on from the start, before its windows are
  // made; the stand-in's default without one.
  std::optional<SceneSystemVersion> systemVersion;
  // The first is the main screen.
  std::vector<SceneScreen> screens;
  std::vector<SceneWindow> windows;
  std::vector<SceneStep> timeline;
};

// A scene that cannot be used; the message names the place in the file.
// Its text is printable: what the scene named in it is escaped.
class SceneError : public std::runtime_error {
public:
  explicit SceneError(const std::string &what) : std::runtime_error(printableText(what)) {}
};
