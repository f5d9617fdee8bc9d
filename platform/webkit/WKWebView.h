#pragma once

#include "appkit/NSView.h"

#include <string_view>

// A web view; the stand-in renders no content. Its inspectable property
// exists from macOS 13.3 on: a web view made while the platform::testing
// switch says otherwise answers as on older systems, where it does not.
class WKWebView : public NSView {
  NS_CLASS(WKWebView, NSView)

public:
  WKWebView();

  bool respondsToSelector(std::string_view selector) const override;
  // The page takes its clicks, also under a transparent title bar.
  bool mouseDownCanMoveWindow() override { return false; }

  bool isInspectable() const;
  void setInspectable(bool inspectable);

private:
  bool hasInspectable_;
  bool inspectable_ = false;
};
