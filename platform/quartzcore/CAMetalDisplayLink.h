#pragma once

#include "foundation/NSRunLoop.h"
#include "objc/NSObject.h"
#include "quartzcore/CAMetalDrawable.h"

#include <memory>
#include <vector>

class CAMetalLayer;
class NSTimer;

// The frame rates an animation asks of the display, in frames a second; 0
// leaves the choice to the display.
struct CAFrameRateRange {
  float minimum;
  float maximum;
  float preferred;
};

// What a display link hands its delegate at a refresh: a drawable free at
// once and the display's times for the frame.
class CAMetalDisplayLinkUpdate : public NSObject {
  NS_CLASS(CAMetalDisplayLinkUpdate, NSObject)

public:
  CAMetalDisplayLinkUpdate(std::shared_ptr<CAMetalDrawable> drawable, double targetTimestamp,
                           double targetPresentationTimestamp)
      : drawable_(std::move(drawable)), targetTimestamp_(targetTimestamp),
        targetPresentationTimestamp_(targetPresentationTimestamp) {}

  const std::shared_ptr<CAMetalDrawable> &drawable() const { return drawable_; }
  // When the display next refreshes for this frame; when the frame shows.
  double targetTimestamp() const { return targetTimestamp_; }
  double targetPresentationTimestamp() const { return targetPresentationTimestamp_; }

private:
  std::shared_ptr<CAMetalDrawable> drawable_;
  double targetTimestamp_;
  double targetPresentationTimestamp_;
};

// Calls its delegate's metalDisplayLink:needsUpdate: on the run loop it was
// added to, in the modes it was added for, at the refresh of the display the
// layer's window is on (the main screen's while it is in none), or at the
// whole fraction of it nearest the preferred frame rate. A refresh at which
// the layer's pool has no drawable free is skipped: the link never waits.
// The run loop keeps it while it is added and not paused; invalidate takes
// it out for good. The delegate is held weakly.
class CAMetalDisplayLink : public NSObject {
  NS_CLASS(CAMetalDisplayLink, NSObject)

public:
  std::shared_ptr<CAMetalDisplayLink>
  initWithMetalLayer(const std::shared_ptr<CAMetalLayer> &layer);

  NSObjectRef delegate() const { return delegate_.lock(); }
  void setDelegate(const NSObjectRef &delegate) { delegate_ = delegate; }
  void addToRunLoop(const std::shared_ptr<NSRunLoop> &loop, const NSRunLoopMode &mode);
  void removeFromRunLoop(const std::shared_ptr<NSRunLoop> &loop, const NSRunLoopMode &mode);
  void invalidate();
  bool isPaused() const { return paused_; }
  void setPaused(bool paused);
  CAFrameRateRange preferredFrameRateRange() const { return range_; }
  void setPreferredFrameRateRange(CAFrameRateRange range) { range_ = range; }
  // Frames between the update and the frame's presentation.
  float preferredFrameLatency() const { return latency_; }
  void setPreferredFrameLatency(float latency);

  // Updates a second while it runs; 0 while paused, out of any run loop or
  // invalidated.
  double framesPerSecond() const;

private:
  // A timer at each refresh while the link is added, valid and not paused.
  void schedule();
  void refresh();
  double refreshInterval() const;
  // Refreshes from one update to the next.
  long refreshesPerUpdate() const;

  std::shared_ptr<CAMetalLayer> layer_;
  std::weak_ptr<NSObject> delegate_;
  std::vector<NSRunLoopMode> modes_;
  std::shared_ptr<NSTimer> timer_;
  double interval_ = 0;
  bool paused_ = false;
  bool valid_ = true;
  CAFrameRateRange range_{0, 0, 0};
  float latency_ = 2;
};
