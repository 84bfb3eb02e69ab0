// A map that keeps its keys in insertion order, as the save file and the
// player state need: iteration yields std::pair<const K, V>& like std::map,
// lookups are hashed, and erasing a key keeps the order of the others.
// Assigning to an existing key keeps its place. Two maps are equal when they
// hold the same pairs in the same order.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace engine {

template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using size_type = std::size_t;
    using List = std::list<value_type>;
    using iterator = typename List::iterator;
    using const_iterator = typename List::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> pairs) {
        for (const auto& pair : pairs) insert(pair);
    }
    // The index points into the list, so a copy rebuilds it for its own list.
    OrderedMap(const OrderedMap& other) : _entries(other._entries) { Reindex(); }
    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) {
            _entries = List(other._entries);  // pairs with const keys copy, not assign
            Reindex();
        }
        return *this;
    }
    // Moving a std::list keeps its nodes, so the moved index stays valid.
    OrderedMap(OrderedMap&& other) noexcept = default;
    OrderedMap& operator=(OrderedMap&& other) noexcept = default;

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    const_iterator cbegin() const { return _entries.cbegin(); }
    const_iterator cend() const { return _entries.cend(); }

    size_type size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() {
        _index.clear();
        _entries.clear();
    }

    iterator find(const K& key) {
        auto hit = _index.find(key);
        return hit == _index.end() ? _entries.end() : hit->second;
    }
    const_iterator find(const K& key) const {
        auto hit = _index.find(key);
        return hit == _index.end() ? _entries.end() : const_iterator(hit->second);
    }
    bool contains(const K& key) const { return _index.find(key) != _index.end(); }
    size_type count(const K& key) const { return contains(key) ? 1 : 0; }

    V& at(const K& key) {
        auto hit = _index.find(key);
        if (hit == _index.end()) throw std::out_of_range("OrderedMap::at: key not found");
        return hit->second->second;
    }
    const V& at(const K& key) const {
        auto hit = _index.find(key);
        if (hit == _index.end()) throw std::out_of_range("OrderedMap::at: key not found");
        return hit->second->second;
    }

    // Adds a default value at the end when the key is new.
    V& operator[](const K& key) { return try_emplace(key).first->second; }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
        if (auto hit = _index.find(key); hit != _index.end()) return {hit->second, false};
        _entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        auto it = std::prev(_entries.end());
        _index.emplace(it->first, it);
        return {it, true};
    }
    template <class... Args>
    std::pair<iterator, bool> emplace(const K& key, Args&&... args) {
        return try_emplace(key, std::forward<Args>(args)...);
    }
    std::pair<iterator, bool> insert(const value_type& pair) { return try_emplace(pair.first, pair.second); }
    template <class M>
    std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
        auto [it, added] = try_emplace(key, std::forward<M>(value));
        if (!added) it->second = std::forward<M>(value);
        return {it, added};
    }

    size_type erase(const K& key) {
        auto hit = _index.find(key);
        if (hit == _index.end()) return 0;
        auto it = hit->second;
        _index.erase(hit);
        _entries.erase(it);
        return 1;
    }
    iterator erase(const_iterator position) {
        _index.erase(position->first);
        return _entries.erase(position);
    }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a._entries == b._entries; }

private:
    void Reindex() {
        _index.clear();
        _index.reserve(_entries.size());
        for (auto it = _entries.begin(); it != _entries.end(); ++it) _index.emplace(it->first, it);
    }

    List _entries;
    std::unordered_map<K, iterator, Hash, KeyEqual> _index;
};

}  // namespace engine
