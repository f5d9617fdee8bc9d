#include "LoadedLibraries.h"
#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "quartzcore/CALayer.h"
#include "testing/Defaults.h"

#include <array>
#include <functional>
#include <limits>
#include <vector>

using namespace platform::testing;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Everything of the window that the title-bar, strip and button exports
// change.
struct ButtonLook {
  bool wantsLayer = false;
  CATransform3D transform = CATransform3DIdentity;
  float opacity = 1;
  CGPoint anchor{}, position{};
  bool operator==(const ButtonLook &) const = default;
};

struct WindowLook {
  std::array<NSRect, 3> buttons{};
  std::array<ButtonLook, 3> layers{};
  NSRect container{};
  std::vector<NSRect> contentSubviews;
  int shadowInvalidations = 0;
  bool operator==(const WindowLook &) const = default;
};

std::shared_ptr<NSButton> button(const NSWindow &window, int index) {
  return window.standardWindowButton(static_cast<NSWindowButton>(index));
}

std::shared_ptr<NSView> containerOf(const NSWindow &window) {
  return button(window, 0)->superview()->superview();
}

WindowLook lookOf(const NSWindow &window) {
  WindowLook look;
  for (int i = 0; i < 3; ++i) {
    auto b = button(window, i);
    look.buttons[i] = b->frame();
    look.layers[i].wantsLayer = b->wantsLayer();
    if (auto &layer = b->layer())
      look.layers[i] = {true, layer->transform(), layer->opacity(), layer->anchorPoint(),
                        layer->position()};
  }
  look.container = containerOf(window)->frame();
  for (auto &subview : window.contentView()->subviews())
    look.contentSubviews.push_back(subview->frame());
  look.shadowInvalidations = shadowInvalidationCount(window);
  return look;
}

// What the call answered, as the export's failure or success: false and
// true from libframeglass; the code from libbuttonbridge.
struct NonFiniteCase {
  const char *name;
  std::function<std::int32_t(NSWindow &)> call;
  std::int32_t failure;
};

std::function<std::int32_t(NSWindow &)> position(double x, double y) {
  return [=](NSWindow &w) {
    return std::int32_t{frameglass().setWindowTrafficLightsPosition(w.handle(), x, y)};
  };
}

std::function<std::int32_t(NSWindow &)> strip(double leftInset, double height) {
  return [=](NSWindow &w) {
    return std::int32_t{frameglass().setNativeWindowDragRegion(w.handle(), leftInset, height)};
  };
}

std::function<std::int32_t(NSWindow &)> transform(double x, double y, double scale) {
  return [=](NSWindow &w) {
    return buttonbridge().traffic_lights_apply_button(static_cast<std::int32_t>(w.windowNumber()),
                                                      NSWindowZoomButton, 0.25, x, y, scale);
  };
}

const NonFiniteCase kCases[] = {
    {"PositionXNaN", position(kNaN, 20), false},
    {"PositionXInfinity", position(kInf, 20), false},
    {"PositionXMinusInfinity", position(-kInf, 20), false},
    {"PositionYNaN", position(20, kNaN), false},
    {"PositionYInfinity", position(20, kInf), false},
    {"PositionYMinusInfinity", position(20, -kInf), false},
    {"StripOfInfiniteHeight", strip(0, kInf), false},
    {"InsetStripOfInfiniteHeight", strip(80, kInf), false},
    {"StripInsetByInfinity", strip(kInf, 28), false},
    {"TranslationXNaN", transform(kNaN, 0, 1), 3},
    {"TranslationXMinusInfinity", transform(-kInf, 0, 1), 3},
    {"TranslationYInfinity", transform(0, kInf, 1), 3},
    {"TranslationYNaN", transform(0, kNaN, 1), 3},
    {"ScaleNaN", transform(0, 0, kNaN), 3},
    {"ScaleInfinity", transform(0, 0, kInf), 3},
    {"ScaleMinusInfinity", transform(0, 0, -kInf), 3},
};

void PrintTo(const NonFiniteCase &c, std::ostream *os) { *os << c.name; }

class NonFiniteArgument : public PlatformTest, public ::testing::WithParamInterface<NonFiniteCase> {
protected:
  void expectFailureChangingNothing(NSWindow &window) {
    WindowLook before = lookOf(window);
    EXPECT_EQ(callFromHostThread([&] { return GetParam().call(window); }), GetParam().failure);
    EXPECT_EQ(GetParam().call(window), GetParam().failure) << "on the main thread";
    EXPECT_TRUE(lookOf(window) == before);
  }
};
} // namespace

TEST_P(NonFiniteArgument, FailsAndChangesNothing) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  expectFailureChangingNothing(*window);
  // Nor is a placement kept: the title bar's own layout stays.
  window->setFrame(NSMakeRect(100, 100, 900, 500), true);
  runUntilIdle();
  EXPECT_EQ(containerOf(*window)->frame().size.height, kTitlebarHeight);

  // Over what earlier calls did, which stays as it was, the kept placement
  // included.
  ASSERT_TRUE(frameglass().setWindowTrafficLightsPosition(window->handle(), 20, 20));
  ASSERT_TRUE(frameglass().setNativeWindowDragRegion(window->handle(), 80, 28));
  ASSERT_EQ(
      buttonbridge().traffic_lights_apply_button(static_cast<std::int32_t>(window->windowNumber()),
                                                 NSWindowZoomButton, 0.5, 3, 4, 0.5),
      0);
  expectFailureChangingNothing(*window);
  window->setFrame(NSMakeRect(100, 100, 800, 600), true);
  runUntilIdle();
  EXPECT_EQ(containerOf(*window)->frame(), NSMakeRect(0, 560, 800, 40));
  EXPECT_EQ(button(*window, 0)->frame().origin, NSMakePoint(20, 20 - kWindowButtonHeight / 2));
}

INSTANTIATE_TEST_SUITE_P(Arguments, NonFiniteArgument, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });
