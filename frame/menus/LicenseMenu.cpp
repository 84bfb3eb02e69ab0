/*
 * Fills a text label from LicensesUtil in the stack's top-menu callback.
 */
#include "frame/menus/LicenseMenu.h"

#include "engine/types/TypeRegistry.h"
#include "frame/util/LicensesUtil.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<LicenseMenu, DefaultMenu>("LicenseMenu").Field("LicenseText", &LicenseMenu::LicenseText);
}

void LicenseMenu::MenuDidBecomeTopMenu() {
    DefaultMenu::MenuDidBecomeTopMenu();
    const std::string text = Halvorn::Util::LicensesUtil::BundleLicenses();
    // The text is fetched above even when no label is bound.
    if (LicenseText) LicenseText->text = text;
}
