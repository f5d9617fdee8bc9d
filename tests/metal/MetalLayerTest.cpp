#include "RenderFixture.h"

#include <cmath>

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

// Textures are at most 16384 pixels a side on the platform's GPUs.
TEST_F(MetalLayer, HasNoDrawableBeyondTheLargestTexture) {
  auto layer = CAMetalLayer::layer();
  layer->setDevice(platform::MTLCreateSystemDefaultDevice());
  layer->setDrawableSize({16384, 1});
  auto widest = layer->nextDrawable();
  ASSERT_TRUE(widest);
  EXPECT_EQ(widest->texture()->width(), 16384u);
  widest.reset();
  const double inf = INFINITY;
  for (CGSize size :
       {CGSize{16385, 1}, CGSize{1, 16385}, CGSize{20000 * 2, 20000 * 2},
        CGSize{2147483648.0, 1073741824.0}, CGSize{1e308, 1e308}, CGSize{inf, 8}, CGSize{NAN, 8}}) {
    layer->setDrawableSize(size);
    EXPECT_FALSE(layer->nextDrawable()) << size.width << " x " << size.height;
  }
  layer->setDrawableSize({4, 4});
  EXPECT_TRUE(layer->nextDrawable()) << "a size within the limit has drawables again";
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
  layer->present(shown, {});
  auto shownTexture = shown->texture().get();
  shown.reset();
  for (int i = 0; i < 2; ++i) {
    auto next = layer->nextDrawable();
    ASSERT_TRUE(next);
    EXPECT_NE(next->texture().get(), shownTexture);
  }
  EXPECT_EQ(platform::testing::lastPresentedPixels(*layer).presentCount, 1);
}
