#pragma once

#include "SceneExports.h"
#include "foundation/CGGeometry.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// A user's scene: windows by name and a timeline of steps, already checked.
struct SceneWindow {
  std::string name;
  NSRect contentRect;
  // Where the web view lies in the content, as the runtime's windows have
  // one; none for a window without.
  std::optional<NSRect> webView;
};

// An argument as the scene gives it; a window is resolved when the scene runs.
struct SceneArgument {
  ArgumentValue value;
  std::optional<std::size_t> window;
};

struct SceneCall {
  const SceneExport *target;
  std::vector<SceneArgument> arguments;
};

struct SceneWait {
  double seconds;
};

// The whole screen at its backing scale.
struct SceneScreenshot {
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

struct SceneStep {
  // Where the step is in the scene file, e.g. "timeline[3]".
  std::string place;
  std::variant<SceneCall, SceneWait, SceneScreenshot, SceneAnimation> action;
};

struct Scene {
  std::vector<SceneWindow> windows;
  std::vector<SceneStep> timeline;
};

// A scene that cannot be used; the message names the place in the file.
class SceneError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};
