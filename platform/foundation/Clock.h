#pragma once

#include <atomic>

namespace platform {

// The one clock behind CACurrentMediaTime, NSDate and timers. Real time by
// default; tests switch to manual time and move it themselves.
class Clock {
public:
  double now() const;
  bool isManual() const { return manual_.load(std::memory_order_acquire); }
  void useManualTime(double start);
  void useRealTime();
  // Manual time only moves forward.
  void setManualNow(double seconds);

private:
  std::atomic<bool> manual_{false};
  std::atomic<double> manualNow_{0};
};

} // namespace platform
