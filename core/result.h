// Errors as values: every fallible step returns a Result<T> (or a Status)
// whose error carries a sentence a user understands, naming the file and the
// reason. Callers either handle the error or pass it on with TRY.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace zentrope {

/// A failure: the description shown to the user and, where the failure has a
/// well-known number (for example 70 "permission denied" or 76 "path not
/// found" of the folder scan), that number; 0 otherwise.
struct Error {
    std::string description;
    int number = 0;

    static Error invalidArgument(std::string description) { return {std::move(description), 5}; }
    static Error permissionDenied(std::string description) { return {std::move(description), 70}; }
    static Error pathNotFound(std::string description) { return {std::move(description), 76}; }
};

/// Well-known error numbers.
enum ErrorNumber : int {
    InvalidArgument = 5,
    PermissionDenied = 70,
    PathNotFound = 76,
};

template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) { }
    Result(Error error) : m_state(std::move(error)) { }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    const Error& error() const { return std::get<1>(m_state); }

    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }

private:
    std::variant<T, Error> m_state;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) { }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return m_error; }

private:
    Error m_error;
    bool m_failed = false;
};

using Status = Result<void>;

inline Error failure(std::string description, int number = 0)
{
    return Error{std::move(description), number};
}

} // namespace zentrope

/// Evaluates a Result expression; on failure returns its error from the
/// enclosing function, otherwise yields the value (for Result<T>).
#define TRY(expression)                                                                                                                    \
    ({                                                                                                                                     \
        auto _try_result = (expression);                                                                                                   \
        if (!_try_result.ok())                                                                                                             \
            return _try_result.error();                                                                                                    \
        std::move(_try_result).value();                                                                                                    \
    })

/// Like TRY for a Status: returns its error on failure.
#define TRY_STATUS(expression)                                                                                                             \
    do {                                                                                                                                   \
        auto _try_status = (expression);                                                                                                   \
        if (!_try_status.ok())                                                                                                             \
            return _try_status.error();                                                                                                    \
    } while (0)
