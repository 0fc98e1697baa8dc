#pragma once
// The one form of an expected failure: a result, or the message that says
// why there is none. Unexpected failures are exceptions.

#include <optional>
#include <string>
#include <utility>

namespace brellix {

// Why something was not done, in words for the user.
struct Refusal {
    std::string message;
    // What is shown no longer describes the file: it should be listed again.
    bool listAgain = false;
};

template <typename T>
class Expected {
public:
    Expected(T value) : value_(std::move(value)) {}
    Expected(Refusal refusal) : refusal_(std::move(refusal)) {}

    explicit operator bool() const { return value_.has_value(); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    // Why a failed result failed.
    const Refusal& Failure() const { return refusal_; }
    const std::string& Message() const { return refusal_.message; }

private:
    std::optional<T> value_;
    Refusal refusal_;
};

}  // namespace brellix
