/*
 * Looks the asset up by its name without extension and returns its text with no check on the
 * content.
 */
#include "frame/util/LicensesUtil.h"

#include "engine/assets/Resources.h"
#include "engine/log/Log.h"

namespace Halvorn::Util {

std::string LicensesUtil::BundleLicenses() {
    if (auto text = engine::Resources::LoadText("QV_LICENSES")) return *text;
    engine::Log::Error("Licenses file cannot be found.");
    return "";
}

}  // namespace Halvorn::Util
