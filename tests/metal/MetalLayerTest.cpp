#include "RenderFixture.h"

#include <chrono>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

using MetalLayer = RenderFixture;

namespace {
std::shared_ptr<CAMetalLayer> layerOfFourPixels() {
  auto layer = CAMetalLayer::layer();
  layer->setDevice(platform::MTLCreateSystemDefaultDevice());
  layer->setDrawableSize({2, 2});
  return layer;
}

// Commits a buffer that clears a drawable of each of three and presents it;
// the drawables' textures, in that order.
std::vector<const MTLTexture *> presentThree(CAMetalLayer &layer) {
  std::vector<const MTLTexture *> textures;
  auto queue = platform::MTLCreateSystemDefaultDevice()->newCommandQueue();
  for (int i = 0; i < 3; ++i) {
    auto drawable = layer.nextDrawable();
    EXPECT_TRUE(drawable);
    textures.push_back(drawable->texture().get());
    auto pass = MTLRenderPassDescriptor::renderPassDescriptor();
    pass->colorAttachments()[0]->setTexture(drawable->texture());
    pass->colorAttachments()[0]->setLoadAction(MTLLoadActionClear);
    auto buffer = queue->commandBuffer();
    buffer->renderCommandEncoderWithDescriptor(pass)->endEncoding();
    buffer->presentDrawable(drawable);
    buffer->commit();
  }
  return textures;
}
} // namespace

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

// The one case that waits the platform's whole second.
TEST_F(MetalLayer, HandsOutThreeDrawablesAtATime) {
  auto layer = layerOfFourPixels();
  auto a = layer->nextDrawable(), b = layer->nextDrawable(), c = layer->nextDrawable();
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(layer->nextDrawable()) << "all three are in use";
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1))
      << "after waiting a second for one";
  EXPECT_EQ(platform::testing::nextDrawableTimeouts(), 1);
  auto texture = b->texture().get();
  b.reset();
  auto again = layer->nextDrawable();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->texture().get(), texture) << "a released drawable returns to the pool";
  EXPECT_EQ(platform::testing::nextDrawableTimeouts(), 1) << "one given at once counts nothing";
}

TEST_F(MetalLayer, APresentedDrawableComesBackOnceAnotherReplacedItOnScreen) {
  platform::testing::setNextDrawableTimeout(0.01);
  auto layer = layerOfFourPixels();
  platform::testing::setGPUPaused(true);
  auto textures = presentThree(*layer);
  EXPECT_FALSE(layer->nextDrawable()) << "all three are in flight";
  platform::testing::setGPUPaused(false);
  platform::testing::waitForGPUIdle();
  auto a = layer->nextDrawable(), b = layer->nextDrawable();
  ASSERT_TRUE(a && b);
  EXPECT_EQ((std::set<const MTLTexture *>{a->texture().get(), b->texture().get()}),
            (std::set<const MTLTexture *>{textures[0], textures[1]}));
  EXPECT_FALSE(layer->nextDrawable()) << "the last presented is on screen";
  EXPECT_EQ(platform::testing::lastPresentedPixels(*layer).presentCount, 3);
}

// The window server hands back only what it has shown: while the window is
// covered, replaced drawables stay out, until it shows again.
TEST_F(MetalLayer, PresentedDrawablesComeBackOnlyWhileItsWindowIsComposited) {
  platform::testing::setNextDrawableTimeout(0.01);
  auto window = makeWindow(NSMakeRect(100, 100, 200, 150));
  window->makeKeyAndOrderFront(nullptr);
  auto layer = layerOfFourPixels();
  window->contentView()->layer()->addSublayer(layer);
  auto cover = makeWindow(NSMakeRect(0, 0, 1000, 1000), NSWindowStyleMaskBorderless);
  cover->orderFront(nullptr);
  platform::testing::runUntilIdle();
  ASSERT_EQ(window->occlusionState() & NSWindowOcclusionStateVisible, 0u);

  presentThree(*layer);
  platform::testing::waitForGPUIdle();
  EXPECT_FALSE(layer->nextDrawable()) << "none came back while nobody saw them";

  cover->orderOut(nullptr);
  platform::testing::runUntilIdle();
  auto a = layer->nextDrawable(), b = layer->nextDrawable();
  EXPECT_TRUE(a && b) << "the two replaced ones, once the window shows";
  EXPECT_FALSE(layer->nextDrawable()) << "the last presented is on screen";
}

TEST_F(MetalLayer, WaitsForTheGPUToGiveADrawableBack) {
  platform::testing::setNextDrawableTimeout(60);
  auto layer = layerOfFourPixels();
  platform::testing::setGPUPaused(true);
  auto textures = presentThree(*layer);
  std::thread resume([] { platform::testing::setGPUPaused(false); });
  auto next = layer->nextDrawable();
  resume.join();
  ASSERT_TRUE(next);
  EXPECT_EQ(platform::testing::nextDrawableTimeouts(), 0) << "a wait that ends in time";
  EXPECT_NE(next->texture().get(), textures[2]);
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
