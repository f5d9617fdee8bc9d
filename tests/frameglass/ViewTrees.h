#pragma once

#include "appkit/NSView.h"

#include <memory>

// Builds the view trees the exports search.
template <class View = NSView> std::shared_ptr<View> makeView(NSRect frame = NSZeroRect) {
  auto view = alloc<View>();
  view->initWithFrame(frame);
  return view;
}

template <class View = NSView>
std::shared_ptr<View> addView(NSView &parent, NSRect frame = NSZeroRect) {
  auto view = makeView<View>(frame);
  parent.addSubview(view);
  return view;
}

class FlippedView : public NSView {
public:
  bool isFlipped() const override { return true; }
};
