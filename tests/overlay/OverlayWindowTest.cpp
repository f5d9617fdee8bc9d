#include "GlowTest.h"

#include "appkit/NSColor.h"
#include "appkit/WindowOrdering.h"
#include "objc/Methods.h"
#include "testing/MetalTesting.h"

#include <cstring>
#include <vector>

using OverlayWindow = GlowTest;

TEST_F(OverlayWindow, IsATransparentClickThroughChildDirectlyBehindItsParent) {
  auto other = makeParent();
  auto parent = makeParent();
  parent->setLevel(NSFloatingWindowLevel);
  ASSERT_TRUE(callFromHostThread([&] { return glowOn(*parent); }));
  parent->setLevel(NSNormalWindowLevel);

  auto overlay = overlayOf(*parent);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(parent->childWindows().size(), 1u);
  EXPECT_EQ(overlay->parentWindow(), parent);
  auto onScreen = platform::orderedWindows();
  auto at = std::find(onScreen.begin(), onScreen.end(), parent);
  ASSERT_NE(at + 1, onScreen.end());
  EXPECT_EQ(*(at + 1), overlay) << "directly behind its parent";

  EXPECT_EQ(overlay->styleMask(), NSWindowStyleMaskBorderless);
  EXPECT_FALSE(overlay->isReleasedWhenClosed());
  EXPECT_EQ(overlay->animationBehavior(), NSWindowAnimationBehaviorNone);
  EXPECT_EQ(overlay->collectionBehavior(), NSWindowCollectionBehaviorTransient |
                                               NSWindowCollectionBehaviorIgnoresCycle |
                                               NSWindowCollectionBehaviorFullScreenAuxiliary);
  EXPECT_EQ(*overlay->backgroundColor()->CGColor(), *NSColor::clearColor()->CGColor());
  EXPECT_FALSE(overlay->isOpaque());
  EXPECT_FALSE(overlay->hasShadow());
  EXPECT_TRUE(overlay->ignoresMouseEvents());
  EXPECT_EQ(overlay->level(), NSFloatingWindowLevel) << "the parent's level when switched on";
  parent->setFrameOrigin(NSMakePoint(140, 130));
  EXPECT_EQ(overlay->level(), NSNormalWindowLevel) << "and at every refit since";
  EXPECT_FALSE(platform::sendMessage<bool>(*overlay->contentView(), "isOpaque"))
      << "AppKit draws what lies beneath";
  EXPECT_EQ(std::string(NSStringFromClass(overlay->contentView()->objcClass())), "QuorGlowView");
}

TEST_F(OverlayWindow, ANonWindowHandleGivesFalseAndMakesNoGlow) {
  auto view = alloc<NSView>()->initWithFrame(NSMakeRect(0, 0, 10, 10));
  auto before = platform::NSApp->windows().size();
  EXPECT_FALSE(callFromHostThread([&] { return callGlow(view->handle(), true, {}); }));
  EXPECT_FALSE(callGlow(view->handle(), true, {}));
  EXPECT_FALSE(callGlow(nullptr, true, {}));
  EXPECT_EQ(platform::NSApp->windows().size(), before);
}

struct FrameCase {
  NSRect parent;
  double padding;
  NSRect overlay;
};

class OverlayFrames : public GlowTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(OverlayFrames, GrowTheParentByTwoPointsAndThePadding) {
  auto c = GetParam();
  auto parent = makeParent(c.parent);
  GlowArgs args;
  args.padding = c.padding;
  ASSERT_TRUE(glowOn(*parent, args));
  EXPECT_EQ(overlayOf(*parent)->frame(), c.overlay);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, OverlayFrames,
    ::testing::Values(FrameCase{NSMakeRect(100, 100, 800, 600), 24, NSMakeRect(74, 74, 852, 652)},
                      FrameCase{NSMakeRect(100, 100, 800, 600), 0, NSMakeRect(98, 98, 804, 604)},
                      FrameCase{NSMakeRect(500, 400, 300, 200), -5, NSMakeRect(498, 398, 304, 204)},
                      FrameCase{NSMakeRect(500, 400, 300, 200), 1000,
                                NSMakeRect(138, 38, 1024, 924)}));

TEST_F(OverlayWindow, TheOutlineIsTheParentGrownByTwoPointsInTheGlowsOwnPixels) {
  auto parent = makeParent(NSMakeRect(100, 100, 800, 600));
  GlowArgs args;
  args.radius = 12;
  args.scale = 1.5;
  ASSERT_TRUE(glowOn(*parent, args));
  platform::testing::advanceTime(kRefresh);
  // Scale 2: (24, 24, 804, 604) points, radius 12 and thickness 1.5.
  auto u = lastUniforms();
  EXPECT_EQ((std::array<float, 8>{u[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7]}),
            (std::array<float, 8>{1704, 1304, 48, 48, 1608, 1208, 24, 3}));
}

TEST_F(OverlayWindow, TheColoursReachTheShaderInTheExportsOrderClamped) {
  auto parent = makeParent();
  GlowArgs args;
  for (int i = 0; i < 16; ++i)
    args.colors[i] = (i + 1) / 17.0;
  args.colors[5] = 1.5;
  args.colors[10] = -0.5;
  ASSERT_TRUE(callFromHostThread([&] { return glowOn(*parent, args); }));
  platform::testing::advanceTime(kRefresh);
  auto buffers = platform::testing::committedCommandBuffers();
  ASSERT_FALSE(buffers.empty());
  std::vector<std::uint8_t> colours;
  for (auto &command : buffers.back())
    if (command.kind == platform::testing::RecordedCommand::Kind::setFragmentBytes &&
        command.index == 1)
      colours = command.bytes;
  ASSERT_EQ(colours.size(), 64u);
  float sent[16];
  std::memcpy(sent, colours.data(), 64);
  for (int i = 0; i < 16; ++i) {
    double expected = i == 5 ? 1 : i == 10 ? 0 : args.colors[i];
    EXPECT_EQ(sent[i], static_cast<float>(expected)) << "colour " << i / 4 << "." << i % 4;
  }
}

TEST_F(OverlayWindow, FollowsItsParentAsItMovesAndResizes) {
  auto parent = makeParent();
  ASSERT_TRUE(glowOn(*parent));
  auto overlay = overlayOf(*parent);
  parent->setFrameOrigin(NSMakePoint(300, 250));
  EXPECT_EQ(overlay->frame(), NSMakeRect(274, 224, 212, 172));
  parent->setFrame(NSMakeRect(300, 250, 200, 150), true);
  EXPECT_EQ(overlay->frame(), NSMakeRect(274, 224, 252, 202));
}

TEST_F(OverlayWindow, ANewPaddingRefitsTheSameWindow) {
  auto parent = makeParent();
  ASSERT_TRUE(glowOn(*parent));
  auto overlay = overlayOf(*parent);
  GlowArgs wider;
  wider.padding = 40;
  ASSERT_TRUE(callFromHostThread([&] { return glowOn(*parent, wider); }));
  EXPECT_EQ(overlayOf(*parent), overlay);
  EXPECT_EQ(parent->childWindows().size(), 1u);
  EXPECT_EQ(overlay->frame(), NSMakeRect(58, 58, 244, 204));
}
