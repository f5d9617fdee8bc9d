#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ScreenSampling.h"
#include "appkit/NSColor.h"
#include "appkit/NSScreen.h"
#include "appkit/NSView.h"
#include "glow/QuorGlowOptions.h"
#include "objc/Methods.h"
#include "testing/MetalTesting.h"
#include "windowserver/WindowServer.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace platform::testing;
using Kind = RecordedCommand::Kind;

namespace {

// What the parent looks like, and whether the glow leaves out what it
// covers.
enum class Look {
  titled,
  borderless,
  alphaBelowOne,
  notOpaque,
  vibrancy,
  glass,
  glassInOpaqueWindow,
  visualEffectInOpaqueWindow,
  roundedCorners
};
struct Parent {
  const char *name;
  Look look;
  bool covers;
  // The major version of the system the stand-in plays.
  std::int64_t system = kSystemVersion.majorVersion;
};

constexpr double kFade = 0.32;
constexpr NSRect kParentFrame = {{300, 260}, {360, 240}};

// The renderer's frame drawn as if the parent hid nothing: what the screen
// shows must not change.
using RenderLayer = bool (*)(id, SEL, id, QuorGlowGeometry, QuorGlowOptions, double, id);
RenderLayer shippedRenderLayer = nullptr;
bool renderLayerUncovered(id self, SEL cmd, id layer, QuorGlowGeometry geometry,
                          QuorGlowOptions options, double time, id completion) {
  geometry.covered = CGRectZero;
  return shippedRenderLayer(self, cmd, layer, geometry, options, time, completion);
}

class GlowCover : public PlatformTest, public ::testing::WithParamInterface<Parent> {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    setSystemVersion(GetParam().system, 0);
    const FrameglassApi &library = frameglass();
    const bool borderless = GetParam().look == Look::borderless;
    parent = makeWindow(kParentFrame, borderless ? NSWindowStyleMaskBorderless : kStandardStyle);
    parent->setFrame(kParentFrame, false);
    parent->setBackgroundColor(NSColor::colorWithSRGBRed(0.1, 0.2, 0.6, 1));
    switch (GetParam().look) {
    case Look::alphaBelowOne:
      parent->setAlphaValue(0.8);
      break;
    case Look::notOpaque:
      parent->setOpaque(false);
      parent->setBackgroundColor(NSColor::colorWithSRGBRed(0.1, 0.2, 0.6, 0.5));
      break;
    case Look::vibrancy:
      ASSERT_TRUE(
          callFromHostThread([&] { return library.enableWindowVibrancy(parent->handle()); }));
      break;
    case Look::glass:
      ASSERT_NE(callFromHostThread([&] {
                  return library.setWindowGlassEffect(parent->handle(), 0, 16, 0, 0, 0, 0);
                }),
                0);
      break;
    case Look::glassInOpaqueWindow:
      addBackdropView("NSGlassEffectView");
      break;
    case Look::visualEffectInOpaqueWindow:
      addBackdropView("NSVisualEffectView");
      break;
    case Look::roundedCorners:
      ASSERT_TRUE(
          callFromHostThread([&] { return library.setWindowCornerRadius(parent->handle(), 60); }));
      break;
    default:
      break;
    }
    parent->makeKeyAndOrderFront(nullptr);
  }

  // A backdrop in a window that stays opaque: it still shows what lies
  // behind.
  void addBackdropView(const char *className) {
    Class backdrop = objc_lookUpClass(className);
    ASSERT_TRUE(backdrop);
    platform::AutoreleaseScope pool;
    id view = platform::sendMessage<id>(
        platform::sendMessage<id>(reinterpret_cast<id>(backdrop), "alloc"),
        "initWithFrame:", NSMakeRect(10, 10, 100, 80));
    platform::sendMessage(parent->contentView()->objcObject(), "addSubview:", view);
    platform::sendMessage(view, "release");
  }

  bool switchGlowOn(bool animated = false) {
    return callFromHostThread([&] {
      return frameglass().setWindowGlow(parent->handle(), true, 1, 0.45, 0.05, 1, 0.2, 0.9, 0.4, 1,
                                        0.9, 0.2, 0.8, 1, 0.3, 0.5, 1, 1, 24, 1, 12, 1, 0.6, 1,
                                        animated, kFade, kFade);
    });
  }

  // The parent and its glow, at the screen's scale, as bytes.
  std::string screen() {
    waitForGPUIdle();
    auto image =
        platform::compositeScreen(*NSScreen::mainScreen(), CGRectInset(kParentFrame, -40, -40),
                                  NSScreen::mainScreen()->backingScaleFactor());
    return {reinterpret_cast<const char *>(image.bytes()),
            static_cast<std::size_t>(image.bytesPerRow()) * image.pixelHeight()};
  }

  static std::vector<MTLScissorRect> scissorsInLastFrame() {
    std::vector<MTLScissorRect> scissors;
    const auto buffers = committedCommandBuffers();
    for (auto &command : buffers.back())
      if (command.kind == Kind::setScissorRect)
        scissors.push_back(command.scissorRect);
    return scissors;
  }

  static int scissorCountInLastFrame() { return static_cast<int>(scissorsInLastFrame().size()); }

  std::shared_ptr<NSWindow> parent;
};

TEST_P(GlowCover, ScreenIsByteForByteWhatTheWholeOverlayGives) {
  ASSERT_TRUE(switchGlowOn());
  advanceTime(kFade);
  const std::string shown = screen();
  EXPECT_EQ(scissorCountInLastFrame(), GetParam().covers ? 4 : 0);

  Class renderer = objc_lookUpClass("QuorGlowRenderer");
  SEL selector = sel_registerName("renderDrawable:geometry:options:time:completion:");
  const char *types = method_getTypeEncoding(class_getInstanceMethod(renderer, selector));
  shippedRenderLayer = reinterpret_cast<RenderLayer>(
      class_replaceMethod(renderer, selector, reinterpret_cast<IMP>(&renderLayerUncovered), types));
  ASSERT_TRUE(switchGlowOn());
  advanceTime(kFade);
  const std::string whole = screen();
  class_replaceMethod(renderer, selector, reinterpret_cast<IMP>(shippedRenderLayer), types);
  EXPECT_EQ(scissorCountInLastFrame(), 0);

  ASSERT_EQ(shown.size(), whole.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < shown.size(); ++i)
    differing += shown[i] != whole[i];
  EXPECT_EQ(differing, 0u) << "bytes that differ";
}

INSTANTIATE_TEST_SUITE_P(
    Parents, GlowCover,
    ::testing::Values(Parent{"Titled", Look::titled, true},
                      Parent{"Titled15", Look::titled, true, 15},
                      Parent{"Borderless", Look::borderless, true},
                      Parent{"Borderless15", Look::borderless, true, 15},
                      Parent{"AlphaBelowOne", Look::alphaBelowOne, false},
                      Parent{"NotOpaque", Look::notOpaque, false},
                      Parent{"Vibrancy", Look::vibrancy, false},
                      Parent{"Glass", Look::glass, false},
                      Parent{"GlassInOpaqueWindow", Look::glassInOpaqueWindow, false},
                      Parent{"VisualEffectInOpaqueWindow", Look::visualEffectInOpaqueWindow, false},
                      Parent{"RoundedCorners", Look::roundedCorners, true}),
    [](const auto &info) { return std::string(info.param.name); });

using GlowCoverCorners = GlowCover;

// The cover stops where the window's own corner starts to curve: a titled
// window's release's radius at most (26 pt on macOS 26, taken with a
// toolbar's; 10 pt on 15), a borderless window's frame edge.
TEST_P(GlowCoverCorners, ReachesAsFarAsTheWindowsCornerAllows) {
  const std::map<std::pair<Look, std::int64_t>, double> corners = {{{Look::titled, 26}, 26},
                                                                   {{Look::titled, 15}, 10},
                                                                   {{Look::borderless, 26}, 0},
                                                                   {{Look::borderless, 15}, 0}};
  ASSERT_TRUE(switchGlowOn());
  advanceTime(kFade);
  const auto strips = scissorsInLastFrame();
  ASSERT_EQ(strips.size(), 4u);
  const double scale = NSScreen::mainScreen()->backingScaleFactor();
  const double corner = corners.at({GetParam().look, GetParam().system});
  // The strips left and right of the cover, as the renderer lays them.
  EXPECT_EQ(strips[3].x - strips[2].width, (kParentFrame.size.width - 2 * corner) * scale);
  EXPECT_EQ(strips[1].y - strips[0].height, (kParentFrame.size.height - 2 * corner) * scale);
}

INSTANTIATE_TEST_SUITE_P(Systems, GlowCoverCorners,
                         ::testing::Values(Parent{"Titled", Look::titled, true, 26},
                                           Parent{"Titled15", Look::titled, true, 15},
                                           Parent{"Borderless", Look::borderless, true, 26},
                                           Parent{"Borderless15", Look::borderless, true, 15}),
                         [](const auto &info) { return std::string(info.param.name); });

using GlowCoverChoice = GlowCover;

// The views the glow asks for their subviews, counted: the walk of the
// parent's view tree.
using Subviews = id (*)(id, SEL);
Subviews shippedSubviews = nullptr;
int subviewsAsked = 0;
id countedSubviews(id self, SEL cmd) {
  ++subviewsAsked;
  return shippedSubviews(self, cmd);
}

class CountedWalks {
public:
  CountedWalks() {
    subviewsAsked = 0;
    shippedSubviews = reinterpret_cast<Subviews>(
        class_replaceMethod(view(), selector(), reinterpret_cast<IMP>(&countedSubviews), types()));
  }
  ~CountedWalks() {
    class_replaceMethod(view(), selector(), reinterpret_cast<IMP>(shippedSubviews), types());
  }

private:
  static Class view() { return objc_lookUpClass("NSView"); }
  static SEL selector() { return sel_registerName("subviews"); }
  static const char *types() {
    return method_getTypeEncoding(class_getInstanceMethod(view(), selector()));
  }
};

// A change to the parent that shows what lies behind it, and its undoing.
struct Change {
  const char *name;
  std::function<void(NSWindow &)> make, undo;
};

void glassIn(NSView &superview) {
  platform::AutoreleaseScope pool;
  id glass = platform::sendMessage<id>(
      platform::sendMessage<id>(reinterpret_cast<id>(objc_lookUpClass("NSGlassEffectView")),
                                "alloc"),
      "initWithFrame:", NSMakeRect(10, 10, 100, 80));
  platform::sendMessage(superview.objcObject(), "addSubview:", glass);
  platform::sendMessage(glass, "release");
}

std::shared_ptr<NSView> nestedView(NSWindow &parent) {
  auto nested = alloc<NSView>()->initWithFrame(NSMakeRect(0, 0, 200, 100));
  parent.contentView()->addSubview(nested);
  return nested;
}

const Change kChanges[] = {
    {"Alpha", [](NSWindow &p) { p.setAlphaValue(0.9); }, [](NSWindow &p) { p.setAlphaValue(1); }},
    {"Opacity", [](NSWindow &p) { p.setOpaque(false); }, [](NSWindow &p) { p.setOpaque(true); }},
    {"GlassDeepInTheTree", [](NSWindow &p) { glassIn(*p.contentView()->subviews().back()); },
     [](NSWindow &p) {
       p.contentView()->subviews().back()->subviews().back()->removeFromSuperview();
     }},
    {"ContentViewWithGlass",
     [](NSWindow &p) {
       auto content = alloc<NSView>()->initWithFrame(p.contentView()->frame());
       glassIn(*content);
       p.setContentView(content);
     },
     [](NSWindow &p) { p.setContentView(alloc<NSView>()->initWithFrame(NSMakeRect(0, 0, 1, 1))); }},
};

// Each change reaches the glow's next frame, though no call of the library
// is made; the views are walked again only after a change, never per frame.
TEST_P(GlowCoverChoice, FollowsEachChangeOfTheParentWithoutAWalkPerFrame) {
  nestedView(*parent);
  ASSERT_TRUE(switchGlowOn(true));
  advanceTime(kFade);
  ASSERT_EQ(scissorCountInLastFrame(), 4);
  constexpr double kFrames = 12 / 60.0;
  for (const Change &change : kChanges) {
    SCOPED_TRACE(change.name);
    CountedWalks walks;
    advanceTime(kFrames);
    EXPECT_EQ(subviewsAsked, 0) << "no walk while nothing changes";
    EXPECT_EQ(scissorCountInLastFrame(), 4);
    change.make(*parent);
    advanceTime(kFrames);
    EXPECT_EQ(scissorCountInLastFrame(), 0);
    const int afterChange = subviewsAsked;
    EXPECT_GT(afterChange, 0) << "walked again after the change";
    advanceTime(kFrames);
    EXPECT_EQ(subviewsAsked, afterChange) << "and only once";
    change.undo(*parent);
    if (!parent->contentView()->subviews().size())
      nestedView(*parent);
    advanceTime(kFrames);
    EXPECT_EQ(scissorCountInLastFrame(), 4);
  }
}

// Once the glow has gone, the parent's changes reach nothing of it: the
// platform would send them to freed memory.
TEST_P(GlowCoverChoice, LeavesNoObserverOfTheParentOnceGone) {
  ASSERT_TRUE(switchGlowOn(true));
  advanceTime(kFade);
  auto nested = nestedView(*parent);
  for (const Change &change : kChanges) {
    change.make(*parent);
    advanceTime(2 / 60.0);
  }
  ASSERT_TRUE(callFromHostThread([&] {
    return frameglass().setWindowGlow(parent->handle(), false, 1, 0.45, 0.05, 1, 0.2, 0.9, 0.4, 1,
                                      0.9, 0.2, 0.8, 1, 0.3, 0.5, 1, 1, 24, 1, 12, 1, 0.6, 1, true,
                                      kFade, kFade);
  }));
  advanceTime(kFade + 0.1);
  runUntilIdle();
  parent->setAlphaValue(1);
  parent->setOpaque(true);
  glassIn(*nested);
  nested->removeFromSuperview();
  nestedView(*parent)->removeFromSuperview();
  parent->setContentView(alloc<NSView>()->initWithFrame(NSMakeRect(0, 0, 1, 1)));
}

INSTANTIATE_TEST_SUITE_P(CoveringParents, GlowCoverChoice,
                         ::testing::Values(Parent{"Titled", Look::titled, true},
                                           Parent{"RoundedCorners", Look::roundedCorners, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
