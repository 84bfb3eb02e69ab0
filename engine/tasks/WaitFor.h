// One way to wait for any asynchronous operation (an asset load, a scene load,
// a web request, an awaitable task): anything with `bool IsDone() const`.
// Both kinds of coroutine accept it: frame-driven tasks (Coroutine.h) test it
// once per frame; awaitable tasks (Task.h) poll it once per frame too and
// resume on the main thread. Each coroutine type supplies its own awaiter for
// this tag, so `co_await engine::WaitFor(op)` reads the same everywhere.
#pragma once

namespace engine {

template <class Operation>
struct WaitForOperation {
    const Operation* operation;
    bool IsDone() const { return operation->IsDone(); }
};

template <class Operation>
WaitForOperation<Operation> WaitFor(const Operation& operation) {
    return {&operation};
}

}  // namespace engine
