// Shared by the fuzz targets: a quiet log (every rejected input logs a line,
// and printing them would slow the run to a crawl) and the input as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log/Log.h"

namespace halvorn_fuzz {

inline void QuietLog() { engine::Log::SetStandardErrorEnabled(false); }

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace halvorn_fuzz
