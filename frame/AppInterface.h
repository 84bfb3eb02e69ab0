// The service locator: one scene object, "AppInterface", under which the
// start-up steps place the game's managers and through whose fields every
// subsystem finds them. Each field stays null until the step that makes its
// manager has run; the start-up order guarantees what later code may read.
#pragma once

#include "engine/core/Object.h"
#include "frame/Singleton.h"

class GameConfig;
class AppMenuManager;
class LoadingScreenManager;
class PlayerTaskManager;
class ParamManager;
class GameManager;
class SaveStateManager;
class LocationManager;
namespace Rosemere::Managers {
class TutorialManager;
}
class ClientManager;
class StoryPlayer;
class TimeServiceManager;
class DiagnosticManager;
class BadgeManager;
class PerformanceLogger;
class CameraManager;

class AppInterface : public Halvorn::Util::Singleton<AppInterface> {
public:
    // The field names are the managers' type names, so the types are named
    // from the global scope here. Managers are components owned by objects
    // under this one; the configuration is an asset owned by the asset store.
    GameConfig* Config = nullptr;
    engine::Ref<::AppMenuManager> AppMenuManager;
    engine::Ref<::LoadingScreenManager> LoadingScreenManager;
    engine::Ref<::PlayerTaskManager> PlayerTaskManager;
    engine::Ref<::ParamManager> ParamManager;
    engine::Ref<::GameManager> GameManager;
    engine::Ref<::SaveStateManager> SaveStateManager;
    engine::Ref<::LocationManager> LocationManager;
    engine::Ref<::Rosemere::Managers::TutorialManager> TutorialManager;
    engine::Ref<::ClientManager> ClientManager;
    engine::Ref<::StoryPlayer> StoryPlayer;
    engine::Ref<::TimeServiceManager> TimeServiceManager;
    engine::Ref<::DiagnosticManager> DiagnosticManager;
    engine::Ref<::BadgeManager> BadgeManager;
    engine::Ref<::PerformanceLogger> performanceLogger;
    engine::Ref<::CameraManager> CameraManager;

protected:
    // Nothing to set up: a locator made too early simply starts empty.
    void AutoInitialize() override {}
};
