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
#include <string>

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
  roundedCorners
};
struct Parent {
  const char *name;
  Look look;
  bool covers;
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
      addGlassView();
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

  // Glass in a window that stays opaque: it still shows what lies behind.
  void addGlassView() {
    Class glass = objc_lookUpClass("NSGlassEffectView");
    ASSERT_TRUE(glass);
    platform::AutoreleaseScope pool;
    id view =
        platform::sendMessage<id>(platform::sendMessage<id>(reinterpret_cast<id>(glass), "alloc"),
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

  static int scissorsInLastFrame() {
    int scissors = 0;
    const auto buffers = committedCommandBuffers();
    for (auto &command : buffers.back())
      scissors += command.kind == Kind::setScissorRect;
    return scissors;
  }

  std::shared_ptr<NSWindow> parent;
};

TEST_P(GlowCover, ScreenIsByteForByteWhatTheWholeOverlayGives) {
  ASSERT_TRUE(switchGlowOn());
  advanceTime(kFade);
  const std::string shown = screen();
  EXPECT_EQ(scissorsInLastFrame(), GetParam().covers ? 4 : 0);

  Class renderer = objc_lookUpClass("QuorGlowRenderer");
  SEL selector = sel_registerName("renderDrawable:geometry:options:time:completion:");
  const char *types = method_getTypeEncoding(class_getInstanceMethod(renderer, selector));
  shippedRenderLayer = reinterpret_cast<RenderLayer>(
      class_replaceMethod(renderer, selector, reinterpret_cast<IMP>(&renderLayerUncovered), types));
  ASSERT_TRUE(switchGlowOn());
  advanceTime(kFade);
  const std::string whole = screen();
  class_replaceMethod(renderer, selector, reinterpret_cast<IMP>(shippedRenderLayer), types);
  EXPECT_EQ(scissorsInLastFrame(), 0);

  ASSERT_EQ(shown.size(), whole.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < shown.size(); ++i)
    differing += shown[i] != whole[i];
  EXPECT_EQ(differing, 0u) << "bytes that differ";
}

INSTANTIATE_TEST_SUITE_P(Parents, GlowCover,
                         ::testing::Values(Parent{"Titled", Look::titled, true},
                                           Parent{"Borderless", Look::borderless, true},
                                           Parent{"AlphaBelowOne", Look::alphaBelowOne, false},
                                           Parent{"NotOpaque", Look::notOpaque, false},
                                           Parent{"Vibrancy", Look::vibrancy, false},
                                           Parent{"Glass", Look::glass, false},
                                           Parent{"GlassInOpaqueWindow", Look::glassInOpaqueWindow,
                                                  false},
                                           Parent{"RoundedCorners", Look::roundedCorners, true}),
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
  ASSERT_EQ(scissorsInLastFrame(), 4);
  constexpr double kFrames = 12 / 60.0;
  for (const Change &change : kChanges) {
    SCOPED_TRACE(change.name);
    CountedWalks walks;
    advanceTime(kFrames);
    EXPECT_EQ(subviewsAsked, 0) << "no walk while nothing changes";
    EXPECT_EQ(scissorsInLastFrame(), 4);
    change.make(*parent);
    advanceTime(kFrames);
    EXPECT_EQ(scissorsInLastFrame(), 0);
    const int afterChange = subviewsAsked;
    EXPECT_GT(afterChange, 0) << "walked again after the change";
    advanceTime(kFrames);
    EXPECT_EQ(subviewsAsked, afterChange) << "and only once";
    change.undo(*parent);
    if (!parent->contentView()->subviews().size())
      nestedView(*parent);
    advanceTime(kFrames);
    EXPECT_EQ(scissorsInLastFrame(), 4);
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
