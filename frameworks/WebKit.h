#pragma once

#include "AppKit.h"

namespace WK {

class WebView : public NS::View {
public:
  static Class cls() { return objc::classNamed<"WKWebView">(); }
  bool isInspectable() const { return objc::msg<bool, "isInspectable">(this); }
  void setInspectable(bool inspectable) { objc::msg<void, "setInspectable:">(this, inspectable); }
};

} // namespace WK
