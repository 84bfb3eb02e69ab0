// The engine's and the game's own error types. Each takes its call stack at
// the throw, so a report shows where the error arose and not where something
// finally caught it. Thrown only for broken invariants and for the crash
// tests; ordinary failures are log lines.
#pragma once

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/log/StackTrace.h"

namespace engine {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message);
    const StackTrace& Stack() const { return _stack; }

private:
    StackTrace _stack;
};

// A member used through a handle whose target is missing or destroyed.
class NullReferenceError : public Error {
public:
    explicit NullReferenceError(const std::string& message = "Object reference not set to an instance of an object.");
};

// A checked access outside its container (At below).
class IndexOutOfRangeError : public Error {
public:
    explicit IndexOutOfRangeError(const std::string& message = "Index was outside the bounds of the array.");
};

// A call that is not valid in the object's present state.
class InvalidOperationError : public Error {
public:
    explicit InvalidOperationError(const std::string& message);
};

class OutOfMemoryError : public Error {
public:
    explicit OutOfMemoryError(const std::string& message);
};

// The element at `index`, or IndexOutOfRangeError.
template <class Container>
decltype(auto) At(Container& container, std::size_t index) {
    if (index >= std::size(container))
        throw IndexOutOfRangeError("Index " + std::to_string(index) + " was outside the bounds of the array of " +
                                   std::to_string(std::size(container)) + ".");
    return container[index];
}

// The error's type as a reader would name it ("engine::NullReferenceError",
// "std::out_of_range"); "unknown" for something that is not an exception.
std::string ErrorTypeName(const std::exception_ptr& error);
// The stack taken at the throw when the error is one of ours; null otherwise.
const StackTrace* ThrowStack(const std::exception_ptr& error);

}  // namespace engine
