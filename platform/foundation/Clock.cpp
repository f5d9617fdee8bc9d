#include "foundation/Clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace platform {

double Clock::now() const {
  if (isManual())
    return manualNow_.load(std::memory_order_acquire);
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Clock::useManualTime(double start) {
  manualNow_.store(start, std::memory_order_release);
  manual_.store(true, std::memory_order_release);
}

void Clock::useRealTime() { manual_.store(false, std::memory_order_release); }

void Clock::setManualNow(double seconds) {
  if (!isManual()) {
    std::fprintf(stderr, "clock: manual time is not switched on\n");
    std::abort();
  }
  if (seconds > manualNow_.load(std::memory_order_acquire))
    manualNow_.store(seconds, std::memory_order_release);
}

} // namespace platform
