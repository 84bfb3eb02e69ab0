/*
 * Implements the part of a component that talks to the engine: enabling, tasks, repeating calls,
 * naming and guarded hook calls. Enabling changes go to Lifecycle, which delivers the hooks;
 * coroutines and timed calls go to their schedulers with this component as owner, so that
 * destruction can cancel them together. The frame loop enters through Access, where exceptions
 * from hooks are caught and logged.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <string_view>
#include <typeinfo>

#include "engine/core/ComponentAccess.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/core/detail/PhaseLists.h"
#include "engine/log/Log.h"
#include "engine/loop/RepeatingCalls.h"
#include "engine/tasks/Coroutine.h"
#include "engine/types/TypeRegistry.h"

namespace engine {

namespace {

// Gives unregistered types a dotted name, so engine::audio::AudioSource reads
// engine.audio.AudioSource. If demangling fails, the raw type name goes through the same loop.
std::string DemangledName(const std::type_info& type) {
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const std::string_view full = (status == 0 && raw) ? raw : type.name();
    // Built afresh rather than replaced in place: GCC 12 warns falsely about
    // std::string::replace here under optimisation.
    std::string name;
    name.reserve(full.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            name += '.';
            ++i;
        } else {
            name += full[i];
        }
    }
    // Must come after the loop, because `full` may still view this buffer; freeing null is
    // harmless.
    std::free(raw);
    return name;
}

}  // namespace

Component::~Component() {
    // Normally already done by the destroy; this covers components freed with
    // a template or a detached tree that never reached a scene.
    PhaseLists::Leave(*this);
    CoroutineScheduler::StopAllOf(this);
    RepeatingCalls::CancelAllOf(this);
}

// Reached only when a type does not override the hook, which is how the frame loop learns that the
// phase has no work for it. An override that called this would report the same despite having
// work.
void Component::Update() { PhaseLists::NoWork(*this, Phase::Update); }
void Component::FixedUpdate() { PhaseLists::NoWork(*this, Phase::FixedUpdate); }
void Component::LateUpdate() { PhaseLists::NoWork(*this, Phase::LateUpdate); }

const TypeInfo* Component::Type() const { return TypeRegistry::Find(std::type_index(typeid(*this))); }

// Copes with a component that has no object yet, so it can be used in log messages at any stage.
std::string Component::ToString() const {
    const TypeInfo* type = Type();
    const std::string typeName = type ? type->fullName : DemangledName(typeid(*this));
    return (_object ? _object->Name() : std::string("(detached)")) + " (" + typeName + ")";
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Stored before any hook runs, so hooks see the new value and a nested call with the same
    // value returns early. Outside a scene or under an inactive object only the flag changes.
    _enabled = enabled;
    if (!IsAlive() || !_object || !Lifecycle::InScene(*_object) || !_object->ActiveInHierarchy()) return;
    if (enabled)
        Lifecycle::Wake(*this);
    else
        Lifecycle::DeliverDisable(*this);
}

bool Component::IsActiveAndEnabled() const {
    return IsAlive() && _enabled && _object && _object->ActiveInHierarchy() && Lifecycle::InScene(*_object);
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
    return CoroutineScheduler::Start(*this, std::move(routine));
}

void Component::StopCoroutine(const CoroutineHandle& handle) {
    // A handle owned by another component is ignored. The copy is there because the parameter is
    // const.
    if (handle.Owner() == this) CoroutineHandle(handle).Stop();
}

void Component::StopAllCoroutines() { CoroutineScheduler::StopAllOf(this); }

RepeatingCallId Component::InvokeRepeating(std::function<void()> call, double firstDelay, double interval) {
    return RepeatingCalls::Add(*this, std::move(call), firstDelay, interval);
}

void Component::CancelInvoke(RepeatingCallId id) { RepeatingCalls::Cancel(this, id); }

void Component::CancelAllInvokes() { RepeatingCalls::CancelAllOf(this); }

// --- Access ----------------------------------------------------------------

void Component::Access::Call(Component& c, const char* hook, void (Component::*fn)()) {
    // Hooks are game code, so whatever they throw ends here and the caller carries on with the
    // next component.
    try {
        (c.*fn)();
    } catch (...) {
        Log::CaughtException(
            Log::Format("Exception in {0}.{1}: {2}", c.ToString(), hook, DescribeException(std::current_exception())),
            std::current_exception());
    }
}

void Component::Access::CallPause(Component& c, bool paused) {
    try {
        c.OnApplicationPause(paused);
    } catch (...) {
        Log::CaughtException(Log::Format("Exception in {0}.OnApplicationPause: {1}", c.ToString(),
                                         DescribeException(std::current_exception())),
                             std::current_exception());
    }
}

void Component::Access::Wake(Component& c) { Lifecycle::Wake(c); }

bool Component::Access::StartIfDue(Component& c) {
    if (c._started || !c._awoken || !c._enableDelivered || !c.IsAlive()) return false;
    // A component added in frame 7 is refused during frame 7 and can start from frame 8.
    if (c._createdFrame >= Lifecycle::CurrentFrame()) return false;
    // Set before the call, so a Start that throws is not tried again, and the result is still
    // true.
    c._started = true;
    Call(c, "Start", &Component::Start);
    return true;
}

}  // namespace engine
