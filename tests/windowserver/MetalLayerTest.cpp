#include "PlatformTest.h"
#include "ScreenSampling.h"
#include "appkit/NSColor.h"
#include "appkit/NSScreen.h"
#include "quartzcore/CAMetalLayer.h"
#include "windowserver/WindowServer.h"

namespace {

// A window with a layer-backed white view whose layer hosts a Metal layer
// with a frame of its own, at the screen's scale.
class MetalLayerTest : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window = makeWindow(NSMakeRect(100, 100, 400, 300), NSWindowStyleMaskBorderless);
    window->setHasShadow(false);
    auto content = window->contentView();
    auto view = alloc<NSView>()->initWithFrame(content->bounds());
    view->setWantsLayer(true);
    view->layer()->setBackgroundColor(CGColorCreateSRGB(1, 1, 1, 1));
    content->addSubview(view);
    metal = CAMetalLayer::layer();
    metal->setDevice(platform::MTLCreateSystemDefaultDevice());
    metal->setFrame(CGRectMake(20, 40, 100, 60));
    metal->setContentsScale(2);
    view->layer()->addSublayer(metal);
    window->orderFront(nullptr);
  }

  // Presents a drawable whose upper half is opaque red and lower half green
  // at half coverage, premultiplied.
  void presentRedOverGreen() {
    auto drawable = metal->nextDrawable();
    ASSERT_TRUE(drawable);
    auto &texture = *drawable->texture();
    ASSERT_EQ(texture.width(), 200u);
    ASSERT_EQ(texture.height(), 120u);
    auto &bytes = texture.bytes();
    for (NSUInteger row = 0; row < texture.height(); ++row)
      for (NSUInteger column = 0; column < texture.width(); ++column) {
        std::uint8_t *p = bytes.data() + (row * texture.width() + column) * 4;
        bool top = row < texture.height() / 2;
        p[0] = 0;
        p[1] = top ? 0 : 128;
        p[2] = top ? 255 : 0;
        p[3] = top ? 255 : 128;
      }
    metal->present(drawable);
  }

  Pixel at(CGFloat x, CGFloat y) {
    return platform::compositeScreen(*NSScreen::mainScreen()).pixelAt({100 + x, 100 + y});
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<CAMetalLayer> metal;
};

TEST_F(MetalLayerTest, ShowsNothingBeforeItsFirstDrawable) {
  EXPECT_TRUE(looksLike(at(70, 70), rgb(1, 1, 1)));
}

TEST_F(MetalLayerTest, ShowsItsLastDrawableInItsFrame) {
  presentRedOverGreen();
  Pixel greenOverWhite{127, 255, 127, 255};
  EXPECT_TRUE(looksLike(at(20.25, 99.75), rgb(1, 0, 0)));
  EXPECT_TRUE(looksLike(at(119.75, 70.25), rgb(1, 0, 0)));
  EXPECT_TRUE(looksLike(at(20.25, 40.25), greenOverWhite));
  EXPECT_TRUE(looksLike(at(119.75, 69.75), greenOverWhite));
  for (NSPoint outside :
       {NSPoint{19.75, 70}, NSPoint{120.25, 70}, NSPoint{70, 39.75}, NSPoint{70, 100.25}})
    EXPECT_TRUE(looksLike(at(outside.x, outside.y), rgb(1, 1, 1)))
        << outside.x << ", " << outside.y;
}

TEST_F(MetalLayerTest, IsDrawnAtItsOpacity) {
  presentRedOverGreen();
  metal->setOpacity(0.5);
  EXPECT_TRUE(looksLike(at(70, 90), {255, 127, 127, 255}));
  metal->setHidden(true);
  EXPECT_TRUE(looksLike(at(70, 90), rgb(1, 1, 1)));
}

TEST_F(MetalLayerTest, ShowsTheDrawableLastPresented) {
  presentRedOverGreen();
  auto drawable = metal->nextDrawable();
  ASSERT_TRUE(drawable);
  auto &bytes = drawable->texture()->bytes();
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    bytes[i] = 255;
    bytes[i + 3] = 255;
  }
  EXPECT_TRUE(looksLike(at(70, 90), rgb(1, 0, 0))) << "not on screen until presented";
  metal->present(drawable);
  EXPECT_TRUE(looksLike(at(70, 90), rgb(0, 0, 1)));
}

} // namespace
