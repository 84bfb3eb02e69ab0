// Names for the frames of a process that has ended: a fatal signal leaves raw
// addresses and a copy of the process's memory map, and the next start finds
// each address's file and function from the ELF symbol tables on disk. Files
// are only read, never loaded, so a doctored report cannot run code.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/log/StackTrace.h"

namespace engine::crash::detail {

// The first address is the faulting instruction itself; the others are
// return addresses.
std::vector<StackFrame> ResolveRecordedFrames(const std::vector<std::uintptr_t>& frames, std::string_view maps);

}  // namespace engine::crash::detail
