#include "RenderFixture.h"

#include "foundation/NSRunLoop.h"
#include "foundation/NSTimer.h"

#include <cstring>

using PresentedFrame = RenderFixture;

namespace {
const char *kTinted = R"(
#include <metal_stdlib>
using namespace metal;

vertex float4 cover_vertex(uint id [[vertex_id]]) {
  return float4(id == 1 ? 3.0f : -1.0f, id == 2 ? 3.0f : -1.0f, 0.0f, 1.0f);
}

fragment float4 tinted_fragment(constant float4 &tint [[buffer(0)]],
                                constant float &strength [[buffer(2)]]) {
  return tint * strength;
}
)";

template <class T> std::vector<std::uint8_t> bytesOf(const T &value) {
  std::vector<std::uint8_t> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}
} // namespace

TEST_F(PresentedFrame, KeepsTheFragmentBytesOfTheLastDrawIntoTheDrawable) {
  auto library = compile(kTinted);
  ASSERT_TRUE(library);
  auto state = pipeline(*library, "cover_vertex", "tinted_fragment");
  const float tint[4] = {0.5f, 0.25f, 1.0f, 1.0f};
  const float strength = 0.5f;
  auto pixels = render(state, {4, 4}, 3, MTLClearColorMake(0, 0, 0, 0), [&](auto &encoder) {
    encoder.setFragmentBytes(tint, sizeof tint, 0);
    encoder.setFragmentBytes(&strength, sizeof strength, 2);
  });
  ASSERT_EQ(pixels.fragmentBytes.size(), 3u);
  EXPECT_EQ(pixels.fragmentBytes[0], bytesOf(tint));
  EXPECT_TRUE(pixels.fragmentBytes[1].empty());
  EXPECT_EQ(pixels.fragmentBytes[2], bytesOf(strength));
}

TEST_F(PresentedFrame, RemembersTheTimerThatAskedForADrawable) {
  auto layer = CAMetalLayer::layer();
  layer->setDevice(platform::MTLCreateSystemDefaultDevice());
  layer->setDrawableSize({4, 4});
  layer->nextDrawable();
  EXPECT_EQ(platform::testing::lastDrawableTimer(*layer), nullptr);

  auto timer =
      NSTimer::timerWithTimeInterval(1 / 60.0, true, [&](NSTimer &) { layer->nextDrawable(); });
  NSRunLoop::mainRunLoop()->addTimer(timer, platform::NSRunLoopCommonModes);
  platform::testing::advanceTime(0.05);
  EXPECT_EQ(platform::testing::lastDrawableTimer(*layer), timer);
  // A drawable asked for outside the timer does not make it forget.
  layer->nextDrawable();
  EXPECT_EQ(platform::testing::lastDrawableTimer(*layer), timer);
  timer->invalidate();
  EXPECT_FALSE(platform::testing::lastDrawableTimer(*layer)->isValid());
}
