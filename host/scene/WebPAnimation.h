#pragma once

#include "windowserver/ScreenImage.h"

#include <string>

struct WebPAnimEncoder;

// A lossless animated WebP made of equally long frames, all of one size.
class WebPAnimation {
public:
  WebPAnimation(int width, int height, double framesPerSecond);
  WebPAnimation(const WebPAnimation &) = delete;
  WebPAnimation &operator=(const WebPAnimation &) = delete;
  ~WebPAnimation();

  // Throws std::runtime_error when the frame cannot be encoded.
  void addFrame(const platform::ScreenImage &frame);
  // The animation file's bytes, once every frame is added; throws
  // std::runtime_error when it cannot be assembled.
  std::string finish();

private:
  int width_;
  int height_;
  double framesPerSecond_;
  int frames_ = 0;
  WebPAnimEncoder *encoder_;
};
