#pragma once

#include <cstdint>
#include <deque>
#include <expected>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "computer/driver/arguments.h"
#include "computer/driver/outcome.h"

// Sessions and their snapshots: what get_window_state read, kept so that a later call can name
// an element by its token "{snapshot}:{n}".
namespace computer::driver {

// One element of a snapshot, where the accessibility bus finds it again, with the library's own
// handle of it (shared, released with the last snapshot that holds it).
struct Element {
    std::string bus_name;
    std::string path;
    std::shared_ptr<void> handle;
};

struct Snapshot {
    // Twelve hexadecimal digits.
    std::string id;
    std::int32_t pid = 0;
    std::uint32_t window = 0;
    std::vector<Element> elements;
};

inline constexpr std::size_t kept_snapshots = 64;

class Session {
public:
    // Keeps the snapshot, forgetting the oldest beyond 64; the snapshot's id is made here.
    Snapshot const& keep(std::int32_t pid, std::uint32_t window, std::vector<Element> elements);
    // The element a token names, with its snapshot.
    struct Found {
        Snapshot const* snapshot;
        Element const* element;
    };
    [[nodiscard]] std::expected<Found, Failure> element(std::string_view token) const;
    // The snapshot a token names, for the app and window it was read from.
    [[nodiscard]] std::expected<Snapshot const*, Failure> snapshot_of(std::string_view token) const;

    bool agent_cursor = false;

private:
    std::deque<Snapshot> snapshots_;
};

class Sessions {
public:
    // "start_session": a session is made, or renewed with what it kept.
    Session& start(std::string const& name) { return sessions_[name]; }
    // The session a call names (the unnamed one when it names none); made when missing, so that
    // a call before start_session still works.
    Session& of(Arguments const& arguments);

private:
    std::map<std::string, Session, std::less<>> sessions_;
};

// A token's parts: twelve hexadecimal digits, a colon and the element's number.
struct Token {
    std::string snapshot;
    std::size_t n = 0;
};
[[nodiscard]] std::expected<Token, Failure> read_token(std::string_view token);

std::string token_of(std::string_view snapshot, std::size_t n);

}  // namespace computer::driver
