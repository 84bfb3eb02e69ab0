// Small file-name helpers of the paper doll, shared by the catalogue records
// that name atlas files and by the character views that load them.
#pragma once

#include <string>
#include <string_view>

class MarquillUtils {
public:
    // The dolls always use their high-definition ("_hd") art.
    static bool UseRetinaDolls() { return true; }
    // The text before the last "."; a path without one comes back unchanged.
    static std::string StringByDeletingPathExtension(std::string_view path);
};
