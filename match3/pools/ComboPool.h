// One pool per combo kind; the combo detector reads the fields itself.
#pragma once

#include "engine/core/Component.h"
#include "match3/pools/ObjectPool.h"

namespace Cobbleton::Game::Common {

class ComboPool : public engine::Component {
public:
    using Pool = engine::Ref<Core::ObjectPool>;

    Pool airplaneWithUniversalBombCombo;
    Pool airplaneWithUniversalRocketCombo;
    Pool colorBombWithAirplaneCombo;
    Pool colorBombWithCandyCombo;
    Pool colorBombWithUniversalBombCombo;
    Pool colorBombWithUniversalRocketCombo;
    Pool twoAirplaneCombo;
    Pool twoColorBombCombo;
    Pool twoUniversalBombCombo;
    Pool twoUniversalRocketCombo;
    Pool universalBombWithUniversalRocketCombo;
};

}  // namespace Cobbleton::Game::Common
