#include "WebPAnimation.h"

#include "PictureSize.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cmath>
#include <stdexcept>

static_assert(kLargestPictureSide == WEBP_MAX_DIMENSION);

namespace {
// How hard the lossless encoder works: a middle setting, as the files shrink
// little beyond it for much more time.
constexpr float kEffort = 50;
constexpr int kMethod = 2;

int timestampOf(int frame, double framesPerSecond) {
  return static_cast<int>(std::lround(frame * 1000.0 / framesPerSecond));
}
} // namespace

WebPAnimation::WebPAnimation(int width, int height, double framesPerSecond)
    : width_(width), height_(height), framesPerSecond_(framesPerSecond) {
  WebPAnimEncoderOptions options;
  WebPAnimEncoderOptionsInit(&options);
  options.anim_params.loop_count = 0;
  // No lossy frames slip in where they would come out smaller.
  options.allow_mixed = 0;
  encoder_ = WebPAnimEncoderNew(width, height, &options);
  if (!encoder_)
    throw std::runtime_error("cannot start a WebP animation");
}

WebPAnimation::~WebPAnimation() { WebPAnimEncoderDelete(encoder_); }

void WebPAnimation::addFrame(const platform::ScreenImage &frame) {
  if (frame.pixelWidth() != width_ || frame.pixelHeight() != height_)
    throw std::runtime_error("an animation frame of another size");
  // Lossless, so that every frame shows exactly what the screen showed; the
  // encoder stores only the part of a frame that changed.
  WebPConfig config;
  WebPConfigInit(&config);
  config.lossless = 1;
  config.quality = kEffort;
  config.method = kMethod;
  WebPPicture picture;
  WebPPictureInit(&picture);
  picture.use_argb = 1;
  picture.width = width_;
  picture.height = height_;
  // The screen is opaque everywhere, so its premultiplied pixels are the
  // straight ones WebP takes.
  bool added =
      WebPPictureImportBGRA(&picture, frame.bytes(), frame.bytesPerRow()) &&
      WebPAnimEncoderAdd(encoder_, &picture, timestampOf(frames_, framesPerSecond_), &config);
  WebPPictureFree(&picture);
  if (!added)
    throw std::runtime_error(std::string("cannot encode an animation frame: ") +
                             WebPAnimEncoderGetError(encoder_));
  ++frames_;
}

std::string WebPAnimation::finish() {
  WebPData data;
  WebPDataInit(&data);
  bool assembled =
      WebPAnimEncoderAdd(encoder_, nullptr, timestampOf(frames_, framesPerSecond_), nullptr) &&
      WebPAnimEncoderAssemble(encoder_, &data);
  if (!assembled)
    throw std::runtime_error(std::string("cannot assemble the animation: ") +
                             WebPAnimEncoderGetError(encoder_));
  std::string bytes(reinterpret_cast<const char *>(data.bytes), data.size);
  WebPDataClear(&data);
  return bytes;
}
