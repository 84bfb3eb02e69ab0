#include "frame/config/GameConfig.h"

#include "engine/types/TypeRegistry.h"

// The field table reaches the private scene-set switch through this friend.
struct GameConfigFields {
    static void Register() {
        engine::RegisterRecord<GameConfig>("GameConfig")
            .Field("IsProduction", &GameConfig::IsProduction)
            .Field("TestMenusEnabled", &GameConfig::TestMenusEnabled);
    }
};

ENGINE_REGISTER_TYPES { GameConfigFields::Register(); }
