#pragma once

#include "appkit/NSResponder.h"
#include "foundation/CGGeometry.h"

#include <memory>
#include <string>
#include <vector>

class CALayer;
class NSEvent;
class NSView;
class NSWindow;

namespace platform {
extern const std::string NSViewFrameDidChangeNotification;
// The view and every view below it, parents before their subviews.
std::vector<std::shared_ptr<NSView>> viewTree(const std::shared_ptr<NSView> &root);
// The implicit transaction's commit at the end of a pass of the run loop:
// AppKit syncs the layer of every view whose frame or bounds was set, or
// whose alpha value changed, during the pass (geometry as on a frame change,
// opacity from alphaValue), whatever was set on the layer since.
void commitViewLayers();
} // namespace platform

using NSAutoresizingMaskOptions = NSUInteger;
inline constexpr NSAutoresizingMaskOptions NSViewNotSizable = 0;
inline constexpr NSAutoresizingMaskOptions NSViewMinXMargin = 1;
inline constexpr NSAutoresizingMaskOptions NSViewWidthSizable = 2;
inline constexpr NSAutoresizingMaskOptions NSViewMaxXMargin = 4;
inline constexpr NSAutoresizingMaskOptions NSViewMinYMargin = 8;
inline constexpr NSAutoresizingMaskOptions NSViewHeightSizable = 16;
inline constexpr NSAutoresizingMaskOptions NSViewMaxYMargin = 32;

enum NSWindowOrderingMode : NSInteger {
  NSWindowBelow = -1,
  NSWindowOut = 0,
  NSWindowAbove = 1,
};

class NSView : public NSResponder {
  NS_CLASS(NSView, NSResponder)

public:
  virtual std::shared_ptr<NSView> initWithFrame(NSRect frame);

  NSRect frame() const { return frame_; }
  NSRect bounds() const { return bounds_; }
  // Moves what the view shows, as scrolling does: its subviews and the
  // points it is given are measured from the new origin.
  void setBoundsOrigin(NSPoint origin);
  void setFrame(NSRect frame);
  void setFrameOrigin(NSPoint origin);
  void setFrameSize(NSSize size);

  // Back to front.
  const std::vector<std::shared_ptr<NSView>> &subviews() const { return subviews_; }
  std::shared_ptr<NSView> superview() const { return superview_.lock(); }
  std::shared_ptr<NSWindow> window() const { return window_.lock(); }
  void addSubview(const std::shared_ptr<NSView> &view);
  // With no relative view, above puts the view in front of all siblings and
  // below behind them.
  void addSubview(const std::shared_ptr<NSView> &view, NSWindowOrderingMode place,
                  const std::shared_ptr<NSView> &relativeTo);
  void removeFromSuperview();
  bool isDescendantOf(const NSView &view) const;

  virtual bool isFlipped() const { return false; }
  virtual bool isOpaque() const { return false; }
  // Whether a click in an inactive window reaches this view as well as
  // activating the window.
  virtual bool acceptsFirstMouse(const std::shared_ptr<NSEvent> &) { return false; }
  // Whether a mouse-down on the view where the window drags by its
  // background (its transparent title bar) drags it instead of reaching the
  // view: as the view answers isOpaque, the other way round.
  virtual bool mouseDownCanMoveWindow();
  virtual void drawRect(NSRect dirtyRect);

  // As on current systems, whose windows are layer-backed, a view has a
  // backing layer while it is in a window as well as while it wants one;
  // wantsLayer reads as it was set.
  bool wantsLayer() const { return wantsLayer_; }
  void setWantsLayer(bool wantsLayer);
  const std::shared_ptr<CALayer> &layer() const { return layer_; }
  virtual std::shared_ptr<CALayer> makeBackingLayer();

  // Whether the view and its subviews draw only within its bounds; off by
  // default, as since macOS 14.
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }

  const std::string &identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

  NSAutoresizingMaskOptions autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(NSAutoresizingMaskOptions mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool value) { autoresizesSubviews_ = value; }
  virtual void resizeSubviewsWithOldSize(NSSize oldSize);
  virtual void resizeWithOldSuperviewSize(NSSize oldSize);

  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }

  // The backing layer's opacity follows it.
  CGFloat alphaValue() const { return alphaValue_; }
  void setAlphaValue(CGFloat alpha);

  // On by default: every change of the frame posts
  // NSViewFrameDidChangeNotification with the view.
  bool postsFrameChangedNotifications() const { return postsFrameChangedNotifications_; }
  void setPostsFrameChangedNotifications(bool posts) { postsFrameChangedNotifications_ = posts; }

  // point is in the superview's coordinates; the deepest visible view under
  // it, front-most first, or nil.
  virtual std::shared_ptr<NSView> hitTest(NSPoint point);
  // Between this view's coordinates and another's in the same window; a nil
  // view means the window's coordinates.
  NSPoint convertPointFromView(NSPoint point, const std::shared_ptr<NSView> &view) const;
  NSPoint convertPointToView(NSPoint point, const std::shared_ptr<NSView> &view) const;

  bool needsLayout() const { return needsLayout_; }
  void setNeedsLayout(bool needsLayout);
  virtual void layout() {}
  void layoutSubtreeIfNeeded();

  // Where a view computes the areas it tracks the mouse in from its
  // geometry; AppKit's own views do so on their own layouts too.
  virtual void updateTrackingAreas() {}

  virtual void viewWillMoveToWindow(const std::shared_ptr<NSWindow> &) {}
  virtual void viewDidMoveToWindow() {}
  // After the window's backing scale or colour space changed.
  virtual void viewDidChangeBackingProperties() {}
  // Around the user's drag of a window's resize corner; inLiveResize holds
  // in between.
  virtual void viewWillStartLiveResize() {}
  virtual void viewDidEndLiveResize() {}
  bool inLiveResize() const;

  std::shared_ptr<NSResponder> nextResponder() const override;

protected:
  NSPoint pointFromSuperview(NSPoint point) const;
  // point is in this view's coordinates: the subviews' hits, front-most
  // first, leaving out skipped.
  std::shared_ptr<NSView> hitTestSubviews(NSPoint point, const NSView *skipped) const;

private:
  friend class NSWindow;
  friend void platform::commitViewLayers();
  void setWindowRecursively(const std::shared_ptr<NSWindow> &window);
  // Makes the backing layer, or lets it go, for whether the view wants one
  // or is in a window now.
  void updateBackingLayer();
  // Runs when the frame changes and when the layer is made.
  void updateLayerGeometry();
  // For the commit at the end of this pass.
  void needsLayerSync();
  NSPoint pointToSuperview(NSPoint point) const;

  NSRect frame_{};
  NSRect bounds_{};
  std::vector<std::shared_ptr<NSView>> subviews_;
  std::weak_ptr<NSView> superview_;
  std::weak_ptr<NSWindow> window_;
  std::shared_ptr<CALayer> layer_;
  bool wantsLayer_ = false;
  bool clipsToBounds_ = false;
  std::string identifier_;
  NSAutoresizingMaskOptions autoresizingMask_ = NSViewNotSizable;
  bool autoresizesSubviews_ = true;
  bool hidden_ = false;
  CGFloat alphaValue_ = 1;
  bool postsFrameChangedNotifications_ = true;
  bool needsLayout_ = false;
};
