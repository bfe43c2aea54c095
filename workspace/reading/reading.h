#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

// What the workspace knows of a value it reads from the service: nothing yet, the value, or that
// the last read failed. A failed read keeps no value, so a view never shows stale data as current.
namespace workspace::reading {

template <typename T>
class Reading {
public:
    struct NotRead {
        friend bool operator==(NotRead const&, NotRead const&) = default;
    };
    struct Read {
        T value;
        friend bool operator==(Read const&, Read const&) = default;
    };
    struct Failed {
        friend bool operator==(Failed const&, Failed const&) = default;
    };

    Reading() = default;
    static Reading not_read() { return Reading(NotRead{}); }
    static Reading read(T value) { return Reading(Read{std::move(value)}); }
    static Reading failed() { return Reading(Failed{}); }

    bool is_not_read() const { return std::holds_alternative<NotRead>(state_); }
    bool is_read() const { return std::holds_alternative<Read>(state_); }
    bool is_failed() const { return std::holds_alternative<Failed>(state_); }
    // The value while read, else null.
    T const* value() const
    {
        auto const* read = std::get_if<Read>(&state_);
        return read ? &read->value : nullptr;
    }
    T* value()
    {
        auto* read = std::get_if<Read>(&state_);
        return read ? &read->value : nullptr;
    }
    std::variant<NotRead, Read, Failed> const& state() const { return state_; }

    friend bool operator==(Reading const&, Reading const&) = default;

private:
    explicit Reading(std::variant<NotRead, Read, Failed> state) : state_(std::move(state)) {}
    std::variant<NotRead, Read, Failed> state_;
};

inline constexpr std::string_view target = "workspace::reading";

// "the {subject} could not be read: {error}": every failed read says the same, so the log reads
// alike whatever was read.
std::string unread(std::string_view subject, std::string_view error);
// Logs `unread` as a warning under `target`.
void warn_unread(std::string_view subject, std::string_view error);

}  // namespace workspace::reading
