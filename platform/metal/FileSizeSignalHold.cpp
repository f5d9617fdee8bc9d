#include "metal/FileSizeSignalHold.h"

#include <pthread.h>

#include <cerrno>
#include <ctime>

namespace platform::metal {

namespace {
sigset_t fileSizeSignal() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGXFSZ);
  return set;
}
} // namespace

FileSizeSignalHold::FileSizeSignalHold() {
  sigset_t set = fileSizeSignal();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

FileSizeSignalHold::~FileSizeSignalHold() {
  // Left pending where the caller had it held already: that one is theirs.
  if (!sigismember(&previous_, SIGXFSZ)) {
    sigset_t set = fileSizeSignal();
    timespec now{0, 0};
    while (sigtimedwait(&set, nullptr, &now) == SIGXFSZ || errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

} // namespace platform::metal
