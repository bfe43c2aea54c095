#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <string_view>

// The callback tickets already handled, so that one link delivered twice (as a launch argument and
// by the desktop, or by two handed-over launches) reaches the main window once. Only digests are
// held: a ticket signs the writer in and must not linger in memory.
namespace orlith {

class TicketRing {
public:
    static constexpr std::size_t capacity = 32;

    // True the first time a ticket is offered among the last `capacity` different ones; the
    // oldest digest makes room for a new one.
    bool first_time(std::string_view ticket);

private:
    using Digest = std::array<unsigned char, 32>;
    std::deque<Digest> digests_;
};

}  // namespace orlith
