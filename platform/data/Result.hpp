#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Platform::Data {

// The outcome of reading or writing outside data: a value, or a message that says what was wrong.
// Loaders return it instead of throwing so that a bad file never unwinds through the frame loop.
template <typename T>
class Result {
public:
    static Result Ok(T value) {
        Result result;
        result._value.emplace(std::move(value));
        return result;
    }
    static Result Fail(std::string message) {
        Result result;
        result._error = std::move(message);
        return result;
    }

    bool IsOk() const { return _value.has_value(); }
    explicit operator bool() const { return IsOk(); }

    T& Value() & { return *_value; }
    const T& Value() const& { return *_value; }
    T&& Value() && { return std::move(*_value); }
    const std::string& Error() const { return _error; }

private:
    Result() = default;

    std::optional<T> _value;
    std::string _error;
};

// A result with no value: success, or the message of the failure.
class Status {
public:
    static Status Ok() { return Status(); }
    static Status Fail(std::string message) {
        Status status;
        status._failed = true;
        status._error = std::move(message);
        return status;
    }

    bool IsOk() const { return !_failed; }
    explicit operator bool() const { return IsOk(); }
    const std::string& Error() const { return _error; }

private:
    bool _failed = false;
    std::string _error;
};

}  // namespace Platform::Data
