#pragma once

#include <signal.h>

namespace platform::metal {

// Holds back SIGXFSZ from the calling thread, and from the processes it
// starts meanwhile, so that a write past the process's file-size limit fails
// with EFBIG instead of ending the process; what the hold caught is dropped
// as it ends. A library cannot choose the process's dispositions for its
// client.
class FileSizeSignalHold {
public:
  FileSizeSignalHold();
  ~FileSizeSignalHold();
  FileSizeSignalHold(const FileSizeSignalHold &) = delete;
  FileSizeSignalHold &operator=(const FileSizeSignalHold &) = delete;

private:
  sigset_t previous_;
};

} // namespace platform::metal
