// Scenes: named sets of root objects, and the manager that knows which scenes
// are loaded and which one is active. A default scene exists from the start,
// so objects can be made before any file is loaded; a second, special scene
// holds the objects kept across scene loads and is never unloaded. Reading
// scene files is the loader's business (SceneLoader); this is the in-memory side.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Scene {
public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    bool IsLoaded() const { return _loaded; }
    // True for the scene that holds the objects kept across scene loads.
    bool IsKeptScene() const { return _kept; }
    std::vector<SceneObject*> RootObjects() const;  // live roots in order
    std::size_t RootCount() const { return _roots.size(); }

private:
    friend class SceneManager;
    friend struct SceneFactory;
    friend class SceneObject;
    friend struct SceneObject::Access;
    Scene(std::string name, bool kept) : _name(std::move(name)), _kept(kept) {}

    std::string _name;
    bool _loaded = true;
    bool _kept = false;
    // A deque: tearing a scene down takes its roots off the front one by one,
    // which a vector would make quadratic in the number of roots.
    std::deque<std::unique_ptr<SceneObject>> _roots;
};

class SceneManager {
public:
    static Scene& ActiveScene();
    // Objects made with SceneObject::Create go to the active scene. The kept
    // scene and unloaded scenes cannot be made active (an error line, no effect).
    static void SetActiveScene(Scene& scene);
    // The scene that exists from the start ("Untitled").
    static Scene& DefaultScene();
    // The scene of the objects kept across scene loads ("DontDestroyOnLoad").
    static Scene& KeptScene();
    // Loaded scenes in load order, the default scene first; the kept scene is
    // not among them.
    static std::vector<Scene*> LoadedScenes();
    // The first loaded scene with this name, or null.
    static Scene* FindScene(std::string_view name);

    // The first object with this name: each loaded scene in load order, its
    // roots depth-first (parent before children), the kept scene last.
    // Inactive objects are skipped unless asked for; null when absent.
    static SceneObject* FindObject(std::string_view name, Inactive inactive = Inactive::Exclude);

    // A new, empty, loaded scene added after the others; the loader fills it
    // (SceneObject::Access::AddRoot) and wakes its objects.
    static Scene& CreateScene(std::string name);
    // Destroys the scene's objects and removes it from the loaded scenes; the
    // scene itself is freed with the frame's destroys. When it was active, the
    // first loaded scene becomes active. The last loaded scene and the kept
    // scene cannot be unloaded (an error line, no effect).
    static void UnloadScene(Scene& scene);

    // Engine-internal: destroys every object of every scene and starts over
    // with a fresh default scene (Application::Reset).
    static void Reset();
    // Engine-internal: frees scenes unloaded during the frame.
    static void FreeUnloaded();
};

}  // namespace engine
