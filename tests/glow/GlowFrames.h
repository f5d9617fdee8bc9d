#pragma once

#include "GlowRendererMessages.h"
#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "glow/QuorClamp.h"
#include "metal/MTLDevice.h"
#include "testing/MetalTesting.h"

#include <cmath>
#include <cstdint>
#include <vector>

// One frame: the parent's size in points, the layer's scale, the padding
// and what the host asked for. Values outside the host's ranges reach the
// shader too, through a record built by hand.
struct Frame {
  const char *name;
  CGSize parent;
  double contentsScale, padding, lineScale, radius, intensity, activity, time;
};

class GlowFrames : public PlatformTest {
protected:
  const FrameglassApi &library = frameglass();

  std::vector<std::uint8_t> draw(GlowRendererMessages &renderer, const Frame &f) {
    const double outline = 2;
    auto layer = CAMetalLayer::layer();
    layer->setDevice(platform::MTLCreateSystemDefaultDevice());
    layer->setContentsScale(f.contentsScale);
    layer->setDrawableSize(
        {std::round((f.parent.width + 2 * (outline + f.padding)) * f.contentsScale),
         std::round((f.parent.height + 2 * (outline + f.padding)) * f.contentsScale)});
    const double colors[16] = {1, 0.3, 0.2, 1, 0.2, 1, 0.3, 1, 0.3, 0.2, 1, 1, 1, 1, 0.2, 0.5};
    QuorGlowOptions options = QuorGlowOptionsMake(colors, f.padding, 1, 0, 1, 0, 1, true, 0, 0);
    options.intensity = f.intensity;
    options.activity = f.activity;
    QuorGlowGeometry geometry{CGRectMake(f.padding, f.padding, f.parent.width + 2 * outline,
                                         f.parent.height + 2 * outline),
                              f.radius,
                              f.lineScale,
                              {}};
    renderer.renderLayer(layer, geometry, options, f.time);
    platform::testing::waitForGPUIdle();
    auto pixels = platform::testing::lastPresentedPixels(*layer);
    EXPECT_EQ(pixels.presentCount, 1);
    return pixels.bgra;
  }
};
