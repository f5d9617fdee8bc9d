#pragma once

#include <stdexcept>

namespace macho {

// Why a Mach-O file was refused; the message names the file.
struct MachOError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

} // namespace macho
