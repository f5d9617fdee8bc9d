#include "ProcessState.h"

namespace platform {

ProcessState &state() {
  // Never destroyed: images unloading at exit may still reach it.
  static ProcessState *const root = new ProcessState;
  return *root;
}

} // namespace platform
