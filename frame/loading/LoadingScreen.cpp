#include "frame/loading/LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

void LoadingScreen::Awake() {
    engine::SceneObject* logo = Logo.Get();
    if (!logo) return;
    auto* rect = logo->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const engine::Vector2 size = rect->Size();
    const float s = std::min(static_cast<float>(engine::render::Screen::Width()) / size.x,
                             static_cast<float>(engine::render::Screen::Height()) / size.y);
    // A flat logo still fits by its other side; an empty or inverted rectangle
    // would give an infinite or mirrored scale, so the logo is left as it is.
    if (!std::isfinite(s) || s < 0) return;
    logo->GetTransform().localScale = {s, s, s};
}

ENGINE_REGISTER_TYPES { engine::RegisterComponent<LoadingScreen>("LoadingScreen").Field("Logo", &LoadingScreen::Logo); }
