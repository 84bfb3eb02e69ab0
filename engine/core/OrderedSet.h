// A set that keeps its keys in insertion order, for the save file's lists of
// unlocked and completed ids: hashed lookup, iteration in the order added,
// erasing one keeps the order of the rest. Two sets are equal when they hold
// the same keys in the same order.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <unordered_map>
#include <utility>

namespace engine {

template <class K, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class OrderedSet {
public:
    using key_type = K;
    using value_type = K;
    using size_type = std::size_t;
    using List = std::list<K>;
    // Keys are never changed in place: that would break the index.
    using iterator = typename List::const_iterator;
    using const_iterator = typename List::const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<K> keys) {
        for (const auto& key : keys) insert(key);
    }
    OrderedSet(const OrderedSet& other) : _keys(other._keys) { Reindex(); }
    OrderedSet& operator=(const OrderedSet& other) {
        if (this != &other) {
            _keys = other._keys;
            Reindex();
        }
        return *this;
    }
    OrderedSet(OrderedSet&& other) noexcept = default;
    OrderedSet& operator=(OrderedSet&& other) noexcept = default;

    const_iterator begin() const { return _keys.begin(); }
    const_iterator end() const { return _keys.end(); }
    const_iterator cbegin() const { return _keys.cbegin(); }
    const_iterator cend() const { return _keys.cend(); }

    size_type size() const { return _keys.size(); }
    bool empty() const { return _keys.empty(); }
    void clear() {
        _index.clear();
        _keys.clear();
    }

    const_iterator find(const K& key) const {
        auto hit = _index.find(key);
        return hit == _index.end() ? _keys.end() : hit->second;
    }
    bool contains(const K& key) const { return _index.find(key) != _index.end(); }
    size_type count(const K& key) const { return contains(key) ? 1 : 0; }

    // Adds at the end; a key already there keeps its place.
    std::pair<const_iterator, bool> insert(const K& key) {
        if (auto hit = _index.find(key); hit != _index.end()) return {hit->second, false};
        _keys.push_back(key);
        auto it = std::prev(_keys.cend());
        _index.emplace(*it, it);
        return {it, true};
    }
    template <class... Args>
    std::pair<const_iterator, bool> emplace(Args&&... args) {
        return insert(K(std::forward<Args>(args)...));
    }

    size_type erase(const K& key) {
        auto hit = _index.find(key);
        if (hit == _index.end()) return 0;
        auto it = hit->second;
        _index.erase(hit);
        _keys.erase(it);
        return 1;
    }
    const_iterator erase(const_iterator position) {
        _index.erase(*position);
        return _keys.erase(position);
    }

    friend bool operator==(const OrderedSet& a, const OrderedSet& b) { return a._keys == b._keys; }

private:
    void Reindex() {
        _index.clear();
        _index.reserve(_keys.size());
        for (auto it = _keys.cbegin(); it != _keys.cend(); ++it) _index.emplace(*it, it);
    }

    List _keys;
    std::unordered_map<K, const_iterator, Hash, KeyEqual> _index;
};

}  // namespace engine
