/*
 * Holds one process-wide list of callable methods, which Add extends and which Invoke and Has
 * search through the same lookup, so both settle on the same entry for a given component and name.
 */
#include "engine/ui/Methods.h"

#include <vector>

namespace engine::ui {

namespace {

struct Entry {
    std::string method;
    Methods::InstanceTest isInstance;
    Methods::Invoker invoke;
};

// Built on first use, so Add can run during static initialisation in whatever order source files
// are set up. Pointers from FindEntry hold only until the next Add.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

const Entry* FindEntry(const Component& component, std::string_view method) {
    // Later registrations are more derived types (bases register first), so search from the back.
    const auto& entries = Entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->method == method && it->isInstance(component)) return &*it;
    return nullptr;
}

}  // namespace

void Methods::Add(std::string method, InstanceTest isInstance, Invoker invoke) {
    Entries().push_back({std::move(method), std::move(isInstance), std::move(invoke)});
}

bool Methods::Invoke(Component& component, std::string_view method, const std::string& argument) {
    const Entry* entry = FindEntry(component, method);
    if (!entry) return false;
    entry->invoke(component, argument);
    return true;
}

bool Methods::Has(const Component& component, std::string_view method) {
    return FindEntry(component, method) != nullptr;
}

}  // namespace engine::ui
