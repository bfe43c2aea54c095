#include <cstddef>
#include <cstdint>
#include <span>

#include "collab/room.h"

// Whatever the collaboration service sends a room: sync steps with their state vectors and updates,
// stateless texts with their snapshots, refusals and closes. The room must take in or drop each
// one and still read its page back.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto read = collab::wire::read(std::span<std::uint8_t const>(data, size));
    if (!read) {
        return 0;
    }
    auto const* addressed = std::get_if<collab::wire::RoomMessage>(&*read);
    if (!addressed) {
        return 0;
    }
    collab::room::Room room("fuzz", 7);
    room.set_role(collab::room::CollaborationRole::Editor);
    (void)room.receive(addressed->message);
    (void)room.receive(addressed->message);
    (void)room.content();
    (void)room.save_state();
    (void)room.held();
    (void)room.join_frame();
    return 0;
}
