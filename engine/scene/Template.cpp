/*
 * Loads object trees from content files and copies trees into the running scene. Templates::Load
 * picks a file, LoadFile parses it once and caches it, and Instantiate clones the resulting tree.
 * Cloning takes two passes: CloneStructure makes the objects and bare components and notes which
 * copy stands for which original, then CopyFields moves the field values across and redirects
 * references inside the tree. The copy is attached to a parent or the active scene, and woken,
 * only after both succeed.
 */
#include "engine/scene/Template.h"

#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneObjectAccess.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/scene/ContentPaths.h"
#include "engine/scene/Scene.h"
#include "engine/scene/detail/ContentTree.h"
#include "engine/types/TypeRegistry.h"

namespace engine {

namespace {

// Loaded templates by file, for the whole run (ClearCache in tests).
std::map<std::filesystem::path, std::unique_ptr<Template>>& Cache() {
    // The map holds pointers, so a Template* handed out stays valid as entries are added, until
    // ClearCache.
    static std::map<std::filesystem::path, std::unique_ptr<Template>> cache;
    return cache;
}

const Template* Report(std::string message, std::string* error) {
    if (error)
        *error = std::move(message);
    else
        Log::Error("{0}", message);
    return nullptr;
}

// Cloning writes every reference as an index into `targets`: objects and
// components of the source tree stand for their copies, anything outside the
// tree for itself.
class CloneReferences final : public detail::RefWriter {
public:
    // Filled completely by CloneStructure before CopyFields reads it. A reference may point
    // forward, as from a root's component to a child that is cloned later, and would otherwise
    // keep pointing at the original.
    std::unordered_map<const Object*, Object*> copies;
    std::vector<Ref<Object>> targets;

    Json Describe(const SceneObject& object, const Component* component, bool) override {
        const Object* source = component ? static_cast<const Object*>(component) : &object;
        auto copy = copies.find(source);
        Object* target = copy != copies.end() ? copy->second : const_cast<Object*>(source);
        // Each reference gets its own entry, even a repeated one. The first is written as
        // {"$external": 0}, the second as {"$external": 1}, and resolveExternal turns the number
        // back into the object.
        targets.emplace_back(target);
        return Json{{"$external", targets.size() - 1}};
    }
};

struct ClonedComponent {
    const Component* source;
    Component* copy;
    const TypeInfo* type;
    std::string path;
};

std::unique_ptr<SceneObject> CloneStructure(const SceneObject& source, const std::string& parentPath,
                                            CloneReferences& references, std::vector<ClonedComponent>& components) {
    auto copy = SceneObject::Access::NewDetached(source.Name());
    // The path grows with each level, for messages: a child Icon of Panel gets "Panel/Icon".
    const std::string path = parentPath.empty() ? source.Name() : parentPath + "/" + source.Name();
    copy->SetActive(source.ActiveSelf());
    copy->SetLayer(source.Layer());
    copy->SetTag(source.Tag());
    copy->GetTransform() = source.GetTransform();
    references.copies[&source] = copy.get();
    for (Component* component : source.LiveComponents()) {
        // typeid of the dereferenced pointer gives the component's most derived type, so that
        // exact type has to be registered or the throw below ends the copy.
        const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(*component)));
        if (!type || !type->createComponent)
            throw ContentError("object " + path + ": component type " + component->ToString() +
                               " is not registered, so it cannot be copied");
        // Waking waits until the fields are copied and the tree is placed.
        Component* made = SceneObject::Access::AttachWithoutAwake(*copy, type->createComponent());
        made->SetEnabled(component->Enabled());  // not awake yet: only the flag
        references.copies[component] = made;
        components.push_back({component, made, type, path});
    }
    for (SceneObject* child : source.Children())
        SceneObject::Access::AdoptChild(*copy, CloneStructure(*child, path, references, components));
    return copy;
}

void CopyFields(const std::vector<ClonedComponent>& components, CloneReferences& references) {
    FieldContext context;
    context.kind = "Instantiate";
    // The counterpart of Describe; an index with no entry reads as null.
    context.resolveExternal = [&references](std::size_t index) -> Object* {
        return index < references.targets.size() ? references.targets[index].Get() : nullptr;
    };
    // field.get takes no writer argument; while this scope lives, references it writes go through
    // `references`.
    detail::RefWriteScope scope(references);
    for (const auto& cloned : components) {
        context.objectPath = cloned.path;
        context.component = cloned.type->fullName;
        // The field table's setters only read through the source pointer's fields.
        void* source = cloned.type->fromComponent(const_cast<Component*>(cloned.source));
        void* copy = cloned.type->fromComponent(cloned.copy);
        // Fields are paired by position. Both walks use the same type's table, so entry n of the
        // source belongs to the n-th field of the copy; the walks have to keep the same order.
        std::vector<std::pair<const FieldInfo*, void*>> sourceFields;
        cloned.type->ForEachField(
            source, [&](const FieldInfo& field, void* declaring) { sourceFields.emplace_back(&field, declaring); });
        std::size_t next = 0;
        cloned.type->ForEachField(copy, [&](const FieldInfo& field, void* declaring) {
            context.field = field.name;
            field.set(declaring, field.get(sourceFields[next++].second), context);
        });
    }
}

}  // namespace

Template::Template(std::string path, std::unique_ptr<SceneObject> root)
    : _path(std::move(path)), _root(std::move(root)) {}

Template::~Template() = default;

const Template* TemplateRef::Load() const {
    // An empty reference means no template and gives null without a message; Templates::Load would
    // report it as not allowed.
    if (path.empty()) return nullptr;
    return Templates::Load(path);
}

std::unique_ptr<Template> Templates::Parse(std::string_view text, std::string label, std::string* error) {
    try {
        auto roots = detail::BuildContentTreesFromText(text, "Template", label);
        if (roots.size() != 1) {
            if (error) *error = "Template " + label + ": a template holds exactly one root object";
            return nullptr;
        }
        return std::make_unique<Template>(std::move(label), std::move(roots.front()));
    } catch (const ContentError& failure) {
        if (error) *error = failure.what();
        return nullptr;
    }
}

const Template* Templates::LoadFile(const std::filesystem::path& file, std::string* error) {
    auto& cache = Cache();
    // The key is the path as built, and only successes are stored: a failed file is read again on
    // the next call, a loaded one is not, even when it has changed on disk.
    if (auto hit = cache.find(file); hit != cache.end()) return hit->second.get();
    const std::string label = ContentPaths::Display(file);
    auto text = Files::ReadAll(file);
    if (!text) return Report("Template " + label + ": file not found", error);
    std::string failure;
    auto loaded = Parse(*text, label, &failure);
    if (!loaded) return Report(failure, error);
    return cache.emplace(file, std::move(loaded)).first->second.get();
}

const Template* Templates::Load(std::string_view path, std::string* error) {
    if (!ContentPaths::IsSafe(path)) return Report("Template path '" + std::string(path) + "' is not allowed", error);
    constexpr std::string_view prefix = "templates/";
    // "templates/ui/Button" becomes ui/Button.json in the templates folder, with no fallback.
    // Without the prefix that folder is tried first and the resources folder second.
    if (path.starts_with(prefix))
        return LoadFile(ContentPaths::Templates() / ContentPaths::WithJson(path.substr(prefix.size())), error);
    const auto templateFile = ContentPaths::Templates() / ContentPaths::WithJson(path);
    if (Files::Exists(templateFile)) return LoadFile(templateFile, error);
    return LoadResource(path, error);
}

const Template* Templates::LoadResource(std::string_view path, std::string* error) {
    if (!ContentPaths::IsSafe(path)) return Report("Resource path '" + std::string(path) + "' is not allowed", error);
    return LoadFile(ContentPaths::Resources() / ContentPaths::WithJson(path), error);
}

// Frees the cached trees, so pointers returned by earlier loads must no longer be used.
void Templates::ClearCache() { Cache().clear(); }

SceneObject* Instantiate(const Template& source, SceneObject* parent) { return Instantiate(source.Root(), parent); }

SceneObject* Instantiate(const SceneObject& sourceRoot, SceneObject* parent) {
    if (!sourceRoot.IsAlive()) {
        Log::Error("Instantiate: the source object has been destroyed");
        return nullptr;
    }
    if (parent && !parent->IsAlive()) {
        Log::Error("Instantiate {0}: the parent has been destroyed", sourceRoot.Name());
        return nullptr;
    }
    CloneReferences references;
    std::vector<ClonedComponent> components;
    std::unique_ptr<SceneObject> copy;
    try {
        copy = CloneStructure(sourceRoot, "", references, components);
        CopyFields(components, references);
    } catch (const std::exception& failure) {
        // Nothing is attached yet: dropping `copy` leaves no trace.
        Log::Error("Instantiate {0}: {1}", sourceRoot.Name(), failure.what());
        return nullptr;
    }
    // The engine's naming for copies; callers that want the template's own name rename it.
    copy->SetName(sourceRoot.Name() + "(Clone)");
    // Named and placed before waking, so code run then sees the copy's parent, scene and name.
    SceneObject* placed = parent ? SceneObject::Access::AdoptChild(*parent, std::move(copy))
                                 : SceneObject::Access::AddRoot(SceneManager::ActiveScene(), std::move(copy));
    // A copy placed inside another template stays asleep with it.
    if (!placed->IsTemplate()) SceneObject::Access::AwakeTree(*placed);
    return placed;
}

}  // namespace engine
