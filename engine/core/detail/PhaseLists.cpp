/*
 * Keeps an ordered list of components for each frame phase, plus one of components waiting for
 * Start, and runs their hooks from those lists. Join puts a component on the start list until it
 * has started and on the phase lists afterwards; Leave and NoWork take it off by index. Each
 * component stores its own position in each list, so an entry and its slot must change together.
 * RunStarts and Run mark their list as walked, visit the entries present at the beginning, and
 * close the holes once the last walk has ended.
 */
#include "engine/core/detail/PhaseLists.h"

#include <exception>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentAccess.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// One ordered list with holes: a leaving entry becomes null and keeps the
// others' places, so a walk in progress is never disturbed; holes are closed
// when no walk runs.
struct List {
    // An entry's index here equals the slot its component stores for this list.
    std::vector<Component*> items;
    // Must equal the number of nulls in items, since Size subtracts it and compaction is skipped
    // at zero.
    std::size_t holes = 0;
    // A count and not a flag, so a walk nested in another of the same list cannot compact it under
    // the outer one.
    int walking = 0;
};

struct Lists {
    List phases[kPhaseCount];
    List starts;
    // Phases to skip by dynamic type, one bit per phase. Reset leaves it alone, so what was
    // learned outlasts a scene.
    std::unordered_map<std::type_index, std::uint8_t> noWork;
};

// Leaked on purpose: components freed during static destruction still leave.
Lists& L() {
    static auto* lists = new Lists();
    return *lists;
}

// FixedUpdate gives 1, Update 2 and LateUpdate 4, the same bits that Join tests with 1u << p.
constexpr std::uint8_t Bit(Phase p) { return static_cast<std::uint8_t>(1u << static_cast<int>(p)); }

const char* HookName(Phase p) {
    switch (p) {
        case Phase::FixedUpdate:
            return "FixedUpdate";
        case Phase::Update:
            return "Update";
        case Phase::LateUpdate:
            return "LateUpdate";
    }
    return "?";
}

int& PhaseSlot(Component& c, Phase p) { return Component::Access::SlotsOf(c).phase[static_cast<int>(p)]; }

// Moves live entries down in their order and rewrites their slots: [A, null, B] becomes [A, B] and
// B's slot goes from 2 to 1. The write index cannot pass the read position, so this works in
// place.
void CompactPhase(Phase p) {
    List& list = L().phases[static_cast<int>(p)];
    if (list.holes == 0 || list.walking > 0) return;
    std::size_t out = 0;
    for (Component* c : list.items) {
        if (!c) continue;
        PhaseSlot(*c, p) = static_cast<int>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = 0;
}

void CompactStarts() {
    List& list = L().starts;
    if (list.holes == 0 || list.walking > 0) return;
    std::size_t out = 0;
    for (Component* c : list.items) {
        if (!c) continue;
        Component::Access::SlotsOf(*c).start = static_cast<int>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = 0;
}

void Remove(List& list, int& slot) {
    // A negative slot means not on this list, which lets Leave try every list without asking where
    // the component is.
    if (slot < 0) return;
    list.items[static_cast<std::size_t>(slot)] = nullptr;
    ++list.holes;
    slot = -1;
}

void Append(List& list, int& slot, Component* c) {
    // A second join is ignored; a duplicate entry would run the hook twice in one walk.
    if (slot >= 0) return;
    slot = static_cast<int>(list.items.size());
    list.items.push_back(c);
}

}  // namespace

void PhaseLists::Join(Component& c) {
    if (!c.IsAlive() || !Component::Access::EnableDelivered(c)) return;
    auto& slots = Component::Access::SlotsOf(c);
    if (!Component::Access::Started(c)) {
        Append(L().starts, slots.start, &c);
        return;
    }
    for (int p = 0; p < kPhaseCount; ++p) {
        // The component's own mask decides here, so joining needs no lookup by type.
        if (slots.noWork & (1u << p)) continue;
        Append(L().phases[p], slots.phase[p], &c);
    }
}

void PhaseLists::Leave(Component& c) {
    auto& slots = Component::Access::SlotsOf(c);
    Remove(L().starts, slots.start);
    for (int p = 0; p < kPhaseCount; ++p) Remove(L().phases[p], slots.phase[p]);
}

void PhaseLists::NoWork(Component& c, Phase phase) {
    auto& slots = Component::Access::SlotsOf(c);
    slots.noWork |= Bit(phase);
    L().noWork[std::type_index(typeid(c))] |= Bit(phase);
    // This can happen inside Run, while the base hook is executing; the entry becomes a hole and
    // the walk goes on.
    Remove(L().phases[static_cast<int>(phase)], slots.phase[static_cast<int>(phase)]);
}

std::uint8_t PhaseLists::KnownNoWork(const Component& c) {
    auto& known = L().noWork;
    auto it = known.find(std::type_index(typeid(c)));
    return it == known.end() ? 0 : it->second;
}

void PhaseLists::RunStarts() {
    List& list = L().starts;
    if (list.items.empty()) return;
    const long long frame = Lifecycle::CurrentFrame();
    ++list.walking;
    // The count is fixed before any Start runs, and entries are read by index because a join may
    // reallocate the vector.
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list.items[i];
        // Made during this frame: Start waits for the next one.
        if (!c || Component::Access::CreatedFrame(*c) >= frame) continue;
        // The slot is given up before Start runs, so a Leave from inside Start finds nothing to
        // remove here.
        Remove(list, Component::Access::SlotsOf(*c).start);
        // Start may disable or destroy it; Join checks what is left.
        if (Component::Access::StartIfDue(*c)) Join(*c);
    }
    --list.walking;
    CompactStarts();
}

void PhaseLists::Run(Phase phase) {
    List& list = L().phases[static_cast<int>(phase)];
    ++list.walking;
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        // Caught for each component, so one failing hook neither stops the others nor leaves the
        // walk count raised.
        try {
            switch (phase) {
                case Phase::FixedUpdate:
                    c->FixedUpdate();
                    break;
                case Phase::Update:
                    c->Update();
                    break;
                case Phase::LateUpdate:
                    c->LateUpdate();
                    break;
            }
        } catch (...) {
            Log::CaughtException(Log::Format("Exception in {0}.{1}: {2}", c->ToString(), HookName(phase),
                                             DescribeException(std::current_exception())),
                                 std::current_exception());
        }
    }
    --list.walking;
    CompactPhase(phase);
}

std::size_t PhaseLists::Size(Phase phase) {
    const List& list = L().phases[static_cast<int>(phase)];
    return list.items.size() - list.holes;
}

void PhaseLists::Reset() {
    auto& lists = L();
    // The lists keep their storage for the next scene: freeing a big one
    // would make the allocator merge every small block the teardown just
    // freed, at once.
    const auto empty = [](List& list) {
        list.items.clear();
        list.holes = 0;
        list.walking = 0;
    };
    // Normally empty by now: everything left with the scenes.
    for (int p = 0; p < kPhaseCount; ++p) {
        // Without the -1, Append would take a surviving component for one already listed and
        // ignore its next join.
        for (Component* c : lists.phases[p].items)
            if (c) Component::Access::SlotsOf(*c).phase[p] = -1;
        empty(lists.phases[p]);
    }
    for (Component* c : lists.starts.items)
        if (c) Component::Access::SlotsOf(*c).start = -1;
    empty(lists.starts);
}

}  // namespace engine
