// Templates: object trees read from content files (or built in code) that
// belong to no scene, and copies of them placed in a scene. A copy is made
// through the field tables, so it carries exactly what content can set;
// references inside the tree point at the copy's own objects afterwards.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
class Template;

// A template field: {"template": "templates/x"} is content/templates/x.json,
// any other path is a built-in resource under content/resources/.
struct TemplateRef {
    std::string path;

    bool Empty() const { return path.empty(); }
    // The loaded template, or null (with an error line) when it cannot be loaded.
    const Template* Load() const;
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

class Template {
public:
    Template(std::string path, std::unique_ptr<SceneObject> root);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& Path() const { return _path; }
    const SceneObject& Root() const { return *_root; }

private:
    std::string _path;
    std::unique_ptr<SceneObject> _root;
};

class Templates {
public:
    // Loads and caches a template. "templates/x" (or "x" when
    // content/templates/x.json exists) is a template file; any other path is a
    // resource path. Null when the file is missing or bad; the reason goes to
    // `error` when given, else to the log.
    static const Template* Load(std::string_view path, std::string* error = nullptr);
    // Only content/resources/<path>.json.
    static const Template* LoadResource(std::string_view path, std::string* error = nullptr);
    // Any template file by its full path (asset files that are object trees).
    static const Template* LoadFile(const std::filesystem::path& file, std::string* error = nullptr);
    // Builds a template from text without caching it (tests, generated content).
    static std::unique_ptr<Template> Parse(std::string_view text, std::string label, std::string* error);
    static void ClearCache();
};

// A copy of the template placed under `parent`, or at the root of the active
// scene when `parent` is null. Awake and OnEnable run at once, Start on the
// next frame. Null (with an error line) when the copy cannot be made.
SceneObject* Instantiate(const Template& source, SceneObject* parent = nullptr);
// The same for a tree built in code (its root is usually a template root).
SceneObject* Instantiate(const SceneObject& sourceRoot, SceneObject* parent = nullptr);

}  // namespace engine
