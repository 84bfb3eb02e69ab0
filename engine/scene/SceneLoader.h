// Scene files: content/scenes/<name>.json, loaded additively. The whole file
// is built before anything is attached, so a bad file adds nothing: the load
// fails with one message naming the file, the object path and the field. An
// asynchronous load completes at the start of the next frame, never inside the
// frame that asked for it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/events/Event.h"

namespace engine {

class Scene;

// The state of one scene load or unload, shared by the caller and the loader.
class SceneOperation {
public:
    explicit SceneOperation(std::string sceneName) : _sceneName(std::move(sceneName)) {}

    const std::string& SceneName() const { return _sceneName; }
    bool IsDone() const { return _done; }
    bool Succeeded() const { return _done && _error.empty(); }
    const std::string& Error() const { return _error; }
    // The loaded scene once a load has succeeded; null otherwise and for unloads.
    Scene* GetScene() const { return _scene; }

    // Raised once, when the operation is done (success or failure).
    Event<> Completed;

    // Loader side.
    void Finish(Scene* scene, std::string error);

private:
    std::string _sceneName;
    bool _done = false;
    std::string _error;
    Scene* _scene = nullptr;
};

// Shared: the caller keeps it to poll or await, the loader to finish it.
using SceneOperationHandle = std::shared_ptr<SceneOperation>;

class SceneLoader {
public:
    // Adds the scene content/scenes/<name>.json next frame; `completed` (when
    // given) runs after the Completed event. A failure is also logged.
    static SceneOperationHandle LoadSceneAsync(std::string name,
                                               std::function<void(const SceneOperation&)> completed = {});
    // Loads at once (boot, tests): the new scene, or null with the reason in
    // `error` (logged when `error` is null).
    static Scene* LoadScene(std::string_view name, std::string* error = nullptr);
    // Builds a scene from text, as if it were the file `label` (tests, tools).
    static Scene* LoadSceneFromText(std::string_view text, std::string name, std::string label,
                                    std::string* error = nullptr);

    // Unloads next frame: the scene's objects are destroyed, then the
    // operation completes. A scene that is already gone fails the operation.
    static SceneOperationHandle UnloadSceneAsync(Scene& scene,
                                                 std::function<void(const SceneOperation&)> completed = {});
    static SceneOperationHandle UnloadSceneAsync(std::string_view name,
                                                 std::function<void(const SceneOperation&)> completed = {});
};

}  // namespace engine
