#pragma once

#include "appkit/NSView.h"

class NSControl : public NSView {
  NS_CLASS(NSControl, NSView)

public:
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);

private:
  bool enabled_ = true;
};

class NSButton : public NSControl {
  NS_CLASS(NSButton, NSControl)
};
