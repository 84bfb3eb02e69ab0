// The processor and memory figures the game reports with its diagnostics:
// what the machine has (processors, their speed and name, graphics and system
// memory) and what this process uses (the allocator's bytes in use and heap
// size, and the resident size). Each is read afresh when asked.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Hardware {
public:
    static std::int32_t ProcessorCount();  // logical processors
    static std::int32_t ProcessorFrequencyMhz();
    static std::string ProcessorType();
    // 0 where the renderer cannot tell, as with the software renderer here.
    static std::int32_t GraphicsMemorySizeMb();
    static std::int32_t SystemMemorySizeMb();
    static std::int64_t AllocatedBytes();  // the allocator's bytes in use
    static std::int64_t HeapBytes();       // the allocator's heap, in use or free
    static std::int64_t ResidentBytes();   // the process's resident size
};

}  // namespace engine
