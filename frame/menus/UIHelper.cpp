/*
 * Puts a whole object tree on one layer by recursion, parent before children.
 */
#include "frame/menus/UIHelper.h"

void UIHelper::SetLayerRecursively(engine::SceneObject* obj, int newLayer) {
    if (!obj) return;
    obj->SetLayer(newLayer);
    for (auto* child : obj->Children()) SetLayerRecursively(child, newLayer);
}
