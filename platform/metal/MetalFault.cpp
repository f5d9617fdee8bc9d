#include "metal/MetalFault.h"

#include <cstdio>
#include <cstdlib>

namespace platform::metal {

void metalFault(const std::string &message) {
  std::fprintf(stderr, "Metal: %s\n", message.c_str());
  std::abort();
}

} // namespace platform::metal
