// Multicast events. Handlers are added and removed by token from any thread;
// a raise calls a snapshot of the handlers taken when it begins, so a handler
// may remove itself, add others (not called in this raise) or raise the same
// event again. A handler added twice is called twice.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Add(Handler handler) {
        std::lock_guard lock(_mutex);
        const EventToken token = ++_nextToken;
        auto next = std::make_shared<List>(*_handlers);
        next->push_back({token, std::make_shared<Handler>(std::move(handler))});
        _handlers = std::move(next);
        return token;
    }

    // Removing a token that is not (or no longer) there does nothing.
    void Remove(EventToken token) {
        std::lock_guard lock(_mutex);
        auto next = std::make_shared<List>();
        next->reserve(_handlers->size());
        for (const auto& entry : *_handlers)
            if (entry.token != token) next->push_back(entry);
        _handlers = std::move(next);
    }

    void Clear() {
        std::lock_guard lock(_mutex);
        _handlers = std::make_shared<List>();
    }

    bool Empty() const {
        std::lock_guard lock(_mutex);
        return _handlers->empty();
    }
    std::size_t Count() const {
        std::lock_guard lock(_mutex);
        return _handlers->size();
    }

    // Exceptions from handlers propagate to the caller of Invoke, as a direct
    // call would; the frame loop is what isolates them.
    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot;
        {
            std::lock_guard lock(_mutex);
            snapshot = _handlers;
        }
        for (const auto& entry : *snapshot) (*entry.handler)(args...);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        EventToken token;
        std::shared_ptr<Handler> handler;
    };
    using List = std::vector<Entry>;

    mutable std::mutex _mutex;
    // Copy-on-write: a raise keeps its snapshot alive while others change the list.
    std::shared_ptr<const List> _handlers = std::make_shared<List>();
    EventToken _nextToken = 0;
};

}  // namespace engine
