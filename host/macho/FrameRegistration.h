#pragma once

#include "CompactUnwind.h"
#include "MachOSlice.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace macho {

// The image's functions made known to the process's unwinder, so that an
// exception thrown through them reaches their handlers: each compact unwind
// row becomes a DWARF frame description with the row's personality routine
// and LSDA, or, where the row defers to it, the image's own description in
// __eh_frame is copied with its pointers made absolute. Registered as long
// as this lives.
class FrameRegistration {
public:
  // image is the mapped image, bound; rows come from its __unwind_info;
  // ehFrame is where its __eh_frame lies in it (empty if it has none).
  FrameRegistration(std::span<const std::uint8_t> image, const std::vector<UnwindEntry> &rows,
                    std::span<const std::uint8_t> ehFrame, const std::string &name);
  FrameRegistration(const FrameRegistration &) = delete;
  FrameRegistration &operator=(const FrameRegistration &) = delete;
  ~FrameRegistration();

private:
  std::vector<std::uint8_t> frames_;
};

} // namespace macho
