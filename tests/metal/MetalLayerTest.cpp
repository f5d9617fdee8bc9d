#include "RenderFixture.h"

using MetalLayer = RenderFixture;

TEST_F(MetalLayer, DrawableSizeFollowsTheBoundsUntilSet) {
  auto layer = CAMetalLayer::layer();
  layer->setFrame(CGRectMake(0, 0, 40, 30));
  layer->setContentsScale(2);
  EXPECT_EQ(layer->drawableSize(), CGSizeMake(80, 60));
  layer->setDrawableSize({10, 5});
  layer->setFrame(CGRectMake(0, 0, 400, 300));
  EXPECT_EQ(layer->drawableSize(), CGSizeMake(10, 5));
  EXPECT_EQ(layer->pixelFormat(), MTLPixelFormatBGRA8Unorm);
  EXPECT_TRUE(layer->framebufferOnly());
}

TEST_F(MetalLayer, HasNoDrawableWithoutADeviceOrASize) {
  auto layer = CAMetalLayer::layer();
  layer->setDrawableSize({8, 8});
  EXPECT_FALSE(layer->nextDrawable());
  layer->setDevice(platform::MTLCreateSystemDefaultDevice());
  auto drawable = layer->nextDrawable();
  ASSERT_TRUE(drawable);
  EXPECT_EQ(drawable->texture()->width(), 8u);
  EXPECT_EQ(drawable->layer(), layer);
  layer->setDrawableSize({0, 8});
  EXPECT_FALSE(layer->nextDrawable());
}

TEST_F(MetalLayer, HandsOutThreeDrawablesAtATime) {
  auto layer = CAMetalLayer::layer();
  layer->setDevice(platform::MTLCreateSystemDefaultDevice());
  layer->setDrawableSize({4, 4});
  auto a = layer->nextDrawable(), b = layer->nextDrawable(), c = layer->nextDrawable();
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  EXPECT_FALSE(layer->nextDrawable()) << "all three are in use";
  auto texture = b->texture().get();
  b.reset();
  auto again = layer->nextDrawable();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->texture().get(), texture) << "a released drawable returns to the pool";
}

TEST_F(MetalLayer, KeepsTheDrawableOnScreenInUse) {
  auto layer = CAMetalLayer::layer();
  layer->setDevice(platform::MTLCreateSystemDefaultDevice());
  layer->setDrawableSize({4, 4});
  auto shown = layer->nextDrawable();
  layer->present(shown);
  auto shownTexture = shown->texture().get();
  shown.reset();
  for (int i = 0; i < 2; ++i) {
    auto next = layer->nextDrawable();
    ASSERT_TRUE(next);
    EXPECT_NE(next->texture().get(), shownTexture);
  }
  EXPECT_EQ(platform::testing::lastPresentedPixels(*layer).presentCount, 1);
}
