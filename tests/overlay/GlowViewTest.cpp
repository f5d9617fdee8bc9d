#include "GlowTest.h"

#include "appkit/NSScreen.h"
#include "appkit/WindowOcclusion.h"
#include "foundation/NSRunLoop.h"
#include "metal/MTLDevice.h"
#include "objc/Methods.h"
#include "quartzcore/CAMetalLayer.h"
#include "quartzcore/CATransaction.h"
#include "testing/Defaults.h"
#include "testing/MetalTesting.h"

using namespace platform::testing;
using GlowView = GlowTest;

namespace {
// A parent of 372 × 272 points with padding 12 gives a 400 × 300 glow view.
constexpr NSRect kParent = NSMakeRect(300, 300, 372, 272);
GlowArgs padding12() {
  GlowArgs args;
  args.padding = 12;
  return args;
}
} // namespace

TEST_F(GlowView, TheMetalLayerIsTheViewsSizeInPixels) {
  auto parent = makeParent(kParent);
  ASSERT_TRUE(glowOn(*parent, padding12()));
  auto metal = metalLayerOf(*parent);
  ASSERT_NE(metal, nullptr);
  EXPECT_EQ(metal->pixelFormat(), MTLPixelFormatBGRA8Unorm);
  EXPECT_TRUE(metal->framebufferOnly()) << "nothing reads the drawables";
  EXPECT_FALSE(metal->isOpaque());
  EXPECT_EQ(metal->contentsGravity(), platform::kCAGravityResize);
  ASSERT_NE(metal->colorspace(), nullptr) << "colour-matched";
  EXPECT_EQ(metal->colorspace()->name(), platform::kCGColorSpaceSRGB);

  advanceTime(0);
  EXPECT_EQ(glowViewOf(*parent)->bounds().size, NSMakeSize(400, 300));
  EXPECT_EQ(metal->frame(), NSMakeRect(0, 0, 400, 300));
  EXPECT_EQ(metal->contentsScale(), 2);
  EXPECT_EQ(metal->drawableSize(), CGSizeMake(800, 600));

  int animations = implicitAnimationCount(*metal);
  parent->setFrame(NSMakeRect(300, 300, 472, 272), true);
  advanceTime(0);
  EXPECT_EQ(metal->frame(), NSMakeRect(0, 0, 500, 300));
  EXPECT_EQ(implicitAnimationCount(*metal), animations) << "layout does not animate the layer";
}

namespace {
struct GPUCase {
  const char *name;
  std::vector<MetalDeviceDescription> devices;
  const char *chosen;
};

void PrintTo(const GPUCase &c, std::ostream *os) { *os << c.name; }

class GlowGPUs : public GlowTest, public ::testing::WithParamInterface<GPUCase> {};
} // namespace

// A glow never switches a Mac with two GPUs onto its discrete one.
TEST_P(GlowGPUs, DrawWithTheLowPowerOneWhereThereAreSeveral) {
  setMetalDevices(GetParam().devices);
  auto parent = makeParent();
  ASSERT_TRUE(callFromHostThread([&] { return glowOn(*parent); }));
  advanceTime(kDefaultFade);
  auto metal = metalLayerOf(*parent);
  ASSERT_NE(metal->device(), nullptr);
  EXPECT_EQ(metal->device()->name(), GetParam().chosen);
  EXPECT_EQ(deviceObserverCount(), 0u) << "it does not watch the devices";
  EXPECT_GT(lastPresentedPixels(*metal).presentCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Macs, GlowGPUs,
    ::testing::Values(
        GPUCase{"One", {{"only", false}}, "only"},
        GPUCase{"DiscreteFirst", {{"discrete", false}, {"integrated", true}}, "integrated"},
        GPUCase{"IntegratedFirst", {{"integrated", true}, {"discrete", false}}, "integrated"},
        GPUCase{"NoneLowPower", {{"first", false}, {"second", false}}, "first"}),
    [](const auto &info) { return std::string(info.param.name); });

// The device that drove the last frame's lattice: the one its buffer came
// from.
std::string latticeDeviceOfLastFrame() {
  const auto buffers = committedCommandBuffers();
  for (auto &command : buffers.back())
    if (command.kind == RecordedCommand::Kind::setBuffer)
      return command.buffer->device()->name();
  return {};
}

// The glow draws with the GPU that drives the display its window is on,
// chosen again as the window moves to a screen another GPU drives.
TEST_F(GlowView, DrawsWithTheGPUThatDrivesItsScreen) {
  setMetalDevices({{"integrated", true}, {"discrete", false}});
  auto external = addScreen(NSMakeRect(1728, 0, 1920, 1080), NSMakeRect(1728, 0, 1920, 1055), 1.0);
  setDisplayMetalDevice(*external, 1);
  auto parent = makeParent(kParent);
  ASSERT_TRUE(callFromHostThread([&] { return glowOn(*parent); }));
  advanceTime(kDefaultFade);
  auto metal = metalLayerOf(*parent);
  struct Step {
    NSRect frame;
    const char *device;
  };
  EXPECT_EQ(metal->device()->name(), std::string("integrated"));
  const Step steps[] = {{NSMakeRect(2000, 300, 372, 272), "discrete"}, {kParent, "integrated"}};
  for (const Step &step : steps) {
    SCOPED_TRACE(step.device);
    const int presented = lastPresentedPixels(*metal).presentCount;
    parent->setFrame(step.frame, true);
    advanceTime(kRefresh * 3);
    EXPECT_GT(lastPresentedPixels(*metal).presentCount, presented) << "it draws there";
    EXPECT_EQ(metal->device()->name(), step.device);
    EXPECT_EQ(latticeDeviceOfLastFrame(), step.device);
  }
}

// The shader builds on Metal's thread: the export does not wait for it, and
// the glow draws at the first refresh after it is built.
TEST_F(GlowView, DrawsNothingUntilItsShaderIsBuiltThenDrawsAtTheNextRefresh) {
  auto parent = makeParent(kParent);
  ASSERT_TRUE(glowOn(*parent, padding12()));
  EXPECT_EQ(committedCommandBufferCount(), 0u);
  runUntilIdle();
  EXPECT_EQ(committedCommandBufferCount(), 0u);
  advanceTime(kRefresh);
  EXPECT_EQ(lastPresentedPixels(*metalLayerOf(*parent)).presentCount, 1);
}

// Frames asked for while the shader builds wait for it as one frame: once
// it is built, one frame is in flight, and the next waits for it.
TEST_F(GlowView, FramesAskedForDuringTheBuildLeaveOneInFlight) {
  // A device of its own, for which nothing is built yet.
  setMetalDevices({{"fresh", false}});
  auto parent = makeParent(kParent);
  GlowArgs args = padding12();
  args.animated = true;
  ASSERT_TRUE(glowOn(*parent, args));
  // Refreshes ask for frames while the shader builds, and again while its
  // first frame is with the GPU.
  setGPUPaused(true);
  for (int i = 0; i < 4; ++i)
    advanceTime(kRefresh);
  EXPECT_EQ(committedCommandBufferCount(), 1u) << "one frame in flight";
  setGPUPaused(false);
  advanceTime(kRefresh);
  EXPECT_EQ(committedCommandBufferCount(), 2u) << "the next frame follows";
}

TEST_F(GlowView, FollowsTheScaleOfTheScreenItsWindowIsOn) {
  addScreen(NSMakeRect(1728, 0, 1920, 1080), NSMakeRect(1728, 0, 1920, 1055), 1.0);
  auto parent = makeParent(NSMakeRect(2000, 300, 372, 272));
  ASSERT_TRUE(glowOn(*parent, padding12()));
  advanceTime(0);
  auto metal = metalLayerOf(*parent);
  EXPECT_EQ(metal->contentsScale(), 1);
  EXPECT_EQ(metal->drawableSize(), CGSizeMake(400, 300));
  parent->setFrame(NSMakeRect(300, 300, 472, 272), true);
  advanceTime(0);
  EXPECT_EQ(metal->contentsScale(), 2);
  EXPECT_EQ(metal->drawableSize(), CGSizeMake(1000, 600));
}

// A user choosing another resolution changes the scale under a window that
// neither moves nor changes size: the drawable follows at once, and the next
// frame is drawn at the new size.
TEST_F(GlowView, FollowsANewBackingScaleOfItsScreenAtOnce) {
  auto parent = makeParent(kParent);
  GlowArgs args = padding12();
  args.animated = true;
  ASSERT_TRUE(callFromHostThread([&] { return glowOn(*parent, args); }));
  advanceTime(kDefaultFade);
  auto metal = metalLayerOf(*parent);
  ASSERT_EQ(metal->drawableSize(), CGSizeMake(800, 600));
  NSRect overlayFrame = overlayOf(*parent)->frame();

  for (CGFloat scale : {1.0, 3.0}) {
    SCOPED_TRACE(scale);
    int presented = lastPresentedPixels(*metal).presentCount;
    setBackingScaleFactor(*NSScreen::mainScreen(), scale);
    EXPECT_EQ(metal->contentsScale(), scale);
    EXPECT_EQ(metal->drawableSize(), CGSizeMake(400 * scale, 300 * scale));
    // The frame is on screen once the GPU has drawn it.
    advanceTime(kRefresh);
    auto frame = lastPresentedPixels(*metal);
    EXPECT_GT(frame.presentCount, presented) << "redrawn at the next refresh";
    EXPECT_EQ(frame.width, std::size_t(400 * scale));
    EXPECT_EQ(frame.height, std::size_t(300 * scale));
    EXPECT_EQ(overlayOf(*parent)->frame(), overlayFrame);
    advanceTime(1.0 / 30);
    EXPECT_EQ(lastPresentedPixels(*metal).width, std::size_t(400 * scale)) << "and after";
  }
}

// The parent keeps its size; only the scale of the screen under it changes.
TEST_F(GlowView, ANewBackingScaleReachesTheDrawableAtOnce) {
  addScreen(NSMakeRect(1728, 0, 1920, 1080), NSMakeRect(1728, 0, 1920, 1055), 1.0);
  auto parent = makeParent(kParent);
  ASSERT_TRUE(callFromHostThread([&] { return glowOn(*parent, padding12()); }));
  auto metal = metalLayerOf(*parent);
  ASSERT_EQ(metal->contentsScale(), 2);
  int animations = implicitAnimationCount(*metal);

  struct Step {
    NSPoint parentOrigin;
    CGFloat scale;
  };
  for (Step step : {Step{{2000, 300}, 1}, Step{{300, 300}, 2}}) {
    SCOPED_TRACE(step.scale);
    int presented = lastPresentedPixels(*metal).presentCount;
    parent->setFrameOrigin(step.parentOrigin);
    EXPECT_EQ(metal->contentsScale(), step.scale);
    EXPECT_EQ(metal->drawableSize(), CGSizeMake(400 * step.scale, 300 * step.scale));
    advanceTime(kRefresh);
    auto pixels = lastPresentedPixels(*metal);
    EXPECT_GT(pixels.presentCount, presented) << "redrawn at the new scale";
    EXPECT_EQ(pixels.width, 400 * step.scale);
    auto u = lastUniforms();
    EXPECT_EQ((std::array<float, 4>{u[0], u[1], u[2], u[3]}),
              (std::array<float, 4>{float(400 * step.scale), float(300 * step.scale),
                                    float(12 * step.scale), float(12 * step.scale)}));
  }
  EXPECT_EQ(implicitAnimationCount(*metal), animations);
  EXPECT_EQ(CATransaction::depth(), 0);
}

// Out of its window the view hears of no new scale; back in, it takes its
// window's on the next pass.
TEST_F(GlowView, BackInItsWindowItTakesTheWindowsScale) {
  addScreen(NSMakeRect(1728, 0, 1920, 1080), NSMakeRect(1728, 0, 1920, 1055), 1.0);
  auto parent = makeParent(kParent);
  ASSERT_TRUE(glowOn(*parent, padding12()));
  advanceTime(0);
  auto overlay = overlayOf(*parent);
  auto view = glowViewOf(*parent);
  auto metal = metalLayerOf(*parent);
  overlay->setContentView(nullptr);
  parent->setFrameOrigin(NSMakePoint(2000, 300));
  overlay->setContentView(view);
  advanceTime(0);
  EXPECT_EQ(metal->contentsScale(), 1);
  EXPECT_EQ(metal->drawableSize(), CGSizeMake(400, 300));
  EXPECT_EQ(CATransaction::depth(), 0);
}

TEST_F(GlowView, OutsideAWindowTheMainScreenGivesTheScale) {
  addScreen(NSMakeRect(1728, 0, 1920, 1080), NSMakeRect(1728, 0, 1920, 1055), 1.0);
  auto parent = makeParent(NSMakeRect(2000, 300, 372, 272));
  ASSERT_TRUE(glowOn(*parent, padding12()));
  advanceTime(0);
  auto view = glowViewOf(*parent);
  auto metal = metalLayerOf(*parent);
  view->removeFromSuperview();
  view->setFrameSize(NSMakeSize(0.3, 100));
  view->layoutSubtreeIfNeeded();
  EXPECT_EQ(metal->contentsScale(), NSScreen::mainScreen()->backingScaleFactor());
  EXPECT_EQ(metal->drawableSize(), CGSizeMake(1, 200)) << "at least one pixel each way";
}

TEST_F(GlowView, TheRedrawTimerRunsOnlyWhileAnimatedAndInAWindow) {
  auto parent = makeParent();
  auto loop = NSRunLoop::mainRunLoop();
  GlowArgs args;
  ASSERT_TRUE(glowOn(*parent, args));
  advanceTime(kDefaultFade);
  EXPECT_EQ(loop->timerCount(), 0u) << "not animated";

  args.animated = true;
  ASSERT_TRUE(glowOn(*parent, args));
  advanceTime(kDefaultFade);
  EXPECT_EQ(loop->timerCount(), 1u);
  args.speed = 3;
  ASSERT_TRUE(glowOn(*parent, args));
  advanceTime(kDefaultFade);
  EXPECT_EQ(loop->timerCount(), 1u) << "kept across option changes";

  auto overlay = overlayOf(*parent);
  auto view = glowViewOf(*parent);
  overlay->setContentView(nullptr);
  EXPECT_EQ(loop->timerCount(), 0u) << "stopped when the view leaves its window";
  overlay->setContentView(view);
  EXPECT_EQ(loop->timerCount(), 1u) << "started again in a window";

  args.animated = false;
  ASSERT_TRUE(glowOn(*parent, args));
  advanceTime(kDefaultFade);
  EXPECT_EQ(loop->timerCount(), 0u);
}

// While nobody can see the parent, the glow view is paused by message.
TEST_F(GlowView, APausedGlowStandsStillAndGoesOnWhereItStopped) {
  auto parent = makeParent();
  auto loop = NSRunLoop::mainRunLoop();
  GlowArgs args;
  args.animated = true;
  ASSERT_TRUE(glowOn(*parent, args));
  advanceTime(0.5);
  auto view = glowViewOf(*parent);
  platform::sendMessage(*view, "setPaused:", true);
  EXPECT_EQ(loop->timerCount(), 0u);
  float stopped = lastUniforms()[10];
  std::size_t frames = committedCommandBuffers().size();
  advanceTime(1);
  args.speed = 2;
  ASSERT_TRUE(glowOn(*parent, args));
  advanceTime(1);
  EXPECT_EQ(loop->timerCount(), 0u) << "new options leave it paused";
  EXPECT_EQ(lastUniforms()[10], stopped);
  EXPECT_LE(committedCommandBuffers().size(), frames + 1) << "no animation frames";

  platform::sendMessage(*view, "setPaused:", false);
  EXPECT_EQ(loop->timerCount(), 1u);
  advanceTime(0.25);
  EXPECT_NEAR(lastUniforms()[10], stopped + 2 * 0.25, 2 * 0.02) << "on from where it stopped";
}

TEST_F(GlowView, ItsTimerNeverKeepsItAlive) {
  auto parent = makeParent();
  GlowArgs args;
  args.animated = true;
  ASSERT_TRUE(glowOn(*parent, args));
  advanceTime(kDefaultFade);
  std::weak_ptr<NSView> view = glowViewOf(*parent);
  ASSERT_EQ(NSRunLoop::mainRunLoop()->timerCount(), 1u);
  parent->close();
  EXPECT_TRUE(view.expired());
  EXPECT_EQ(NSRunLoop::mainRunLoop()->timerCount(), 0u);
  advanceTime(0.1);
}

// The parent is clamped to the stand-in's largest frame; its glow, twice that
// in pixels, is beyond the largest texture, so its layer has no drawable and
// every frame is skipped, with nothing thrown through the export.
// Refused at first, as Metal could never draw it; a parent that grows too
// large later keeps its glow, which draws nothing until it fits again.
TEST_F(GlowView, AParentTooLargeForATextureGlowsWithoutDrawing) {
  auto parent = makeParent(NSMakeRect(0, 0, 20000, 20000));
  EXPECT_EQ(parent->frame().size, NSMakeSize(kMaxWindowSide, kMaxWindowSide));
  GlowArgs args;
  args.animated = true;
  EXPECT_FALSE(glowOn(*parent, args));
  EXPECT_EQ(metalLayerOf(*parent), nullptr);

  parent->setFrame(NSMakeRect(0, 0, 400, 300), true);
  ASSERT_TRUE(glowOn(*parent, args));
  advanceTime(0.1);
  auto metal = metalLayerOf(*parent);
  ASSERT_NE(metal, nullptr);
  parent->setFrame(NSMakeRect(0, 0, 20000, 20000), true);
  advanceTime(0.1);
  int shown = lastPresentedPixels(*metal).presentCount;
  advanceTime(0.1);
  EXPECT_GT(metal->drawableSize().width, 16384);
  EXPECT_EQ(lastPresentedPixels(*metal).presentCount, shown);
  EXPECT_TRUE(glowOff(*parent));
}

// Each step of a user's live resize shows the glow drawn for that step's
// frame, with the step, not a refresh later stretched to it.
TEST_F(GlowView, EachStepOfALiveResizeShowsTheGlowFittedToIt) {
  auto parent = makeParent(kParent);
  GlowArgs args = padding12();
  args.animated = true;
  ASSERT_TRUE(callFromHostThread([&] { return glowOn(*parent, args); }));
  advanceTime(kDefaultFade);
  auto metal = metalLayerOf(*parent);
  auto overlay = overlayOf(*parent);
  struct Step {
    NSSize overlay;
    std::size_t width, height;
  };
  std::vector<Step> steps;
  // Heard after the glow has heard of the step.
  auto center = NSNotificationCenter::defaultCenter();
  auto token = center->addObserverForName(
      platform::NSWindowDidResizeNotification, parent, nullptr, [&](NSNotification &) {
        auto shown = lastPresentedPixels(*metal);
        steps.push_back({overlay->frame().size, shown.width, shown.height});
      });
  NSSize size = parent->frame().size;
  userDrag(*parent, {size.width - 0.5, 0.5}, {-60, 40});
  center->removeObserver(token);
  ASSERT_EQ(steps.size(), 20u) << "every step drawn";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].width, std::size_t(steps[i].overlay.width * 2)) << i;
    EXPECT_EQ(steps[i].height, std::size_t(steps[i].overlay.height * 2)) << i;
  }
  EXPECT_FALSE(metal->presentsWithTransaction()) << "only while the user resizes";
  EXPECT_EQ(mainThreadDrawableWaits(), 0);
}
