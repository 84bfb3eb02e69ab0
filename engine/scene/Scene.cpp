/*
 * Keeps the process-wide list of scenes and moves each through its life. One State, made on first
 * use, owns the loaded scenes, the kept scene and those waiting to be freed, and points at the
 * active one. UnloadScene takes a scene off the list, destroys its roots and parks it until
 * FreeUnloaded, which has to run after the destroyed objects are freed. The list of loaded scenes
 * is never left empty, which DefaultScene and the choice of a new active scene rely on.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/SceneObjectAccess.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

struct State {
    std::vector<std::unique_ptr<Scene>> loaded;  // load order; the default scene first
    std::unique_ptr<Scene> kept;
    Scene* active = nullptr;
    // Unloaded this frame: objects waiting to be freed still point at them.
    std::vector<std::unique_ptr<Scene>> unloaded;
};

}  // namespace

// Scenes are made here only; the constructor is private to Scene.
struct SceneFactory {
    static std::unique_ptr<Scene> Make(std::string name, bool kept);
};

namespace {

// Leaked on purpose: objects freed during static destruction still reach it.
State& Scenes() {
    static State* state = [] {
        auto* s = new State();
        s->loaded.push_back(SceneFactory::Make("Untitled", false));
        s->kept = SceneFactory::Make("DontDestroyOnLoad", true);
        s->active = s->loaded.front().get();
        return s;
    }();
    return *state;
}

SceneObject* FindIn(const Scene& scene, std::string_view name, Inactive inactive) {
    std::vector<SceneObject*> objects;
    SceneObject::Access::CollectObjects(scene, inactive, objects);
    for (auto* o : objects)
        if (o->Name() == name) return o;
    return nullptr;
}

void DestroyRoots(Scene& scene) {
    // RootObjects returns a separate list, so the loop holds even if destroying a root changes the
    // scene's own.
    for (auto* root : scene.RootObjects()) Destroy(root);
}

}  // namespace

Scene::~Scene() = default;

// Destroyed roots are left out, although RootCount still counts them while they sit in `_roots`.
std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(_roots.size());
    for (const auto& r : _roots)
        if (r->IsAlive()) out.push_back(r.get());
    return out;
}

Scene& SceneManager::ActiveScene() { return *Scenes().active; }

void SceneManager::SetActiveScene(Scene& scene) {
    if (scene.IsKeptScene() || !scene.IsLoaded()) {
        Log::Error("Cannot make {0} the active scene: it is not a loaded scene.", scene.Name());
        return;
    }
    Scenes().active = &scene;
}

Scene& SceneManager::DefaultScene() { return *Scenes().loaded.front(); }

Scene& SceneManager::KeptScene() { return *Scenes().kept; }

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : Scenes().loaded) out.push_back(s.get());
    return out;
}

Scene* SceneManager::FindScene(std::string_view name) {
    for (auto& s : Scenes().loaded)
        if (s->Name() == name) return s.get();
    return nullptr;
}

SceneObject* SceneManager::FindObject(std::string_view name, Inactive inactive) {
    for (auto* scene : LoadedScenes())
        if (auto* found = FindIn(*scene, name, inactive)) return found;
    return FindIn(KeptScene(), name, inactive);
}

Scene& SceneManager::CreateScene(std::string name) {
    // Names are not checked for duplicates; FindScene returns the earlier of two. The vector holds
    // pointers, so a Scene& stays valid when it grows.
    Scenes().loaded.push_back(SceneFactory::Make(std::move(name), false));
    return *Scenes().loaded.back();
}

void SceneManager::UnloadScene(Scene& scene) {
    auto& state = Scenes();
    auto it = std::find_if(state.loaded.begin(), state.loaded.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == state.loaded.end()) {
        Log::Error("Cannot unload {0}: it is not a loaded scene.", scene.Name());
        return;
    }
    if (state.loaded.size() == 1) {
        Log::Error("Cannot unload {0}: it is the last loaded scene.", scene.Name());
        return;
    }
    // Cleared before any OnDestroy handler runs, so SetActiveScene already refuses this scene.
    scene._loaded = false;
    state.unloaded.push_back(std::move(*it));
    state.loaded.erase(it);
    // At least one scene remains after the size check: with A active in [A, B], unloading A makes
    // B active.
    if (state.active == &scene) state.active = state.loaded.front().get();
    // After leaving the list, so OnDestroy handlers no longer find the scene.
    DestroyRoots(scene);
}

void SceneManager::Reset() {
    auto& state = Scenes();
    for (auto& s : state.loaded) DestroyRoots(*s);
    DestroyRoots(*state.kept);
    SceneObject::Access::FreePending();
    // Objects made by OnDestroy handlers during the teardown go too.
    for (auto& s : state.loaded) DestroyRoots(*s);
    DestroyRoots(*state.kept);
    SceneObject::Access::FreePending();
    // The scenes go only after the frees above, because objects waiting to be freed still refer to
    // them.
    state.unloaded.clear();
    state.loaded.clear();
    state.loaded.push_back(SceneFactory::Make("Untitled", false));
    state.kept = SceneFactory::Make("DontDestroyOnLoad", true);
    // The old pointer referred to a scene freed by the clear above, so it is replaced once the new
    // default exists.
    state.active = state.loaded.front().get();
}

void SceneManager::FreeUnloaded() { Scenes().unloaded.clear(); }

std::unique_ptr<Scene> SceneFactory::Make(std::string name, bool kept) {
    return std::unique_ptr<Scene>(new Scene(std::move(name), kept));
}

}  // namespace engine
