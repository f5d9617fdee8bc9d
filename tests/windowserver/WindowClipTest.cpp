#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ScreenSampling.h"
#include "appkit/NSColor.h"
#include "appkit/NSControl.h"
#include "appkit/NSScreen.h"
#include "quartzcore/CALayer.h"
#include "testing/Defaults.h"
#include "windowserver/WindowServer.h"

namespace {

constexpr NSRect kContent = {{300, 300}, {400, 300}};
const Pixel kGreen = rgb(0.1, 0.7, 0.2);

platform::ScreenImage screen() { return platform::compositeScreen(*NSScreen::mainScreen()); }

// With its shadow, which reaches past the frame all round.
std::shared_ptr<NSWindow> openWindow() {
  auto window = alloc<NSWindow>()->initWithContentRect(kContent, kStandardStyle,
                                                       NSBackingStoreBuffered, false);
  window->orderFront(nullptr);
  return window;
}

// Past the window's frame the screen shows its shadow over the desktop.
::testing::AssertionResult isShaded(const Pixel &p, CGFloat y) {
  if (brightness(p) < brightness(desktopAt(y)) - 6)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << p << " is no shadow over " << desktopAt(y);
}

NSPoint closeButtonCentre(const NSWindow &window) {
  auto button = window.standardWindowButton(NSWindowCloseButton);
  NSRect bounds = button->bounds();
  NSPoint inWindow = button->convertPointToView(
      {bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2}, nullptr);
  return {window.frame().origin.x + inWindow.x, window.frame().origin.y + inWindow.y};
}

bool isCloseButtonRed(const Pixel &p) { return p.red > 230 && p.blue < 110; }

// Title-bar buttons placed half past the window's left edge, through the
// library as the host places them.
void placeButtonsAcrossTheLeftEdge(NSWindow &window) {
  ASSERT_TRUE(callFromHostThread([&] {
    return frameglass().setWindowTrafficLightsPosition(
        window.handle(), -platform::testing::kWindowButtonWidth / 2, 14);
  }));
}

} // namespace

using WindowClip = PlatformTest;

TEST_F(WindowClip, TitleBarButtonsPastTheLeftEdgeAreCutAtItAndTheShadowShowsThere) {
  auto window = openWindow();
  NSPoint outside = {window->frame().origin.x - 3, closeButtonCentre(*window).y};
  Pixel shaded = screen().pixelAt(outside);
  ASSERT_TRUE(isShaded(shaded, outside.y));
  placeButtonsAcrossTheLeftEdge(*window);
  NSPoint centre = closeButtonCentre(*window);
  ASSERT_EQ(centre, NSMakePoint(window->frame().origin.x, outside.y))
      << "the button's centre lies on the edge";
  auto image = screen();
  EXPECT_TRUE(isCloseButtonRed(image.pixelAt({centre.x + 3, centre.y})))
      << image.pixelAt({centre.x + 3, centre.y});
  EXPECT_TRUE(looksLike(image.pixelAt(outside), shaded, 1));
}

namespace {
// A layer-backed view of the content that reaches past one of the window's
// edges: a point of it inside the window and one past the edge within reach
// of the shadow, where the screen keeps what it showed, in screen points.
struct Overhang {
  const char *name;
  NSRect frame;
  CATransform3D transform;
  NSPoint inside, outside;
};

void PrintTo(const Overhang &o, std::ostream *os) { *os << o.name; }

const Overhang kOverhangs[] = {
    {"ViewPastTheRightEdge", {{360, 40}, {100, 40}}, CATransform3DIdentity, {690, 360}, {706, 360}},
    {"LayerMovedPastTheBottomEdge",
     {{100, 0}, {60, 40}},
     CATransform3DMakeTranslation(0, -30, 0),
     {430, 305},
     {430, 290}},
    {"LayerScaledPastTheTopEdge",
     {{40, 250}, {60, 40}},
     CATransform3DMakeScale(1, 4, 1),
     {370, 595},
     {370, 640}},
};

class WindowClipOverhang : public PlatformTest, public ::testing::WithParamInterface<Overhang> {};
} // namespace

TEST_P(WindowClipOverhang, IsCutAtTheWindowsFrame) {
  const Overhang &o = GetParam();
  auto window = openWindow();
  Pixel before = screen().pixelAt(o.outside);
  auto view = alloc<NSView>()->initWithFrame(o.frame);
  view->setWantsLayer(true);
  view->layer()->setBackgroundColor(NSColor::colorWithSRGBRed(0.1, 0.7, 0.2, 1)->CGColor());
  view->layer()->setTransform(o.transform);
  window->contentView()->addSubview(view);
  ASSERT_FALSE(NSPointInRect(o.outside, window->frame()));
  ASSERT_TRUE(NSPointInRect(o.inside, window->frame()));
  auto image = screen();
  EXPECT_TRUE(looksLike(image.pixelAt(o.inside), kGreen));
  EXPECT_TRUE(looksLike(image.pixelAt(o.outside), before, 1));
}

INSTANTIATE_TEST_SUITE_P(Views, WindowClipOverhang, ::testing::ValuesIn(kOverhangs),
                         [](const auto &info) { return std::string(info.param.name); });

// As since macOS 14, a view draws its subviews past its bounds unless it
// clips to them.
TEST_F(WindowClip, AViewClipsItsSubviewsToItsBoundsOnlyWhenItClipsToBounds) {
  auto window = openWindow();
  window->setBackgroundColor(NSColor::colorWithSRGBRed(0.8, 0.1, 0.1, 1));
  auto holder = alloc<NSView>()->initWithFrame(NSMakeRect(50, 50, 100, 100));
  auto inner = alloc<NSView>()->initWithFrame(NSMakeRect(50, 50, 100, 100));
  inner->setWantsLayer(true);
  inner->layer()->setBackgroundColor(NSColor::colorWithSRGBRed(0.1, 0.7, 0.2, 1)->CGColor());
  holder->addSubview(inner);
  window->contentView()->addSubview(holder);
  EXPECT_FALSE(holder->clipsToBounds());
  NSPoint inside = {kContent.origin.x + 125, kContent.origin.y + 125};
  NSPoint past = {kContent.origin.x + 175, kContent.origin.y + 175};
  EXPECT_TRUE(looksLike(screen().pixelAt(past), kGreen));
  holder->setClipsToBounds(true);
  auto image = screen();
  EXPECT_TRUE(looksLike(image.pixelAt(inside), kGreen));
  EXPECT_TRUE(looksLike(image.pixelAt(past), rgb(0.8, 0.1, 0.1)));
}
