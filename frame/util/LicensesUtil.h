// The licence texts of the libraries and fonts the game ships with, as the
// build gathered them into the built-in text asset "QV_LICENSES".
#pragma once

#include <string>

namespace Halvorn::Util {

class LicensesUtil {
public:
    static constexpr const char* LicensesFileName = "QV_LICENSES.txt";
    static constexpr const char* LicensesReferenceFileName = "QV_LICENSES_REF";

    // The texts, or "" (with an error line) when the asset is missing.
    static std::string BundleLicenses();
};

}  // namespace Halvorn::Util
