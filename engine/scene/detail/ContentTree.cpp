/*
 * Turns a JSON document into detached object trees. One reader walks the document depth first,
 * creating objects and components and noting each component in a pending list, then goes through
 * that list to set the component fields, when references can already be looked up among the
 * finished roots. Both passes share one error context, which the methods update as they move, so a
 * failure reports the place last written there. The pending list points into the document, which
 * therefore has to stay alive and unchanged until the read returns.
 */
#include "engine/scene/detail/ContentTree.h"

#include <array>
#include <cctype>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneObjectAccess.h"
#include "engine/json/Json.h"

namespace engine::detail {

namespace {

// Entries must be lower case: IsObjectKey lowers only the key from the file. A key that ReadObject
// learns to read must be added here too, or files using it are rejected as having an unknown key.
constexpr std::array kObjectKeys{"name",  "active",   "layer",      "tag",     "position",
                                 "scale", "rotation", "components", "children"};
constexpr const char* kDefaultObjectName = "GameObject";

bool IsObjectKey(std::string_view key) {
    for (std::string_view known : kObjectKeys) {
        // Equal length keeps known[i] in range below and stops a prefix such as "act" from passing
        // as "active".
        if (known.size() != key.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < key.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(key[i])) == known[i];
        if (same) return true;
    }
    return false;
}

// A component whose fields are still to be set. The path is copied because the context has moved
// on to other objects by the time ReadFields reports an error.
struct PendingComponent {
    Component* component;
    const TypeInfo* type;
    const Json* json;
    std::string objectPath;
};

// Good for one document: the pending list and the roots are never cleared between reads.
class TreeReader {
public:
    TreeReader(const std::string& kind, const std::string& file) {
        _context.kind = kind;
        _context.file = file;
        _context.rejectUnknownKeys = true;
    }

    std::vector<std::unique_ptr<SceneObject>> Read(const Json& document) {
        std::vector<std::unique_ptr<SceneObject>> roots;
        if (!document.is_object()) FailExpected(_context, "object", document);
        // An empty "objects" array is valid and gives an empty result.
        if (const Json* objects = FindKey(document, "objects")) {
            _context.field = "objects";
            if (!objects->is_array()) FailExpected(_context, "array", *objects);
            _context.field.clear();
            for (const Json& root : *objects) roots.push_back(ReadObject(root, ""));
        } else {
            roots.push_back(ReadObject(document, ""));
        }
        // Must come before ReadFields, because Resolve searches this list. The raw pointers stay
        // good when the vector is returned, since only the owning pointers move, not the objects.
        for (auto& root : roots) _roots.push_back(root.get());
        ReadFields();
        return roots;
    }

private:
    // Builds one object with its components and, by recursion, its children. Component fields are
    // left for ReadFields.
    std::unique_ptr<SceneObject> ReadObject(const Json& json, const std::string& parentPath) {
        // Stands in until the name is known, so a bad name under "Robot" is reported at
        // "Robot/(object)".
        _context.objectPath = parentPath.empty() ? "(object)" : parentPath + "/(object)";
        _context.component.clear();
        _context.field.clear();
        if (!json.is_object()) FailExpected(_context, "object", json);

        std::string name = kDefaultObjectName;
        if (const Json* value = FindKey(json, "name")) {
            _context.field = "name";
            FieldCodec<std::string>::Read(*value, name, _context);
        }
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        _context.objectPath = path;
        _context.field.clear();
        // Checked after the name is read, so the message can carry the object's real path.
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (!IsObjectKey(it.key())) _context.Fail("unknown key '" + it.key() + "'");
        }

        auto object = SceneObject::Access::NewDetached(name);
        ReadObjectFields(json, *object);

        if (const Json* components = FindKey(json, "components")) {
            _context.field = "components";
            if (!components->is_array()) FailExpected(_context, "array", *components);
            _context.field.clear();
            for (const Json& entry : *components) ReadComponent(entry, *object, path);
        }
        if (const Json* children = FindKey(json, "children")) {
            // ReadComponent leaves the last component's name in the context; without this reset a
            // bad "children" value would be blamed on that component.
            _context.objectPath = path;
            _context.component.clear();
            _context.field = "children";
            if (!children->is_array()) FailExpected(_context, "array", *children);
            // The child is complete, with its own children, before it is adopted. Its components
            // join the pending list after those of its parent.
            for (const Json& child : *children) SceneObject::Access::AdoptChild(*object, ReadObject(child, path));
        }
        return object;
    }

    // Keys absent from the file leave the new object's own defaults in place.
    void ReadObjectFields(const Json& json, SceneObject& object) {
        if (const Json* value = FindKey(json, "active")) {
            _context.field = "active";
            bool active = true;
            FieldCodec<bool>::Read(*value, active, _context);
            // Detached and without components yet, so no callback can run here.
            object.SetActive(active);
        }
        if (const Json* value = FindKey(json, "layer")) {
            _context.field = "layer";
            int layer = 0;
            FieldCodec<int>::Read(*value, layer, _context);
            object.SetLayer(layer);
        }
        if (const Json* value = FindKey(json, "tag")) {
            _context.field = "tag";
            std::string tag;
            FieldCodec<std::string>::Read(*value, tag, _context);
            object.SetTag(std::move(tag));
        }
        Transform& transform = object.GetTransform();
        if (const Json* value = FindKey(json, "position")) {
            _context.field = "position";
            FieldCodec<Vector3>::Read(*value, transform.localPosition, _context);
        }
        if (const Json* value = FindKey(json, "scale")) {
            _context.field = "scale";
            FieldCodec<Vector3>::Read(*value, transform.localScale, _context);
        }
        if (const Json* value = FindKey(json, "rotation")) {
            _context.field = "rotation";
            // Degrees about z; {"z": 90} is accepted as well as 90.
            if (value->is_object()) {
                // Only z is kept: {"x": 10, "z": 90} ends as a rotation of 90.
                Vector3 euler{};
                FieldCodec<Vector3>::Read(*value, euler, _context);
                transform.localRotation = euler.z;
            } else {
                FieldCodec<float>::Read(*value, transform.localRotation, _context);
            }
        }
        _context.field.clear();
    }

    void ReadComponent(const Json& entry, SceneObject& object, const std::string& path) {
        _context.objectPath = path;
        _context.component.clear();
        _context.field.clear();
        if (!entry.is_object()) FailExpected(_context, "component object", entry);
        const Json* typeName = FindKey(entry, "type");
        if (!typeName) _context.Fail("component without \"type\"");
        _context.field = "type";
        if (!typeName->is_string()) FailExpected(_context, "string", *typeName);
        _context.field.clear();
        const std::string name = typeName->get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(name);
        if (!type) _context.Fail("unknown component type '" + name + "'");
        // From here on messages use the registered full name instead of the file's spelling.
        _context.component = type->fullName;
        if (!type->createComponent)
            _context.Fail("type " + type->fullName + " cannot be created (abstract or not a component)");

        Component* component = SceneObject::Access::AttachWithoutAwake(object, type->createComponent());
        if (const Json* enabled = FindKey(entry, "enabled")) {
            _context.field = "enabled";
            bool on = true;
            FieldCodec<bool>::Read(*enabled, on, _context);
            // Not awake yet: this only sets the flag.
            component->SetEnabled(on);
        }
        // Keeps the address of the entry inside the document, not a copy.
        _pending.push_back({component, type, &entry, path});
    }

    void ReadFields() {
        // Set only now that all roots exist, so a field setter can look up an object anywhere in
        // the document.
        _context.resolveObject = [this](std::string_view path) { return Resolve(path); };
        for (const auto& pending : _pending) {
            _context.objectPath = pending.objectPath;
            _context.component = pending.type->fullName;
            void* instance = pending.type->fromComponent(pending.component);
            for (auto it = pending.json->begin(); it != pending.json->end(); ++it) {
                const std::string& key = it.key();
                // ReadComponent has already used these two; without the skip they would be looked
                // up as fields.
                if (key == "type" || key == "enabled") continue;
                _context.field = key;
                // The setter needs the pointer returned with the field, not `instance`, as the
                // field may be declared by another type than the component's own.
                auto [field, declaring] = pending.type->LocateField(instance, key);
                if (!field) _context.Fail("unknown field");
                // An unknown key is reported as the file spells it, a bad value under the field's
                // declared name.
                _context.field = field->name;
                field->set(declaring, it.value(), _context);
            }
        }
        _context.resolveObject = nullptr;
    }

    // "Root/Child" names a root of the file first; a file with one root also
    // takes paths below it ("Child") and "" for the root itself.
    SceneObject* Resolve(std::string_view path) const {
        if (path.empty() || path == ".") return _roots.size() == 1 ? _roots.front() : nullptr;
        const auto slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        // Among roots sharing a name, a bare name gives the first, while a longer path tries each
        // until one has the child.
        for (SceneObject* root : _roots) {
            if (root->Name() != first) continue;
            if (slash == std::string_view::npos) return root;
            if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
        }
        // With the single root "Robot", "Arm/Hand" matches no root name and is searched whole
        // below it. A path that starts with the root's name is tried from the root first.
        if (_roots.size() == 1) return _roots.front()->FindChild(path);
        return nullptr;
    }

    // Rewritten on entry to each object and component; code that changes the field or component
    // here must reset it before the next check.
    FieldContext _context;
    std::vector<PendingComponent> _pending;
    // Not owning: the vector built in Read holds the objects.
    std::vector<SceneObject*> _roots;
};

}  // namespace

std::vector<std::unique_ptr<SceneObject>> BuildContentTrees(const Json& document, const std::string& kind,
                                                            const std::string& file) {
    TreeReader reader(kind, file);
    try {
        return reader.Read(document);
    } catch (const ContentError&) {
        // Already names the file and the place, so it passes unchanged instead of getting a second
        // prefix below.
        throw;
    } catch (const std::exception& failure) {
        // A setter that broke (an unregistered record type, a bad allocation):
        // still one message naming the file.
        throw ContentError(kind + " " + file + ": " + failure.what());
    }
}

std::vector<std::unique_ptr<SceneObject>> BuildContentTreesFromText(std::string_view text, const std::string& kind,
                                                                    const std::string& file) {
    std::string error;
    auto document = ParseJson(text, &error);
    if (!document) throw ContentError(kind + " " + file + ": not valid JSON: " + error);
    // The parsed document lives until this call returns, which outlasts the reader and its
    // pointers into it.
    return BuildContentTrees(*document, kind, file);
}

}  // namespace engine::detail
