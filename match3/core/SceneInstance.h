// The one live instance of a puzzle manager that must be unique in the level
// scene: the first to wake becomes it, a later copy destroys its own object
// and the first stays in force. Held as a Ref, so a destroyed instance reads
// as none at once.
#pragma once

#include "engine/core/Component.h"

namespace Cobbleton::Core {

template <class T>
class SceneInstance {
public:
    static T* Get() { return _current.Get(); }

    // Call from Awake. False when another instance lives; `candidate`'s object is then destroyed.
    static bool Claim(T* candidate) {
        if (_current && _current.Get() != candidate) {
            engine::Destroy(&candidate->GetObject());
            return false;
        }
        _current = candidate;
        return true;
    }

    // Call from OnDestroy.
    static void Release(T* candidate) {
        if (_current.Get() == candidate) _current = nullptr;
    }

private:
    static inline engine::Ref<T> _current;
};

}  // namespace Cobbleton::Core
