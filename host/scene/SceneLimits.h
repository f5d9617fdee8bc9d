#pragma once

#include "Scene.h"

#include <optional>
#include <string>
#include <vector>

// What a scene may picture and how long it may play, followed step by step
// as the scene is read, so that a scene that cannot be played through is
// refused before anything is written. Windows are followed by the largest
// frame they may have been given by then, so a picture of a window is
// checked at the most it can cover.
class SceneLimits {
public:
  // The longest a scene may play: its waits and animations together.
  static constexpr double kLongestScene = 2 * 60 * 60;

  // The screens as the scene sets them up (none: the stand-in's one).
  explicit SceneLimits(const std::vector<SceneScreen> &screens);

  void windowOpened(NSSize frameSize);
  // The window's frame may be as large as frameSize from now on, within
  // the platform's bound on frames.
  void windowMayGrow(std::size_t window, NSSize frameSize);
  // A drag by that far may have resized it from its corner.
  void windowMayBeDragged(std::size_t window, NSPoint by);
  // It may be zoomed to a screen or fill one in full screen.
  void windowMayFillAScreen(std::size_t window);
  void screenScaled(std::size_t screen, double scale);

  // Why a screenshot of a screen, or an animation of a window and margin
  // (or of the main screen), cannot be written; empty when it can.
  std::string screenshotProblem(std::size_t screen) const;
  std::string animationProblem(std::optional<std::size_t> window, double margin,
                               double scale) const;
  // Time the scene lets pass; why it would then play too long, or empty.
  std::string timePasses(double seconds);

private:
  std::vector<SceneScreen> screens_;
  std::vector<NSSize> largestFrames_;
  double playingTime_ = 0;
};
