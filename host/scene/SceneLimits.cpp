#include "SceneLimits.h"

#include "PictureSize.h"
#include "testing/Defaults.h"

#include <algorithm>
#include <cmath>

using platform::testing::kMaxWindowSide;

SceneLimits::SceneLimits(const std::vector<SceneScreen> &screens) : screens_(screens) {
  if (screens_.empty())
    screens_.push_back(
        {platform::testing::kMainScreenFrame, platform::testing::kMainScreenBackingScale});
}

void SceneLimits::windowOpened(NSSize frameSize) { largestFrames_.push_back(frameSize); }

void SceneLimits::windowMayGrow(std::size_t window, NSSize frameSize) {
  NSSize &largest = largestFrames_[window];
  largest.width = std::clamp(frameSize.width, largest.width, kMaxWindowSide);
  largest.height = std::clamp(frameSize.height, largest.height, kMaxWindowSide);
}

void SceneLimits::windowMayBeDragged(std::size_t window, NSPoint by) {
  NSSize largest = largestFrames_[window];
  windowMayGrow(window, {largest.width + std::abs(by.x), largest.height + std::abs(by.y)});
}

void SceneLimits::windowMayFillAScreen(std::size_t window) {
  for (auto &screen : screens_)
    windowMayGrow(window, screen.frame.size);
}

void SceneLimits::screenScaled(std::size_t screen, double scale) { screens_[screen].scale = scale; }

std::string SceneLimits::screenshotProblem(std::size_t screen) const {
  return pictureSizeProblem("a screenshot", screens_[screen].frame.size, screens_[screen].scale);
}

std::string SceneLimits::animationProblem(std::optional<std::size_t> window, double margin,
                                          double scale) const {
  NSSize area = screens_.front().frame.size;
  if (window)
    area = {largestFrames_[*window].width + 2 * margin,
            largestFrames_[*window].height + 2 * margin};
  return pictureSizeProblem("an animation", area, scale);
}

std::string SceneLimits::timePasses(double seconds) {
  playingTime_ += seconds;
  if (playingTime_ <= kLongestScene)
    return {};
  return "the scene would play for more than " + std::to_string(int(kLongestScene)) +
         " seconds (its waits and animations together)";
}
