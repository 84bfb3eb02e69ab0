// Function names from the ELF symbol tables of a file on disk, for the frames
// the dynamic linker cannot name (functions of internal linkage, or code of a
// process that has ended). Files are mapped read-only once and kept; nothing
// in them is ever run.
#pragma once

#include <cstdint>
#include <string>

namespace engine::detail {

// The function holding this offset into the file; empty when none does.
// `vaddr` (when given) receives the link-time address of that offset.
std::string FunctionAtFileOffset(const std::string& path, std::uintptr_t fileOffset, std::uintptr_t* vaddr = nullptr);
// The function at `address` of a file loaded at `base`.
std::string FunctionAtLoadedAddress(const std::string& path, std::uintptr_t address, std::uintptr_t base);

}  // namespace engine::detail
