#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ScreenSampling.h"
#include "appkit/NSColor.h"
#include "appkit/NSControl.h"
#include "appkit/NSScreen.h"
#include "quartzcore/CALayer.h"
#include "windowserver/WindowServer.h"

namespace {

constexpr double kHuge = 1e308;

// Finite geometry a caller can give a layer or a view that no flat picture
// can show (the layer raises for any that is not finite).
struct Undrawable {
  const char *name;
  void (*apply)(NSView &view);
};

CATransform3D planar(double m11, double m12, double m21, double m22) {
  CATransform3D t = CATransform3DIdentity;
  t.m11 = m11;
  t.m12 = m12;
  t.m21 = m21;
  t.m22 = m22;
  return t;
}

const Undrawable kUndrawable[] = {
    {"ScaleZero", [](NSView &v) { v.layer()->setTransform(CATransform3DMakeScale(0, 0, 1)); }},
    {"ScaleZeroInOneAxis",
     [](NSView &v) { v.layer()->setTransform(CATransform3DMakeScale(1, 0, 1)); }},
    {"NotInvertible", [](NSView &v) { v.layer()->setTransform(planar(1, 2, 2, 4)); }},
    {"ScaleOf1eMinus300",
     [](NSView &v) { v.layer()->setTransform(CATransform3DMakeScale(1e-300, 1e-300, 1)); }},
    {"ScaleOfMinus1eMinus300",
     [](NSView &v) { v.layer()->setTransform(CATransform3DMakeScale(-1e-300, -1e-300, 1)); }},
    {"ScaleOf1eMinus160",
     [](NSView &v) { v.layer()->setTransform(CATransform3DMakeScale(1e-160, 1e-160, 1)); }},
    {"HugeTranslation",
     [](NSView &v) { v.layer()->setTransform(CATransform3DMakeTranslation(kHuge, -kHuge, 0)); }},
    {"HugePosition",
     [](NSView &v) {
       v.layer()->setPosition({kHuge, kHuge});
     }},
    {"HugeFrameOrigin",
     [](NSView &v) {
       v.setFrameOrigin({-kHuge, kHuge});
     }},
};

class UndrawableGeometry : public PlatformTest, public ::testing::WithParamInterface<Undrawable> {
protected:
  // A window without shadow or title bar, filled by one layer-backed view.
  std::shared_ptr<NSWindow> plainWindow(NSRect rect, std::shared_ptr<NSColor> color) {
    auto window = makeWindow(rect, NSWindowStyleMaskBorderless);
    window->setHasShadow(false);
    window->setBackgroundColor(color);
    window->orderFront(nullptr);
    return window;
  }

  // A layer-backed square inside the window's content.
  std::shared_ptr<NSView> square(NSWindow &window, CGColorRef color) {
    auto view = alloc<NSView>()->initWithFrame(NSMakeRect(20, 20, 40, 40));
    view->setWantsLayer(true);
    view->layer()->setBackgroundColor(std::move(color));
    window.contentView()->addSubview(view);
    return view;
  }
};

} // namespace

// The view that cannot be drawn is left out, as Core Animation shows nothing
// for a zero scale; the rest of its window and every other window still show.
TEST_P(UndrawableGeometry, LeavesOutTheViewAndNothingElse) {
  auto red = NSColor::colorWithSRGBRed(0.8, 0.1, 0.1, 1);
  auto blue = NSColor::colorWithSRGBRed(0.1, 0.2, 0.8, 1);
  auto behind = plainWindow(NSMakeRect(100, 100, 200, 200), red);
  auto broken = plainWindow(NSMakeRect(400, 100, 200, 200), blue);
  auto front = plainWindow(NSMakeRect(700, 100, 200, 200), red);
  auto green = NSColor::colorWithSRGBRed(0.1, 0.7, 0.2, 1)->CGColor();
  square(*behind, green);
  auto view = square(*broken, green);
  square(*front, green);
  GetParam().apply(*view);

  auto image = platform::compositeScreen(*NSScreen::mainScreen());
  EXPECT_TRUE(looksLike(image.pixelAt({150, 250}), rgb(0.8, 0.1, 0.1))) << "window behind";
  EXPECT_TRUE(looksLike(image.pixelAt({140, 140}), rgb(0.1, 0.7, 0.2))) << "its square";
  EXPECT_TRUE(looksLike(image.pixelAt({450, 250}), rgb(0.1, 0.2, 0.8))) << "the window itself";
  EXPECT_TRUE(looksLike(image.pixelAt({440, 140}), rgb(0.1, 0.2, 0.8))) << "without the square";
  EXPECT_TRUE(looksLike(image.pixelAt({750, 250}), rgb(0.8, 0.1, 0.1))) << "window in front";
  EXPECT_TRUE(looksLike(image.pixelAt({740, 140}), rgb(0.1, 0.7, 0.2))) << "its square";
}

INSTANTIATE_TEST_SUITE_P(Views, UndrawableGeometry, ::testing::ValuesIn(kUndrawable),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
// Export calls, through the loaded libraries from a host thread, whose
// arguments leave a title-bar button where it cannot be drawn.
struct UndrawableCall {
  const char *name;
  void (*call)(NSWindow &window);
};

std::int32_t numberOf(NSWindow &window) { return static_cast<std::int32_t>(window.windowNumber()); }

const UndrawableCall kUndrawableCalls[] = {
    {"ButtonScaledToZero",
     [](NSWindow &w) {
       callFromHostThread([n = numberOf(w)] {
         return buttonbridge().traffic_lights_apply_button(n, NSWindowCloseButton, 1, 0, 0, 0);
       });
     }},
    {"ButtonScaledBy1eMinus300",
     [](NSWindow &w) {
       // The button is drawn as nothing; the call does what it says.
       EXPECT_EQ(callFromHostThread([n = numberOf(w)] {
                   return buttonbridge().traffic_lights_apply_button(n, NSWindowCloseButton, 1, 0,
                                                                     0, 1e-300);
                 }),
                 0);
     }},
    {"ButtonScaledByMinus1eMinus300",
     [](NSWindow &w) {
       // The button is drawn as nothing; the call does what it says.
       EXPECT_EQ(callFromHostThread([n = numberOf(w)] {
                   return buttonbridge().traffic_lights_apply_button(n, NSWindowZoomButton, 1, 0, 0,
                                                                     -1e-300);
                 }),
                 0);
     }},
    {"ButtonMovedBy1e308",
     [](NSWindow &w) {
       callFromHostThread([n = numberOf(w)] {
         return buttonbridge().traffic_lights_apply_button(n, NSWindowZoomButton, 1, kHuge, -kHuge,
                                                           1);
       });
     }},
    {"TitleBarButtonsAt1e308",
     [](NSWindow &w) {
       callFromHostThread([h = w.handle()] {
         return frameglass().setWindowTrafficLightsPosition(h, kHuge, -kHuge);
       });
     }},
    {"LayerBackedTitleBarButtonsAt1e308",
     [](NSWindow &w) {
       callFromHostThread([n = numberOf(w), h = w.handle()] {
         buttonbridge().traffic_lights_apply_button(n, NSWindowCloseButton, 1, 0, 0, 1);
         return frameglass().setWindowTrafficLightsPosition(h, kHuge, -kHuge);
       });
     }},
};

class UndrawableExportArguments : public PlatformTest,
                                  public ::testing::WithParamInterface<UndrawableCall> {};
} // namespace

TEST_P(UndrawableExportArguments, NeverBlankTheOtherWindows) {
  auto window = [&](CGFloat x) {
    auto made = makeWindow(NSMakeRect(x, 100, 200, 200));
    made->setHasShadow(false);
    made->setBackgroundColor(NSColor::colorWithSRGBRed(0.8, 0.1, 0.1, 1));
    made->orderFront(nullptr);
    return made;
  };
  auto left = window(100), broken = window(400), right = window(700);
  GetParam().call(*broken);
  auto image = platform::compositeScreen(*NSScreen::mainScreen());
  for (CGFloat x : {150, 450, 750})
    EXPECT_TRUE(looksLike(image.pixelAt({x, 200}), rgb(0.8, 0.1, 0.1))) << x;
}

INSTANTIATE_TEST_SUITE_P(Calls, UndrawableExportArguments, ::testing::ValuesIn(kUndrawableCalls),
                         [](const auto &info) { return std::string(info.param.name); });
