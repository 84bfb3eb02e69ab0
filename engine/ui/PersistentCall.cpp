/*
 * Runs calls bound in data: each one resolves its target, then tries the target's live components
 * in order until one passes the type filter and has the method.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Methods.h"

namespace engine::ui {

namespace {

// An empty name accepts every component. Otherwise the component's type must be the named type or
// derive from it; an unregistered name matches nothing.
bool Matches(const Component& c, const std::string& typeName) {
    if (typeName.empty()) return true;
    const TypeInfo* wanted = TypeRegistry::Find(typeName);
    const TypeInfo* actual = c.Type();
    return wanted && actual && actual->IsA(*wanted);
}

}  // namespace

void InvokeCalls(const std::vector<PersistentCall>& calls, const std::string& owner) {
    for (const auto& call : calls) {
        SceneObject* target = call.target.Get();
        if (!target) {
            Log::Error("{0}: the target of the bound call {1} is missing", owner, call.method);
            continue;
        }
        bool called = false;
        for (auto* c : target->LiveComponents()) {
            if (!Matches(*c, call.component) || !Methods::Has(*c, call.method)) continue;
            Methods::Invoke(*c, call.method, call.argument);
            called = true;
            // One call runs one method, even when several components have it, and the loop does
            // not step through the components again after that method has run.
            break;
        }
        if (!called) Log::Error("{0}: no component of {1} has a bound method {2}", owner, target->Name(), call.method);
    }
}

ENGINE_REGISTER_TYPES {
    RegisterRecord<PersistentCall>("Engine.UI.PersistentCall")
        .Field("target", &PersistentCall::target)
        .Field("component", &PersistentCall::component)
        .Field("method", &PersistentCall::method)
        .Field("argument", &PersistentCall::argument);
}

}  // namespace engine::ui
