#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/small_replies.h"
#include "testing/service/library.h"
#include "testing/service/service.h"

// The collaboration service's rooms: one shared document per page, served over the collaboration
// socket at `path`. It answers authentications, sync steps 1 and 2 and updates (forwarded to every
// socket of the page, the sender's included), the "convert" message, and, when a test says so, "live", "saved" with a
// snapshot, "epoch" and the close reasons; it can go silent, drop its sockets or send bytes that
// are no message. It speaks the wire format as written down for the service, with the shared
// document library only for the documents themselves.
//
// It also grants the rooms, and ties them to the library's pages: a project with a live page gets
// grants (one that the library does not know too, for tests without a library); any other project
// is answered 404, so its pages save whole. A page that "convert" fills becomes live, and a live
// page's room is saved into the page's content after every change, with "saved" sent to its
// rooms.
namespace standin {

class CollabRooms;

class CollabRoomArea : public Area {
public:
    static constexpr char const* path = "/collab";

    explicit CollabRoomArea(std::shared_ptr<Library> library);
    void install(Service& service) override;

    // Makes every page of `library` that has content live, as the service makes a page live:
    // saving it whole is refused from now on, its project's grants are given, and its room holds
    // the page's document once a writer joins it. The caller holds the service's lock.
    void open_live_pages(Library& library);

    // A room's document and epoch, as the stand-in program keeps them between its runs: the
    // writers' clients hold the room's history, so a room made again from the page's text would
    // hand them a second copy of it.
    struct KeptRoom {
        std::string key;
        std::vector<std::uint8_t> state;  // the whole document as one update
        std::optional<std::uint64_t> epoch;
    };
    std::vector<KeptRoom> kept_rooms() const;
    // Puts back a kept room, before any socket joins it.
    void restore(KeptRoom const& room);
    // Moves with every change of a room's document or epoch.
    std::uint64_t room_changes() const;

    // The role the next grants give.
    void set_grant_role(api::collaboration_grants::CollaborationRole role);
    // How many grants were given.
    int grants() const;

    // A page's document key is the room name before its U+0000: "page:" + page id.
    static std::string page_key(std::string_view page_id) { return "page:" + std::string(page_id); }

    // Fills a page's document with an update, in an epoch.
    void put(std::string const& key, std::vector<std::uint8_t> const& update, std::uint64_t epoch);
    // The page's whole document as one update (empty when the page has none).
    std::vector<std::uint8_t> state(std::string const& key) const;
    std::optional<std::uint64_t> epoch(std::string const& key) const;

    // Every authentication token received, in order.
    std::vector<std::string> credentials() const;
    // Authentications are refused with this reason from now on (none: accepted again).
    void deny(std::optional<std::string> reason);
    // Authentications from now on are answered with the read-only scope, and the changes their
    // rooms send are refused (counted, not applied), as the service does for a writer who may
    // only read.
    void set_read_only(bool read_only);
    // How many changes were refused so.
    int refused_changes() const;
    // Sends nothing at all while set (no replies, no forwarding), but for what the test sends
    // itself through `ping` and `send_raw`.
    void set_silent(bool silent);
    // How many sockets are open now.
    std::size_t sockets() const;

    // To every socket that joined the page: "saved" with the document's snapshot, "epoch",
    // "too-large", a close with `reason`.
    void saved(std::string const& key);
    void new_epoch(std::string const& key, std::uint64_t epoch, bool with_snapshot);
    void close_room(std::string const& key, std::string const& reason);
    // To every socket, also while silent: the application ping, or bytes of the test's choosing.
    void ping();
    void send_raw(std::vector<std::uint8_t> bytes);
    // Cuts every socket without a closing handshake.
    void drop_all();

private:
    std::shared_ptr<CollabRooms> rooms_;
};

}  // namespace standin
