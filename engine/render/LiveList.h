// The enabled instances of one component kind, in the order they were
// enabled. Components join in OnEnable and leave in OnDisable, so a walk of
// the list never meets a destroyed component; walks take a copy.
#pragma once

#include <algorithm>
#include <vector>

namespace engine::render {

template <class T>
class LiveList {
public:
    static void Add(T* item) {
        auto& items = Items();
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    static void Remove(T* item) { std::erase(Items(), item); }
    static std::vector<T*> Snapshot() { return Items(); }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine::render
