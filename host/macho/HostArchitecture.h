#pragma once

// What differs between the architectures the loader runs on: one source file
// per architecture defines these, and the build compiles the host's.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace macho {

struct ShimTable;

// The Mach-O CPU type of the slices this process can run.
std::uint32_t hostCpuType();

// DWARF call frame information for functions described by compact unwind
// encodings: the return address column, the rules at a function's entry, and
// the rules in its body for one encoding. The body rules are empty for a
// function the encoding says has no unwind information; an encoding the
// loader cannot express throws MachOError. An encoding that defers to
// __eh_frame gives the offset of its FDE there instead.
std::optional<std::uint32_t> dwarfFrameOffset(std::uint32_t encoding);
std::uint8_t returnAddressColumn();
std::vector<std::uint8_t> entryFrameRules();
// function runs from the function's first byte to the image's end.
std::vector<std::uint8_t> bodyFrameRules(std::uint32_t encoding,
                                         std::span<const std::uint8_t> function,
                                         const std::string &name);

// The shims only this architecture needs, added to the table.
void addArchitectureShims(ShimTable &table);

} // namespace macho
