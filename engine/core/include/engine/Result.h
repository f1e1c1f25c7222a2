// Result: how the engine reports run-time failures. A `Status` is success or an error text; a
// `Result<T>` is a value or an error text. Asserts are kept for programmer errors only.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class [[nodiscard]] Status {
  public:
    Status() = default;
    static Status Ok() { return {}; }
    static Status Error(std::string text) { return Status(std::move(text)); }

    [[nodiscard]] bool ok() const noexcept { return !error_.has_value(); }
    explicit operator bool() const noexcept { return ok(); }
    /// The error text; empty on success.
    [[nodiscard]] const std::string& error() const noexcept {
        static const std::string kNone;
        return error_ ? *error_ : kNone;
    }

  private:
    explicit Status(std::string text) : error_(std::move(text)) {}
    std::optional<std::string> error_;
};

template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
    Result(Status status) : status_(std::move(status)) { assert(!status_.ok()); }  // NOLINT
    static Result Error(std::string text) { return Result(Status::Error(std::move(text))); }

    [[nodiscard]] bool ok() const noexcept { return value_.has_value(); }
    explicit operator bool() const noexcept { return ok(); }
    [[nodiscard]] const std::string& error() const noexcept { return status_.error(); }
    [[nodiscard]] const Status& status() const noexcept { return status_; }

    T& value() & {
        assert(ok());
        return *value_;
    }
    const T& value() const& {
        assert(ok());
        return *value_;
    }
    T&& value() && {
        assert(ok());
        return std::move(*value_);
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

  private:
    std::optional<T> value_;
    Status status_;
};

}  // namespace engine
