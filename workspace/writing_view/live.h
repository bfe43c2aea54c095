#pragma once

#include <cstdint>
#include <optional>

#include "api/ids.h"
#include "collab/room.h"
#include "collab/session/session.h"
#include "document/document.h"
#include "runtime/instant.h"
#include "vorn/app/app.h"

// A page that several writers edit together: the open page's part in its collaboration room.
namespace workspace::writing_view::live {

// What an editing state holds of its page's room, from the moment it joins until it leaves live.
struct Live {
    Live(collab::room::Room joined, collab::session::RoomLink joined_link, document::Document opened_base,
         api::pages::Revision revision)
        : room(std::move(joined)), link(std::move(joined_link)), base(std::move(opened_base)), base_revision(revision)
    {
    }

    collab::room::Room room;
    collab::session::RoomLink link;
    // The document the writer's version rests on: the opened one, then the one last sent to fill
    // the room. The common ancestor when the room's content arrives.
    document::Document base;
    api::pages::Revision base_revision;
    // The room's document as far as this editor knows: none until its content arrived, then the
    // document last read from or written to it.
    std::optional<document::Document> current;
    // The room's document's change count when `current` was last taken: a change that leaves it as
    // it was (the echo of the writer's own update) needs no reading of the whole page.
    std::optional<std::uint64_t> known;
    // Times the page was sent to fill an empty room.
    unsigned attempts = 0;
    bool online = false;
    // Refusals in a row; they set the wait before joining again.
    unsigned refusals = 0;
    // A pending rejoin or conversion retry; a new one replaces (and cancels) it.
    std::optional<vorn::Task<void>> retry;
    // Follows the room's events; ends with the live state.
    std::optional<vorn::Task<void>> events;

    // The writer's changes may go into the room: it is open and the writer is not a viewer there.
    bool writable() const;
};

// Each refusal in a row waits longer before the room is joined again: 0.5 s, 2 s, 5 s, then 10 s.
runtime::Duration rejoin_wait(unsigned refusals);

// A page still joining is kept on this computer for this long after it opened, in the hope that
// its room opens; after that it saves whole.
inline constexpr runtime::Duration joining_time = std::chrono::seconds(5);

}  // namespace workspace::writing_view::live
