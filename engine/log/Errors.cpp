#include "engine/log/Errors.h"

#include <typeinfo>

namespace engine {

// NOTE: capture first, before anything else is constructed, and out of line,
// so that the frames above the capture are exactly the constructors that
// DropErrorMachineryFrames removes.
Error::Error(const std::string& message) : std::runtime_error(message), _stack(StackTrace::Capture()) {}

NullReferenceError::NullReferenceError(const std::string& message) : Error(message) {}
IndexOutOfRangeError::IndexOutOfRangeError(const std::string& message) : Error(message) {}
InvalidOperationError::InvalidOperationError(const std::string& message) : Error(message) {}
OutOfMemoryError::OutOfMemoryError(const std::string& message) : Error(message) {}

std::string ErrorTypeName(const std::exception_ptr& error) {
    if (!error) return "unknown";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return StackTrace::Demangle(typeid(e).name());
    } catch (...) {
        const std::type_info* type = std::current_exception().__cxa_exception_type();
        return type ? StackTrace::Demangle(type->name()) : "unknown";
    }
}

const StackTrace* ThrowStack(const std::exception_ptr& error) {
    if (!error) return nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        // The exception object lives as long as `error`, which the caller holds.
        return &e.Stack();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace engine
