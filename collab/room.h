#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/small_replies.h"
#include "collab/page/shared_page.h"
#include "collab/wire.h"
#include "document/document.h"

// The client side of one live page's room: it owns the page's shared document, answers the room's
// sync messages, takes in the peers' changes, turns the writer's changes into updates, keeps the
// page's epoch and last save point, and says after every operation what its owner must do next.
// It does no input or output of its own.
namespace collab::room {

using Bytes = std::vector<std::uint8_t>;
using api::collaboration_grants::CollaborationRole;

enum class RoomState { Joining, Expecting, Open };

// What the room holds of its page, sent with its authentication.
class Held {
public:
    enum class Kind { Empty, Known, Unknown };

    static Held empty() { return Held(Kind::Empty, 0); }
    static Held known(std::uint64_t epoch) { return Held(Kind::Known, epoch); }
    static Held unknown() { return Held(Kind::Unknown, 0); }

    Kind kind() const { return kind_; }
    std::uint64_t epoch() const { return epoch_; }
    // What the live connection sends as the room's authentication token.
    std::string credential(std::string_view token) const;

    bool operator==(Held const&) const = default;

private:
    Held(Kind kind, std::uint64_t epoch) : kind_(kind), epoch_(epoch) {}
    Kind kind_;
    std::uint64_t epoch_;
};

namespace reaction {
struct Send {
    Bytes frame;
    bool operator==(Send const&) const = default;
};
struct Convert {
    bool operator==(Convert const&) const = default;
};
struct Opened {
    bool operator==(Opened const&) const = default;
};
struct Changed {
    bool operator==(Changed const&) const = default;
};
struct SaveStatus {
    bool operator==(SaveStatus const&) const = default;
};
struct Authenticate {
    bool operator==(Authenticate const&) const = default;
};
struct Refused {
    bool renew;
    bool operator==(Refused const&) const = default;
};
struct EpochEnded {
    bool operator==(EpochEnded const&) const = default;
};
struct Unavailable {
    bool operator==(Unavailable const&) const = default;
};
// The service changed what it lets this writer do in the room. While `on`, the room takes no local
// changes, as a viewer's does: the owner applies the viewer rule and keeps what the writer typed as
// a local draft, since the room will not hold it.
struct ReadOnly {
    bool on;
    bool operator==(ReadOnly const&) const = default;
};
}  // namespace reaction

// What the room's owner must do, in list order.
using Reaction = std::variant<reaction::Send, reaction::Convert, reaction::Opened, reaction::Changed, reaction::SaveStatus,
                              reaction::Authenticate, reaction::Refused, reaction::EpochEnded, reaction::Unavailable,
                              reaction::ReadOnly>;
using Reactions = std::vector<Reaction>;

enum class SaveState { Saved, Unsaved, TooLarge };

class Room {
public:
    explicit Room(std::string_view page_id);
    // The same with fixed client ids, for tests: the room's document takes `client_id` and the
    // writer's changes are made under `client_id` + 1.
    Room(std::string_view page_id, std::uint64_t client_id);

    std::string const& name() const { return name_; }
    RoomState state() const { return state_; }
    std::optional<std::uint64_t> epoch() const { return epoch_; }
    // The writer's role here: the grant's, but a viewer's while the service authenticated the room
    // with a read-only scope, whatever the grant said.
    std::optional<CollaborationRole> role() const;
    void set_role(CollaborationRole role) { role_ = role; }
    bool read_only() const { return read_only_; }
    page::SharedPage const& page() const { return page_; }

    // Sync step 1 with the shared document's state vector.
    Bytes join_frame() const;
    Held held() const;

    Reactions receive(wire::Message const& message);
    // Decodes and applies one update.
    Reactions take(std::span<std::uint8_t const> update);
    // Moves the room to Open once its content has arrived.
    Reactions opened();

    // Publishes the writer's change from `old_document` (what the shared content held when the
    // caller last read or wrote it) to `new_document`; the update frame to send, or none.
    std::optional<Bytes> write(document::Document const& old_document, document::Document const& new_document);
    // The shared content read back into a document.
    [[nodiscard]] std::expected<document::Document, page::PageError> content();
    SaveState save_state() const;
    // Whether the room holds changes of the writer's that the service will not take: it lets this
    // writer only read, and the writer's changes since the last save point that covered everything
    // are not known to have reached it. They stay in the room's document, so that they go up with
    // the next sync that has the full scope; meanwhile they are the writer's alone.
    bool holds_refused_changes() const;
    // The update that the room's document made by itself (formats left without effect by others'
    // changes, deleted as every peer does) and that has not gone out yet: the frame to send, once,
    // while the writer may send. `receive` and `write` send it with their own frames; the caller
    // asks for it after `content`, which can tidy too.
    std::optional<Bytes> take_tidied();
    // The "convert" stateless frame that fills an empty room with `document`.
    Bytes convert(document::Document const& document, std::uint64_t source_revision) const;

private:
    Reactions receive_stateless(std::string const& text);
    bool epoch_check(std::uint64_t epoch);
    // Whether the writer made changes that a holder of `peer` lacks.
    bool holds_unsent_changes(yjs::StateVector const& peer) const;
    bool can_write() const;
    void keep_tidied(Bytes update);
    void saved_point(yjs::Snapshot snapshot);
    Bytes edit(page::SharedPage& target, document::Fragment const& old_nodes, document::Fragment const& new_nodes);
    void catch_up_seen();
    // Makes the writer's view of the page anew from the room's document, after the two could not
    // be kept in step.
    void read_seen_again();

    std::optional<std::uint64_t> epoch_;
    std::string name_;
    page::SharedPage page_;
    std::optional<yjs::Snapshot> saved_;
    bool too_large_ = false;
    bool written_ = false;
    RoomState state_ = RoomState::Joining;
    std::optional<CollaborationRole> role_;
    // The service's scope from the room's last authentication: it refuses every change sent while
    // this holds, so none is sent.
    bool read_only_ = false;
    // The writer changed the room's document since the last save point that covered all of it.
    bool unsaved_writes_ = false;
    // Tidy updates not sent yet, merged into one (empty when none).
    Bytes tidied_;
    // The shared content as the writer last saw it (through `content` or `write`), under a client
    // id of its own; the writer's changes are made here and merged into `page_`. Changes from the room that the writer has not read yet are missing from it, so a
    // change the writer made meanwhile is taken against what the writer saw and then merged by the
    // CRDT, instead of overwriting the others' text.
    page::SharedPage seen_;
    bool unseen_changes_ = false;
};

// Reads a save point sent by the service: Base64 of a version 1 snapshot.
std::optional<yjs::Snapshot> decode_snapshot(std::string_view text);

}  // namespace collab::room
