#pragma once

#include "CompactUnwind.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace macho {

// The image's functions made known to the process's unwinder, so that an
// exception thrown through them reaches their handlers: each compact unwind
// row becomes a DWARF frame description, with the row's personality routine
// and LSDA, registered as long as this lives.
class FrameRegistration {
public:
  // image is the mapped image, bound; rows come from its __unwind_info.
  FrameRegistration(std::span<const std::uint8_t> image, const std::vector<UnwindEntry> &rows,
                    const std::string &name);
  FrameRegistration(const FrameRegistration &) = delete;
  FrameRegistration &operator=(const FrameRegistration &) = delete;
  ~FrameRegistration();

private:
  std::vector<std::uint8_t> frames_;
};

} // namespace macho
