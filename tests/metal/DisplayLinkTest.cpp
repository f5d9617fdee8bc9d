#include "PlatformTest.h"
#include "appkit/NSScreen.h"
#include "foundation/NSRunLoop.h"
#include "metal/MTLDevice.h"
#include "objc/Methods.h"
#include "quartzcore/CAMetalDisplayLink.h"
#include "quartzcore/CAMetalLayer.h"
#include "testing/MetalTesting.h"

#include <cmath>
#include <vector>

using namespace platform::testing;

namespace {
// What the delegate heard, and the drawables it keeps while told to.
struct Heard {
  std::vector<double> targets, presentations;
  std::vector<std::shared_ptr<CAMetalDrawable>> kept;
  bool keep = false;
} heard;

void needsUpdate(id, SEL, id, id updateObject) {
  auto update = objc_cast<CAMetalDisplayLinkUpdate>(NSObject::fromObject(updateObject));
  ASSERT_TRUE(update && update->drawable());
  heard.targets.push_back(update->targetTimestamp());
  heard.presentations.push_back(update->targetPresentationTimestamp());
  if (heard.keep)
    heard.kept.push_back(update->drawable());
}

class DisplayLink : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    heard = {};
    static const Class delegateClass = [] {
      Class cls = objc_allocateClassPair(NSObject::classObject(), "DisplayLinkListener", 0);
      class_addMethod(cls, sel_registerName("metalDisplayLink:needsUpdate:"),
                      reinterpret_cast<IMP>(&needsUpdate), "v@:@@");
      objc_registerClassPair(cls);
      return cls;
    }();
    delegate_ =
        NSObject::fromObject(platform::sendMessage<id>(reinterpret_cast<id>(delegateClass), "new"));
    platform::sendMessage(delegate_->objcObject(), "release");
    layer_ = CAMetalLayer::layer();
    layer_->setDevice(platform::MTLCreateSystemDefaultDevice());
    layer_->setDrawableSize({2, 2});
    link_ = alloc<CAMetalDisplayLink>()->initWithMetalLayer(layer_);
    link_->setDelegate(delegate_);
    link_->addToRunLoop(NSRunLoop::mainRunLoop(), platform::NSRunLoopCommonModes);
  }
  void TearDown() override {
    link_->invalidate();
    heard = {};
    PlatformTest::TearDown();
  }

  NSObjectRef delegate_;
  std::shared_ptr<CAMetalLayer> layer_;
  std::shared_ptr<CAMetalDisplayLink> link_;
};

struct RateCase {
  NSInteger refreshRate;
  float preferred;
  int updatesASecond;
};

class DisplayLinkRates : public DisplayLink, public ::testing::WithParamInterface<RateCase> {};
} // namespace

TEST_P(DisplayLinkRates, UpdatesAtTheDisplaysRefreshOrTheWholeFractionPreferred) {
  setRefreshRate(*NSScreen::mainScreen(), GetParam().refreshRate);
  float preferred = GetParam().preferred;
  link_->setPreferredFrameRateRange({preferred, preferred, preferred});
  // The link keeps the rate it was scheduled at until the next refresh.
  advanceTime(1.0 / 30);
  heard.targets.clear();
  advanceTime(1);
  ASSERT_NEAR(double(heard.targets.size()), GetParam().updatesASecond, 1);
  double frame = 1.0 / GetParam().updatesASecond;
  for (std::size_t i = 1; i < heard.targets.size(); ++i)
    EXPECT_NEAR(heard.targets[i] - heard.targets[i - 1], frame, 1e-9) << i;
  double refresh = 1.0 / double(GetParam().refreshRate);
  double onGrid = heard.targets.back() / refresh;
  EXPECT_NEAR(onGrid, std::round(onGrid), 1e-6) << "the display's own refreshes";
}

INSTANTIATE_TEST_SUITE_P(Rates, DisplayLinkRates,
                         ::testing::Values(RateCase{60, 0, 60}, RateCase{120, 0, 120},
                                           RateCase{120, 60, 60}, RateCase{120, 30, 30},
                                           RateCase{60, 20, 20}));

// A refresh with no drawable free is skipped: the link never waits for one.
TEST_F(DisplayLink, SkipsARefreshWithoutAFreeDrawableAndNeverWaits) {
  setNextDrawableTimeout(0.05);
  heard.keep = true;
  advanceTime(0.5);
  EXPECT_EQ(heard.targets.size(), 3u) << "the pool's three";
  EXPECT_EQ(layer_->maximumDrawableCount(), 3u);
  heard.kept.clear();
  advanceTime(1.0 / 60);
  EXPECT_EQ(heard.targets.size(), 4u) << "free again";
  EXPECT_EQ(mainThreadDrawableWaits(), 0);
  EXPECT_EQ(nextDrawableTimeouts(), 0);
}

TEST_F(DisplayLink, PausedOrInvalidatedItLeavesTheRunLoop) {
  advanceTime(0.1);
  ASSERT_FALSE(heard.targets.empty());
  link_->setPaused(true);
  EXPECT_EQ(NSRunLoop::mainRunLoop()->timerCount(), 0u);
  std::size_t seen = heard.targets.size();
  advanceTime(0.5);
  EXPECT_EQ(heard.targets.size(), seen);
  link_->setPaused(false);
  advanceTime(0.1);
  EXPECT_GT(heard.targets.size(), seen);
  link_->invalidate();
  link_->setPaused(false);
  link_->addToRunLoop(NSRunLoop::mainRunLoop(), platform::NSDefaultRunLoopMode);
  seen = heard.targets.size();
  advanceTime(0.5);
  EXPECT_EQ(heard.targets.size(), seen);
  EXPECT_EQ(NSRunLoop::mainRunLoop()->timerCount(), 0u);
}

// Added for a mode it already runs in, it still updates once a refresh; taken
// out of its last mode, not at all.
TEST_F(DisplayLink, RunsOnceARefreshUntilTakenOutOfItsModes) {
  link_->addToRunLoop(NSRunLoop::mainRunLoop(), platform::NSRunLoopCommonModes);
  EXPECT_EQ(NSRunLoop::mainRunLoop()->timerCount(), 1u);
  advanceTime(0.5);
  EXPECT_NEAR(double(heard.targets.size()), 30, 1);
  link_->removeFromRunLoop(NSRunLoop::mainRunLoop(), platform::NSRunLoopCommonModes);
  EXPECT_EQ(NSRunLoop::mainRunLoop()->timerCount(), 0u);
  std::size_t seen = heard.targets.size();
  advanceTime(0.5);
  EXPECT_EQ(heard.targets.size(), seen);
}

// A frame shows the latency's refreshes after the update, one to three.
TEST_F(DisplayLink, AFrameShowsItsLatencyAfterTheUpdate) {
  for (float latency : {1.0f, 2.0f, 3.0f, 5.0f}) {
    SCOPED_TRACE(latency);
    link_->setPreferredFrameLatency(latency);
    heard = {};
    advanceTime(1.0 / 60);
    ASSERT_EQ(heard.targets.size(), 1u);
    double refresh = 1.0 / 60;
    double shown = std::min(latency, 3.0f);
    EXPECT_NEAR(heard.presentations[0] - (heard.targets[0] - refresh), shown * refresh, 1e-9);
  }
}
