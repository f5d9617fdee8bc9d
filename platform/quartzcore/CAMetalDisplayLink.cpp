#include "quartzcore/CAMetalDisplayLink.h"

#include "ProcessState.h"
#include "appkit/LayerCompositing.h"
#include "appkit/NSScreen.h"
#include "appkit/NSWindow.h"
#include "foundation/NSThread.h"
#include "foundation/NSTimer.h"
#include "objc/Methods.h"
#include "quartzcore/CAMetalLayer.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<CAMetalDisplayLink>
CAMetalDisplayLink::initWithMetalLayer(const std::shared_ptr<CAMetalLayer> &layer) {
  if (!layer)
    return nullptr;
  layer_ = layer;
  layer->setDisplayLink(weakSelf<CAMetalDisplayLink>());
  return self<CAMetalDisplayLink>();
}

void CAMetalDisplayLink::addToRunLoop(const std::shared_ptr<NSRunLoop> &loop,
                                      const NSRunLoopMode &mode) {
  NS_REQUIRES_MAIN_THREAD("-[CAMetalDisplayLink addToRunLoop:forMode:]");
  if (!loop || !valid_ || std::find(modes_.begin(), modes_.end(), mode) != modes_.end())
    return;
  modes_.push_back(mode);
  if (timer_)
    loop->addTimer(timer_, mode);
  else
    schedule();
}

void CAMetalDisplayLink::removeFromRunLoop(const std::shared_ptr<NSRunLoop> &loop,
                                           const NSRunLoopMode &mode) {
  NS_REQUIRES_MAIN_THREAD("-[CAMetalDisplayLink removeFromRunLoop:forMode:]");
  if (!loop || std::erase(modes_, mode) == 0)
    return;
  // A timer cannot leave one mode of a run loop: it is made again for the rest.
  if (timer_)
    timer_->invalidate();
  timer_ = nullptr;
  schedule();
}

void CAMetalDisplayLink::invalidate() {
  NS_REQUIRES_MAIN_THREAD("-[CAMetalDisplayLink invalidate]");
  valid_ = false;
  if (timer_)
    timer_->invalidate();
  timer_ = nullptr;
}

void CAMetalDisplayLink::setPaused(bool paused) {
  NS_REQUIRES_MAIN_THREAD("-[CAMetalDisplayLink setPaused:]");
  if (paused_ == paused)
    return;
  paused_ = paused;
  if (paused && timer_) {
    timer_->invalidate();
    timer_ = nullptr;
  }
  if (!paused)
    schedule();
}

void CAMetalDisplayLink::setPreferredFrameLatency(float latency) {
  latency_ = std::clamp(latency, 1.0f, 3.0f);
}

double CAMetalDisplayLink::refreshInterval() const {
  auto window = platform::windowOfLayer(*layer_);
  auto screen = window ? window->screen() : nullptr;
  if (!screen)
    screen = NSScreen::mainScreen();
  return screen->minimumRefreshInterval();
}

long CAMetalDisplayLink::refreshesPerUpdate() const {
  double wanted = range_.preferred > 0 ? range_.preferred : range_.maximum;
  return wanted > 0 ? std::max(1L, std::lround(1 / (interval_ * wanted))) : 1;
}

double CAMetalDisplayLink::framesPerSecond() const {
  if (!timer_)
    return 0;
  return 1 / (interval_ * static_cast<double>(refreshesPerUpdate()));
}

void CAMetalDisplayLink::schedule() {
  if (timer_ || !valid_ || paused_ || modes_.empty())
    return;
  interval_ = refreshInterval();
  // The run loop keeps the link through its timer.
  auto keep = self<CAMetalDisplayLink>();
  timer_ = NSTimer::timerWithTimeInterval(interval_, true, [keep](NSTimer &) { keep->refresh(); });
  // The display refreshes on its own grid, whenever the link started.
  double now = platform::state().clock.now();
  timer_->setFireDate({(std::floor(now / interval_) + 1) * interval_});
  auto loop = NSRunLoop::mainRunLoop();
  for (auto &mode : modes_)
    loop->addTimer(timer_, mode);
}

void CAMetalDisplayLink::refresh() {
  auto keep = self<CAMetalDisplayLink>();
  double now = platform::state().clock.now();
  // The window went to a display of another rate: the link follows it.
  if (refreshInterval() != interval_) {
    timer_->invalidate();
    timer_ = nullptr;
    schedule();
    return;
  }
  long step = refreshesPerUpdate();
  long frame = std::lround(now / interval_);
  if (frame % step != 0)
    return;
  auto delegate = delegate_.lock();
  if (!delegate)
    return;
  auto drawable = layer_->freeDrawable();
  if (!drawable)
    return;
  double frameTime = interval_ * static_cast<double>(step);
  auto update = alloc<CAMetalDisplayLinkUpdate>(std::move(drawable), now + frameTime,
                                                now + frameTime * latency_);
  platform::sendMessage(delegate->objcObject(), "metalDisplayLink:needsUpdate:", objcObject(),
                        update->objcObject());
}

NS_IMPLEMENT_CLASS(CAMetalDisplayLinkUpdate, NSObject) {
  using namespace platform;
  method<&CAMetalDisplayLinkUpdate::drawable>(cls, "drawable");
  method<&CAMetalDisplayLinkUpdate::targetTimestamp>(cls, "targetTimestamp");
  method<&CAMetalDisplayLinkUpdate::targetPresentationTimestamp>(cls,
                                                                 "targetPresentationTimestamp");
}

NS_IMPLEMENT_CLASS(CAMetalDisplayLink, NSObject) {
  using namespace platform;
  initMethod<&CAMetalDisplayLink::initWithMetalLayer>(cls, "initWithMetalLayer:");
  method<&CAMetalDisplayLink::delegate>(cls, "delegate");
  method<&CAMetalDisplayLink::setDelegate>(cls, "setDelegate:");
  method<&CAMetalDisplayLink::addToRunLoop>(cls, "addToRunLoop:forMode:");
  method<&CAMetalDisplayLink::removeFromRunLoop>(cls, "removeFromRunLoop:forMode:");
  method<&CAMetalDisplayLink::invalidate>(cls, "invalidate");
  method<&CAMetalDisplayLink::isPaused>(cls, "isPaused");
  method<&CAMetalDisplayLink::setPaused>(cls, "setPaused:");
  method<&CAMetalDisplayLink::preferredFrameRateRange>(cls, "preferredFrameRateRange");
  method<&CAMetalDisplayLink::setPreferredFrameRateRange>(cls, "setPreferredFrameRateRange:");
  method<&CAMetalDisplayLink::preferredFrameLatency>(cls, "preferredFrameLatency");
  method<&CAMetalDisplayLink::setPreferredFrameLatency>(cls, "setPreferredFrameLatency:");
}
