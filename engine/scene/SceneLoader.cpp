/*
 * Loads scenes from content files and unloads them, at once or through a shared operation that
 * runs next frame. LoadScene turns a name into a file and its text, and LoadSceneFromText builds
 * the trees, creates the scene, attaches the roots and wakes them. The asynchronous calls only
 * queue a function holding the operation; when it runs, Complete records the outcome, raises the
 * event and calls the caller's callback. An empty error string is what marks success.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>

#include "engine/core/SceneObjectAccess.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/scene/ContentPaths.h"
#include "engine/scene/Scene.h"
#include "engine/scene/detail/ContentTree.h"
#include "engine/scene/detail/NextFrame.h"
#include "engine/types/FieldCodec.h"

namespace engine {

namespace {

Scene* Fail(std::string message, std::string* error) {
    if (error)
        *error = std::move(message);
    else
        Log::Error("{0}", message);
    return nullptr;
}

bool IsLoaded(const Scene* scene) {
    const auto loaded = SceneManager::LoadedScenes();
    return std::find(loaded.begin(), loaded.end(), scene) != loaded.end();
}

void Complete(const SceneOperationHandle& operation, Scene* scene, std::string error,
              const std::function<void(const SceneOperation&)>& completed) {
    if (!error.empty()) Log::Error("{0}", error);
    // Finish comes before the event, so handlers find IsDone true and the result in place. The
    // error is logged first because it is moved away here.
    operation->Finish(scene, std::move(error));
    operation->Completed.Invoke();
    if (completed) completed(*operation);
}

void StartUnload(const SceneOperationHandle& operation, Scene* scene,
                 std::function<void(const SceneOperation&)> completed) {
    // The captured handle keeps the operation alive even when the caller drops its own.
    detail::RunNextFrame([operation, scene, completed = std::move(completed)] {
        // The scene may have gone in the meantime; its pointer is only compared then.
        if (!scene || !IsLoaded(scene)) {
            Complete(operation, nullptr, "Cannot unload scene '" + operation->SceneName() + "': it is not loaded",
                     completed);
            return;
        }
        SceneManager::UnloadScene(*scene);
        // UnloadScene returns nothing and refuses the last loaded scene, so the list is asked
        // again: a scene still in it means the unload failed.
        if (IsLoaded(scene)) {
            Complete(operation, nullptr, "Cannot unload scene '" + operation->SceneName() + "'", completed);
            return;
        }
        Complete(operation, nullptr, "", completed);
    });
}

}  // namespace

void SceneOperation::Finish(Scene* scene, std::string error) {
    _scene = scene;
    _error = std::move(error);
    _done = true;
}

Scene* SceneLoader::LoadSceneFromText(std::string_view text, std::string name, std::string label, std::string* error) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    try {
        roots = detail::BuildContentTreesFromText(text, "Scene", label);
    } catch (const ContentError& failure) {
        return Fail(failure.what(), error);
    }
    // Only now, with the whole file built, does anything reach a scene.
    Scene& scene = SceneManager::CreateScene(std::move(name));
    std::vector<SceneObject*> placed;
    // All roots are attached before the first one wakes, so code run on waking can already find
    // the others.
    for (auto& root : roots) placed.push_back(SceneObject::Access::AddRoot(scene, std::move(root)));
    // Waking one root may destroy a later one, which then must not be woken.
    for (SceneObject* root : placed)
        if (root->IsAlive()) SceneObject::Access::AwakeTree(*root);
    return &scene;
}

Scene* SceneLoader::LoadScene(std::string_view name, std::string* error) {
    if (!ContentPaths::IsSafe(name)) return Fail("Scene name '" + std::string(name) + "' is not allowed", error);
    const auto file = ContentPaths::Scenes() / ContentPaths::WithJson(name);
    const std::string label = ContentPaths::Display(file);
    auto text = Files::ReadAll(file);
    if (!text) return Fail("Scene " + label + ": file not found", error);
    return LoadSceneFromText(*text, std::string(name), label, error);
}

SceneOperationHandle SceneLoader::LoadSceneAsync(std::string name,
                                                 std::function<void(const SceneOperation&)> completed) {
    auto operation = std::make_shared<SceneOperation>(name);
    detail::RunNextFrame([operation, completed = std::move(completed)] {
        std::string error;
        // Passing `error` keeps LoadScene from logging, so Complete logs the failure once.
        Scene* scene = LoadScene(operation->SceneName(), &error);
        Complete(operation, scene, scene ? "" : error, completed);
    });
    return operation;
}

SceneOperationHandle SceneLoader::UnloadSceneAsync(Scene& scene, std::function<void(const SceneOperation&)> completed) {
    // The name is copied now, as the scene may be gone when a message needs it.
    auto operation = std::make_shared<SceneOperation>(scene.Name());
    StartUnload(operation, &scene, std::move(completed));
    return operation;
}

SceneOperationHandle SceneLoader::UnloadSceneAsync(std::string_view name,
                                                   std::function<void(const SceneOperation&)> completed) {
    auto operation = std::make_shared<SceneOperation>(std::string(name));
    // The name is looked up now, not next frame; a null result is passed on and fails the
    // operation then.
    StartUnload(operation, SceneManager::FindScene(name), std::move(completed));
    return operation;
}

}  // namespace engine
