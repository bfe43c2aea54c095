// Sessions and their snapshots' element tokens.

#include "computer/driver/sessions.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>

#include "util/whole_number.h"

namespace computer::driver {

namespace {

// The mask keeps 48 bits, which is twelve hexadecimal digits, and the format pads with zeros: 42
// becomes "00000000002a". `read_token` relies on that fixed length and on lower case.
std::string fresh_snapshot_id()
{
    // Ids only need to differ within a session's 64, but a random one also never meets a token
    // of an earlier run of the driver.
    static std::mt19937_64 generator{std::random_device{}()};
    return fmt::format("{:012x}", generator() & 0xffff'ffff'ffffULL);
}

Failure unreadable_token()
{
    return {Code::invalid_arguments, "An element token reads {snapshot}:{n}, as get_window_state lists it."};
}

}  // namespace

std::expected<Token, Failure> read_token(std::string_view token)
{
    auto const colon = token.find(':');
    // The first colon must follow exactly twelve characters and have something after it.
    // "00000000002a:3" reads as snapshot "00000000002a" and element 3.
    if (colon != 12 || colon + 1 >= token.size()) {
        return std::unexpected(unreadable_token());
    }
    auto const snapshot = token.substr(0, colon);
    if (!std::ranges::all_of(snapshot, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); })) {
        return std::unexpected(unreadable_token());
    }
    auto const digits = token.substr(colon + 1);
    auto const n = util::whole_number<std::size_t>(digits);
    if (!n) {
        return std::unexpected(unreadable_token());
    }
    return Token{std::string(snapshot), *n};
}

std::string token_of(std::string_view snapshot, std::size_t n)
{
    return fmt::format("{}:{}", snapshot, n);
}

// The new snapshot goes in at the back before the oldest leaves the front, so a 65th pushes out
// the first. Adding and removing at a deque's ends leaves the other entries in place, so the
// returned reference holds until this snapshot is itself dropped.
Snapshot const& Session::keep(std::int32_t pid, std::uint32_t window, std::vector<Element> elements)
{
    std::string id;
    do {
        id = fresh_snapshot_id();
    } while (std::ranges::any_of(snapshots_, [&](Snapshot const& s) { return s.id == id; }));
    snapshots_.push_back({std::move(id), pid, window, std::move(elements)});
    if (snapshots_.size() > kept_snapshots) {
        snapshots_.pop_front();
    }
    return snapshots_.back();
}

// The pointer leads into the session's own deque and is good only until `keep` drops that
// snapshot.
std::expected<Snapshot const*, Failure> Session::snapshot_of(std::string_view token) const
{
    auto const read = read_token(token);
    if (!read) {
        return std::unexpected(read.error());
    }
    auto const found = std::ranges::find(snapshots_, read->snapshot, &Snapshot::id);
    if (found == snapshots_.end()) {
        return std::unexpected(Failure{Code::stale_snapshot, "That snapshot is no longer kept; read the window again with get_window_state."});
    }
    return &*found;
}

std::expected<Session::Found, Failure> Session::element(std::string_view token) const
{
    auto const snapshot = snapshot_of(token);
    if (!snapshot) {
        return std::unexpected(snapshot.error());
    }
    // Reading again can't fail, as `snapshot_of` has already read the same token. Numbers start at
    // 0: with three elements, 2 is the last and 3 is refused.
    auto const n = read_token(token)->n;
    if (n >= (*snapshot)->elements.size()) {
        return std::unexpected(Failure{Code::element_not_found, "The snapshot has no element of that token."});
    }
    return Found{*snapshot, &(*snapshot)->elements[n]};
}

Session& Sessions::of(Arguments const& arguments)
{
    // Entries are never removed, and a map keeps its entries in place as it grows, so the
    // reference lasts as long as this object.
    return sessions_[arguments.text("session").value_or(std::string())];
}

}  // namespace computer::driver
