#pragma once

#include <QString>

#include <utility>
#include <variant>

// Why an operation failed, as text that reaches a person unchanged: the
// message the user is shown or the line the debug log gets, as the operation
// says.
struct Error
{
    QString message;
};

// The value an operation produced, or why it failed. Failures cross the edges
// between the parts of the program as such values; exceptions stay inside the
// part that throws them.
template<class T, class E = Error> class [[nodiscard]] Result
{
public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    { }
    Result(E error)
        : m_state(std::in_place_index<1>, std::move(error))
    { }

    [[nodiscard]] bool hasValue() const { return m_state.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    // The value; only when hasValue().
    [[nodiscard]] T &value() & { return std::get<0>(m_state); }
    [[nodiscard]] const T &value() const & { return std::get<0>(m_state); }
    [[nodiscard]] T &&value() && { return std::get<0>(std::move(m_state)); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }
    T &operator*() & { return value(); }
    const T &operator*() const & { return value(); }

    // Why it failed; only when !hasValue().
    [[nodiscard]] const E &error() const { return std::get<1>(m_state); }

private:
    std::variant<T, E> m_state;
};
