#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ScreenSampling.h"

#include "appkit/NSColor.h"
#include "appkit/NSScreen.h"
#include "windowserver/WindowServer.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr NSRect kFront = {{200, 200}, {300, 200}};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A borderless window, red before its backdrop, in front of the desktop.
class BackdropRegionsPixels : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    front_ = makeWindow(kFront, NSWindowStyleMaskBorderless);
    front_->setBackgroundColor(NSColor::colorWithSRGBRed(1, 0, 0, 1));
    front_->orderFront(nullptr);
  }

  bool backdrop(bool glass) {
    bool done = callFromHostThread([&] {
      return glass ? frameglass().setWindowGlassEffect(front_->handle(), 0, 0, 0, 0, 0, 0) == 2
                   : frameglass().enableWindowVibrancy(front_->handle());
    });
    front_->setHasShadow(false);
    return done;
  }
  bool regions(const double *rects, int32_t count) {
    return callFromHostThread([&] {
      bool done = frameglass().setWindowBackdropRegions(front_->handle(), rects, count);
      reason_ = frameglass().frameglassLastError();
      return done;
    });
  }
  bool regions(const std::vector<double> &rects) {
    return regions(rects.data(), static_cast<int32_t>(rects.size() / 4));
  }

  platform::ScreenImage picture() { return platform::compositeScreen(*NSScreen::mainScreen()); }
  // A point x from the window's left and y below its top.
  static CGPoint at(const NSWindow &window, double x, double y) {
    NSRect frame = window.frame();
    return {frame.origin.x + x, CGRectGetMaxY(frame) - y};
  }
  bool showsBackdrop(const platform::ScreenImage &image, double x, double y) {
    Pixel p = image.pixelAt(at(*front_, x, y));
    EXPECT_FALSE(looksLike(p, rgb(1, 0, 0), 8) && looksLike(full_.pixelAt(at(*front_, x, y)), p))
        << "the backdrop everywhere is red here too";
    return looksLike(p, full_.pixelAt(at(*front_, x, y)), 4);
  }
  bool showsRed(const platform::ScreenImage &image, double x, double y) {
    return looksLike(image.pixelAt(at(*front_, x, y)), rgb(1, 0, 0));
  }

  std::shared_ptr<NSWindow> front_;
  std::string reason_;
  // The backdrop over the whole window.
  platform::ScreenImage full_{CGRectZero, 1};
};

} // namespace

TEST_F(BackdropRegionsPixels, ShowTheBackdropOnlyWithinTheRegionsAndTheRestInItsOldColour) {
  for (bool glass : {false, true}) {
    SCOPED_TRACE(glass ? "glass" : "vibrancy");
    ASSERT_TRUE(backdrop(glass));
    full_ = picture();
    // A sidebar as tall as the window and a toolbar strip across the rest.
    ASSERT_TRUE(regions({0, 0, 80, 0, 80, 0, 0, 30}));
    platform::ScreenImage shown = picture();
    EXPECT_TRUE(showsBackdrop(shown, 10, 100));
    EXPECT_TRUE(showsBackdrop(shown, 79, 199));
    EXPECT_TRUE(showsBackdrop(shown, 290, 10));
    EXPECT_TRUE(showsRed(shown, 81, 31));
    EXPECT_TRUE(showsRed(shown, 290, 190));
    // The backdrop set up again keeps its regions.
    ASSERT_TRUE(backdrop(glass));
    EXPECT_TRUE(showsRed(picture(), 290, 190));
    EXPECT_TRUE(regions(nullptr, 0));
    platform::ScreenImage again = picture();
    EXPECT_TRUE(showsBackdrop(again, 290, 190)) << "count 0 gives the whole window back";
    EXPECT_EQ(front_->backgroundColor()->alphaComponent(), 0) << "see-through again";
    EXPECT_TRUE(
        callFromHostThread([&] { return frameglass().disableWindowVibrancy(front_->handle()); }));
  }
}

TEST_F(BackdropRegionsPixels, ASidebarOfNoHeightStaysAsTallAsTheWindowAsItResizes) {
  constexpr NSRect kLarger = {{200, 50}, {450, 350}};
  ASSERT_TRUE(backdrop(false));
  front_->setFrame(kLarger, true);
  full_ = picture();
  front_->setFrame(kFront, true);
  ASSERT_TRUE(regions({0, 0, 80, 0}));
  front_->setFrame(kLarger, true);
  platform::ScreenImage resized = picture();
  EXPECT_TRUE(showsBackdrop(resized, 10, 345)) << "the sidebar reaches the new bottom edge";
  EXPECT_TRUE(showsBackdrop(resized, 10, 2));
  EXPECT_TRUE(showsRed(resized, 81, 345));
  EXPECT_TRUE(showsRed(resized, 440, 10));
}

TEST_F(BackdropRegionsPixels, ARegionAwayFromTheEdgesKeepsItsPlaceFromTheTopLeft) {
  ASSERT_TRUE(backdrop(false));
  full_ = picture();
  ASSERT_TRUE(regions({100, 50, 60, 40}));
  platform::ScreenImage shown = picture();
  EXPECT_TRUE(showsBackdrop(shown, 101, 51));
  EXPECT_TRUE(showsBackdrop(shown, 159, 89));
  for (auto [x, y] : {std::pair{130.0, 48.0}, {130.0, 92.0}, {98.0, 70.0}, {162.0, 70.0}})
    EXPECT_TRUE(showsRed(shown, x, y)) << x << ", " << y;
}

TEST_F(BackdropRegionsPixels, ALaterCallReplacesTheRegions) {
  ASSERT_TRUE(backdrop(false));
  full_ = picture();
  ASSERT_TRUE(regions({0, 0, 80, 0}));
  ASSERT_TRUE(regions({200, 0, 0, 0}));
  platform::ScreenImage replaced = picture();
  EXPECT_TRUE(showsRed(replaced, 10, 100));
  EXPECT_TRUE(showsBackdrop(replaced, 250, 100));
}

TEST_F(BackdropRegionsPixels, RefusalsChangeNothingAndSayWhy) {
  ASSERT_FALSE(regions({0, 0, 80, 0})) << "no backdrop yet";
  EXPECT_NE(reason_.find("neither"), std::string::npos) << reason_;
  EXPECT_TRUE(showsRed(picture(), 150, 100));
  ASSERT_TRUE(backdrop(false));
  full_ = picture();
  ASSERT_TRUE(regions({0, 0, 80, 0}));
  std::vector<double> many(4 * 65, 1);
  struct Case {
    const double *rects;
    int32_t count;
    const char *reason;
  } cases[] = {
      {many.data(), 65, "count 65"}, {many.data(), -1, "count -1"}, {nullptr, 1, "rects is null"}};
  for (const Case &c : cases) {
    EXPECT_FALSE(regions(c.rects, c.count));
    EXPECT_NE(reason_.find(c.reason), std::string::npos) << reason_;
  }
  std::vector<double> notFinite = {0, 0, 200, 0, 0, 0, kNaN, 10};
  EXPECT_FALSE(regions(notFinite));
  EXPECT_NE(reason_.find("rects[6]"), std::string::npos) << reason_;
  // What lies past the last rectangle is not read.
  const double trailing[] = {0, 0, 80, 0, kNaN};
  EXPECT_TRUE(regions(trailing, 1)) << reason_;
  platform::ScreenImage after = picture();
  EXPECT_TRUE(showsBackdrop(after, 10, 100));
  EXPECT_TRUE(showsRed(after, 150, 100));
}
