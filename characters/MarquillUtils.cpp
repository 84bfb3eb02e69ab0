/*
 * Cuts a path at its last dot: "a.b.png" gives "a.b".
 */
#include "characters/MarquillUtils.h"

std::string MarquillUtils::StringByDeletingPathExtension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}
