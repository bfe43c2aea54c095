// The client side of a live page's room: sync messages, peers' changes, the writer's updates and
// saves.

#include "collab/room.h"

#include <array>
#include <random>

#include <fmt/format.h>

#include "collab/stateless.h"
#include "collab/yjs/update.h"
#include "document/json_read.h"
#include "util/base64.h"
#include "util/log.h"

namespace collab::room {
namespace {

// Runs the writer's end of a live page on two copies of the shared document: page_, which takes in
// what the room sends, and seen_, which stays at what the writer last read. receive() turns a
// message into reactions for the caller to carry out and merges updates into page_ alone.
// content() brings seen_ level and then reads the page; write() edits seen_, merges the result
// into page_ and returns the frame to send. Nothing can be written until the state is Open, which
// needs content in the fragment as well as word from the room.
constexpr std::string_view target = "collab::room";

// An update with no structs and no deletions.
constexpr std::array<std::uint8_t, 2> nothing_new{0, 0};

// "page:" + page id + U+0000 + the 32 hex digits of a random version 4 UUID: two rooms of one page
// never share a name.
std::string room_name(std::string_view page_id)
{
    std::random_device random;
    std::array<std::uint8_t, 16> uuid{};
    for (auto& byte : uuid) {
        byte = static_cast<std::uint8_t>(random());
    }
    // These two lines set the version and variant bits and leave the others random: 0xAB in byte 6
    // becomes 0x4B, and 0xFF in byte 8 becomes 0xBF.
    uuid[6] = static_cast<std::uint8_t>((uuid[6] & 0x0F) | 0x40);
    uuid[8] = static_cast<std::uint8_t>((uuid[8] & 0x3F) | 0x80);
    std::string name = fmt::format("page:{}", page_id);
    // The zero byte is part of the name, so the name must be passed on with its length. Read as a
    // C string it would end after the page id and lose the part that tells two rooms apart.
    name.push_back('\0');
    for (auto byte : uuid) {
        name += fmt::format("{:02x}", byte);
    }
    return name;
}

// The range is half open: `to` itself is left out, and equal bounds give an empty list.
std::vector<page::Any> nodes_json(document::Fragment const& nodes, std::size_t from, std::size_t to)
{
    std::vector<page::Any> result;
    for (std::size_t i = from; i < to; ++i) {
        result.push_back(page::node_json(nodes[i]));
    }
    return result;
}

// Identity is tried first because it is cheap; nodes that an edit left alone are shared between
// versions and need no deep comparison.
bool same_nodes(document::Node const& a, document::Node const& b) { return a.same(b) || a == b; }

document::Fragment const& top_level(document::Document const& document) { return document.root()->children(); }

}  // namespace

// With token "abc" and epoch 7 the three kinds give "abc", "abc 7" and "abc unknown".
std::string Held::credential(std::string_view token) const
{
    switch (kind_) {
    case Kind::Empty: return std::string(token);
    case Kind::Known: return fmt::format("{} {}", token, epoch_);
    case Kind::Unknown: return fmt::format("{} unknown", token);
    }
    return std::string(token);
}

Room::Room(std::string_view page_id) : name_(room_name(page_id)) {}

// The two documents need different ids, since in Yjs one client id stands for one sequence of
// changes. Given 10, page_ has id 10 and the writer's edits, which are made in seen_, carry 11.
Room::Room(std::string_view page_id, std::uint64_t client_id)
    : name_(room_name(page_id)), page_(client_id), seen_(client_id + 1)
{
}

// Sends what page_ already holds as a state vector, so that the answer can be limited to what is
// missing here.
Bytes Room::join_frame() const
{
    return wire::sync(name_, wire::step::state_vector, yjs::encode_state_vector(page_.doc().state_vector()));
}

// An empty state vector means no change was ever taken in, whatever epoch was heard. Content held
// without an epoch heard is reported as unknown.
Held Room::held() const
{
    if (page_.doc().state_vector().empty()) {
        return Held::empty();
    }
    return epoch_ ? Held::known(*epoch_) : Held::unknown();
}

Reactions Room::receive(wire::Message const& message)
{
    Reactions reactions;
    std::visit(
        [&](auto const& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, wire::SyncStep1>) {
                auto state = yjs::decode_state_vector(m.payload);
                if (!state) {
                    util::log::warn(target, "the page's room sent a state it could not read: {}",
                                    page::PageError::unreadable(state.error().message()).text());
                    return;
                }
                if (read_only_) {
                    // The service refuses every change from this writer, so the writer's are not
                    // offered; the empty answer still completes the sync.
                    if (holds_unsent_changes(*state)) {
                        util::log::info(target,
                                        "the writer's changes stay on this computer: the room lets this writer only read");
                    }
                    reactions.push_back(reaction::Send{wire::sync(name_, wire::step::update_reply, nothing_new)});
                    return;
                }
                // Encodes only the structs that the peer's state vector lacks, together with the
                // delete set.
                auto const update = page_.doc().encode_state_as_update(*state);
                if (holds_unsent_changes(*state)) {
                    util::log::info(target,
                                    "the writer's changes made while the room was out of reach go to the room now; the "
                                    "shared document merges them with the others' changes and keeps both");
                }
                // The whole delete set goes with it, and so every tidy not sent yet.
                tidied_.clear();
                reactions.push_back(reaction::Send{wire::sync(name_, wire::step::update_reply, update)});
            } else if constexpr (std::is_same_v<M, wire::SyncStep2>) {
                reactions = take(m.payload);
                if (page_.fragment().length() > 0) {
                    // A room that is open already stays open; going back to Expecting would make
                    // opened() report Opened a second time.
                    if (state_ != RoomState::Open) {
                        state_ = RoomState::Expecting;
                    }
                    // On a first sync take() has called opened() too early, before the state was
                    // Expecting, so it is called again here.
                    auto more = opened();
                    reactions.insert(reactions.end(), more.begin(), more.end());
                    // The sync left the fragment empty, so the page's content still has to be
                    // brought into the room. A viewer may not do that and gets Unavailable; the
                    // others, a role not yet known included, are asked to convert.
                    reactions.push_back(reaction::SaveStatus{});
                } else if (role() == CollaborationRole::Viewer) {
                    reactions.push_back(reaction::Unavailable{});
                } else {
                    reactions.push_back(reaction::Convert{});
                }
            } else if constexpr (std::is_same_v<M, wire::Update>) {
                reactions = take(m.payload);
            } else if constexpr (std::is_same_v<M, wire::AuthRequested>) {
                reactions.push_back(reaction::Authenticate{});
            } else if constexpr (std::is_same_v<M, wire::PermissionDenied>) {
                // A reason not named here ends in Refused{false}, so an unfamiliar one is still
                // reported as a refusal instead of being passed over.
                if (m.reason == "room-full") {
                    reactions.push_back(reaction::Unavailable{});
                } else if (m.reason == "grant-invalid") {
                    reactions.push_back(reaction::Refused{true});
                } else if (m.reason == "epoch-ended") {
                    reactions.push_back(reaction::EpochEnded{});
                } else {
                    reactions.push_back(reaction::Refused{false});
                }
            } else if constexpr (std::is_same_v<M, wire::Authenticated>) {
                // Only a change of the right is reported, so being authenticated again with the
                // same right gives no reaction.
                if (m.read_only != read_only_) {
                    read_only_ = m.read_only;
                    reactions.push_back(reaction::ReadOnly{read_only_});
                }
            } else if constexpr (std::is_same_v<M, wire::Stateless>) {
                reactions = receive_stateless(m.text);
            } else if constexpr (std::is_same_v<M, wire::Close>) {
                if (m.reason == "access-changed" || m.reason == "grant-expired") {
                    reactions.push_back(reaction::Refused{true});
                } else if (m.reason == "epoch-ended") {
                    reactions.push_back(reaction::EpochEnded{});
                } else {
                    reactions.push_back(reaction::Refused{false});
                }
            }
            // Ignored asks nothing of the room.
        },
        message);
    return reactions;
}

Reactions Room::receive_stateless(std::string const& text)
{
    // A message that cannot be read is dropped with a debug line and leaves the room's state
    // untouched.
    auto message = read_stateless(text);
    if (!message) {
        util::log::debug(target, "the page's room sent a message this version does not read: {}", message.error());
        return {};
    }
    Reactions reactions;
    std::visit(
        [&](auto const& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, Live>) {
                if (!epoch_check(m.epoch)) {
                    reactions.push_back(reaction::EpochEnded{});
                    return;
                }
                // Live can come before any content. The state then waits at Expecting, and the
                // opened() call in take() finishes the opening once an update fills the fragment.
                if (state_ != RoomState::Open) {
                    state_ = RoomState::Expecting;
                }
                reactions = opened();
                reactions.push_back(reaction::SaveStatus{});
            } else if constexpr (std::is_same_v<M, Epoch>) {
                if (!epoch_check(m.epoch)) {
                    reactions.push_back(reaction::EpochEnded{});
                    return;
                }
                if (m.snapshot) {
                    // A snapshot that cannot be decoded is logged by decode_snapshot and skipped;
                    // the saved point held before stays in force.
                    if (auto snapshot = decode_snapshot(*m.snapshot)) {
                        saved_point(std::move(*snapshot));
                        reactions.push_back(reaction::SaveStatus{});
                    }
                }
            } else if constexpr (std::is_same_v<M, Saved>) {
                if (auto snapshot = decode_snapshot(m.snapshot)) {
                    saved_point(std::move(*snapshot));
                    reactions.push_back(reaction::SaveStatus{});
                }
            } else if constexpr (std::is_same_v<M, TooLarge>) {
                too_large_ = true;
                reactions.push_back(reaction::SaveStatus{});
            } else if constexpr (std::is_same_v<M, SourceChanged>) {
                reactions.push_back(reaction::Convert{});
            } else if constexpr (std::is_same_v<M, ConvertRefused>) {
                reactions.push_back(reaction::Unavailable{});
            }
        },
        *message);
    return reactions;
}

// Compares clocks for the writer's id, which is seen_'s and not page_'s. With the writer at 12 in
// page_, a peer at 9 or without an entry gives true and a peer at 12 gives false; a writer with no
// entry in page_ gives false. In receive() the answer only decides what is logged, not what is
// sent.
bool Room::holds_unsent_changes(yjs::StateVector const& peer) const
{
    auto const writer = seen_.doc().client_id();
    auto const ours = page_.doc().state_vector();
    auto const mine = ours.find(writer);
    if (mine == ours.end()) {
        return false;
    }
    auto const theirs = peer.find(writer);
    return theirs == peer.end() || theirs->second < mine->second;
}

// The first epoch heard is adopted and later ones must equal it: after 5, another 5 passes and 6
// fails, which the callers report as EpochEnded.
bool Room::epoch_check(std::uint64_t epoch)
{
    if (!epoch_) {
        epoch_ = epoch;
        return true;
    }
    return *epoch_ == epoch;
}

// Merges an update into page_ and leaves seen_ behind, marked by unseen_changes_, until content()
// is called. An update that cannot be applied is logged and gives no reactions, not even Changed.
Reactions Room::take(std::span<std::uint8_t const> update)
{
    auto tidy = page_.doc().apply_update(update);
    if (!tidy) {
        util::log::warn(target, "the page's room sent a change it could not take in: {}",
                        page::PageError::unreadable(tidy.error().message()).text());
        return {};
    }
    unseen_changes_ = true;
    // This comes before take_tidied(), which hands out nothing until the state is Open. Tidies
    // that cannot go out now stay in tidied_ for a later frame.
    Reactions reactions = opened();
    // Taking in others' changes can leave formats without effect, which every peer removes in a
    // change of its own; ours must reach the room like any other.
    keep_tidied(std::move(*tidy));
    if (auto frame = take_tidied()) {
        reactions.push_back(reaction::Send{std::move(*frame)});
    }
    reactions.push_back(reaction::Changed{});
    if (state_ == RoomState::Open) {
        reactions.push_back(reaction::SaveStatus{});
    }
    return reactions;
}

// Moves from Expecting to Open once the fragment has content, and does nothing in any other case,
// so it can be called after every event that might complete the opening.
Reactions Room::opened()
{
    if (state_ != RoomState::Expecting || page_.fragment().length() == 0) {
        return {};
    }
    state_ = RoomState::Open;
    if (!written_) {
        // Content that arrived before the writer changed anything counts as saved.
        saved_point(page_.doc().snapshot());
    }
    return {reaction::Opened{}};
}

// The flag is cleared only when the snapshot covers all that page_ holds. A checkpoint taken
// before the writer's latest change leaves that change counted as unsaved.
void Room::saved_point(yjs::Snapshot snapshot)
{
    saved_ = std::move(snapshot);
    if (save_state() == SaveState::Saved) {
        unsaved_writes_ = false;
    }
}

bool Room::holds_refused_changes() const { return read_only_ && unsaved_writes_ && save_state() != SaveState::Saved; }

void Room::keep_tidied(Bytes update)
{
    if (update.empty()) {
        return;
    }
    tidied_ = tidied_.empty() ? std::move(update) : yjs::merge_updates({tidied_, update});
}

// Empties tidied_ as it builds the frame, so the same tidies are not sent twice. Without the right
// to write they are kept, not dropped.
std::optional<Bytes> Room::take_tidied()
{
    if (tidied_.empty() || !can_write()) {
        return std::nullopt;
    }
    return wire::sync(name_, wire::step::update, std::exchange(tidied_, {}));
}

// Read-only access outranks the role given, which is kept beneath it and counts again once
// read_only_ is lifted.
std::optional<CollaborationRole> Room::role() const
{
    if (read_only_) {
        return CollaborationRole::Viewer;
    }
    return role_;
}

// A role not yet known counts as no right to write, just like Viewer.
bool Room::can_write() const
{
    auto const role = this->role();
    return state_ == RoomState::Open && role && *role != CollaborationRole::Viewer;
}

// Returns the frame to send, or nothing when the writer may not write, when nothing changed, or
// when the change could not be merged. old_document must be what seen_ holds, because the edit
// addresses nodes by their index in it.
std::optional<Bytes> Room::write(document::Document const& old_document, document::Document const& new_document)
{
    if (!can_write()) {
        return std::nullopt;
    }
    auto const& old_nodes = top_level(old_document);
    auto const& new_nodes = top_level(new_document);
    if (std::ranges::equal(old_nodes, new_nodes, same_nodes)) {
        return std::nullopt;
    }

    // The change is made where the shared content is what the writer saw, then merged into the
    // room's document; when the room brought changes the writer has not read yet, the CRDT keeps
    // both instead of the writer's view overwriting them.
    Bytes update = edit(seen_, old_nodes, new_nodes);
    // Documents can differ and still need no edit of the shared structures, for instance when the
    // only difference is an empty text node, which update_element leaves out.
    if (update.empty()) {
        return std::nullopt;
    }
    if (unseen_changes_) {
        util::log::info(target,
                        "the writer's change was made while changes from the room were still unread; the shared "
                        "document merges both and keeps the others' text");
    }
    auto tidy = page_.doc().apply_update(update);
    if (!tidy) {
        // The change stays in the editor and in the draft kept on this computer; what the room
        // holds is left as it was, and the writer's view is made to match it again.
        util::log::warn(target, "the writer's change could not be taken into the page's shared content: {}",
                        page::PageError::unreadable(tidy.error().message()).text());
        read_seen_again();
        return std::nullopt;
    }
    // Tidies caused by this merge, and older ones still waiting, travel in the same frame as the
    // change itself.
    keep_tidied(std::move(*tidy));
    if (!tidied_.empty()) {
        update = yjs::merge_updates({update, std::exchange(tidied_, {})});
    }
    // From here on opened() no longer takes the content present as the saved point, since it may
    // hold changes that no checkpoint covers.
    written_ = true;
    unsaved_writes_ = true;
    return wire::sync(name_, wire::step::update, update);
}

// Applies the difference between two node lists as one transaction and returns it as an update.
// From A B C D to A X D, the prefix is 1 and the suffix 1, which leaves two nodes removed, one
// added and one pair: B is edited into X, then C is removed at index 2.
Bytes Room::edit(page::SharedPage& target_page, document::Fragment const& old_nodes, document::Fragment const& new_nodes)
{
    auto fragment = target_page.fragment();
    return target_page.doc().transact_update([&](yjs::Transaction& transaction) {
        // With a different count the indexes of old_nodes do not fit the fragment, so the content
        // is replaced whole and no wrong node is edited.
        if (fragment.length() != old_nodes.count()) {
            fragment.remove(transaction, 0, page::clamp_index(fragment.length()));
            page::insert_nodes(transaction, fragment, 0, nodes_json(new_nodes, 0, new_nodes.count()));
            return;
        }
        std::size_t prefix = 0;
        while (prefix < old_nodes.count() && prefix < new_nodes.count() && same_nodes(old_nodes[prefix], new_nodes[prefix])) {
            ++prefix;
        }
        std::size_t suffix = 0;
        // Taking the prefix off both limits keeps a node from being counted at both ends. From A A
        // to A, the prefix takes the only new node and the suffix must stay 0.
        while (suffix < old_nodes.count() - prefix && suffix < new_nodes.count() - prefix &&
               same_nodes(old_nodes[old_nodes.count() - 1 - suffix], new_nodes[new_nodes.count() - 1 - suffix])) {
            ++suffix;
        }
        std::size_t const removed = old_nodes.count() - prefix - suffix;
        std::size_t const added = new_nodes.count() - prefix - suffix;
        std::size_t const pairs = std::min(removed, added);
        for (std::size_t k = 0; k < pairs; ++k) {
            auto const child = fragment.child(prefix + k);
            auto const* element = child ? std::get_if<yjs::XmlElement>(&*child) : nullptr;
            document::Node const& before = old_nodes[prefix + k];
            document::Node const& after = new_nodes[prefix + k];
            // An element is edited in place only when the type stays, as its tag stands for the
            // type. A paragraph that becomes a heading is replaced, and so is a child that is no
            // element.
            if (element && page::same_type(before, after)) {
                page::update_element(transaction, *element, before, after);
            } else {
                // Removing one node and inserting one at the same index leaves the positions of
                // the later pairs as they were.
                fragment.remove(transaction, page::clamp_index(prefix + k), 1);
                page::insert_nodes(transaction, fragment, prefix + k, {page::node_json(after)});
            }
        }
        // At most one of these two steps runs, because pairs equals the smaller of removed and
        // added. Both start just behind the pairs already handled.
        if (removed > pairs) {
            fragment.remove(transaction, page::clamp_index(prefix + pairs), page::clamp_index(removed - pairs));
        }
        if (added > pairs) {
            page::insert_nodes(transaction, fragment, prefix + pairs, nodes_json(new_nodes, prefix + pairs, prefix + added));
        }
    });
}

// Brings seen_ level with page_ by applying only what its state vector shows to be missing. If
// either document refuses an update, seen_ is rebuilt from page_ instead.
void Room::catch_up_seen()
{
    if (!unseen_changes_) {
        return;
    }
    auto const missing = page_.doc().encode_state_as_update(seen_.doc().state_vector());
    auto tidy = seen_.doc().apply_update(missing);
    if (!tidy) {
        util::log::warn(target, "the writer's view of the page could not take in the room's changes: {}",
                        page::PageError::unreadable(tidy.error().message()).text());
        read_seen_again();
        return;
    }
    if (!tidy->empty()) {
        // Taken in all at once, the room's changes can leave formats without effect that the room's
        // document, taking them one by one, kept. Deleting them is a change of the writer's like
        // any other: the room's document takes it, and so must the peers.
        util::log::debug(target, "the writer's view of the page tidied formats the room had not");
        auto again = page_.doc().apply_update(*tidy);
        if (!again) {
            util::log::warn(target, "the room's document could not take the tidied formats of the writer's view: {}",
                            page::PageError::unreadable(again.error().message()).text());
            read_seen_again();
            return;
        }
        keep_tidied(std::move(*tidy));
        // Taking in those tidies can make page_ tidy formats of its own, so both updates are kept
        // for the peers.
        keep_tidied(std::move(*again));
    }
    unseen_changes_ = false;
}

// Builds the new view aside and swaps it in only after it has taken in all of page_; on failure
// the old view stays.
void Room::read_seen_again()
{
    unseen_changes_ = false;
    // The same client id: the new view takes in every struct the old one gave the room, so its
    // next change continues from the clock the room holds for it.
    page::SharedPage fresh(seen_.doc().client_id());
    if (auto read = fresh.doc().apply_update(page_.doc().encode_state_as_update()); !read) {
        util::log::error(target, "the writer's view of the page could not be read again from the room: {}",
                         page::PageError::unreadable(read.error().message()).text());
        return;
    }
    seen_ = std::move(fresh);
}

std::expected<document::Document, page::PageError> Room::content()
{
    // This must come before the read: the document returned here is what the writer edits next,
    // and write() compares against it while editing seen_. If seen_ lagged behind, the indexes of
    // that comparison would not match its nodes.
    catch_up_seen();
    yjs::AnyMap root{{"type", "doc"}, {"content", page::Any(yjs::AnyArray(page::read_fragment(page_.fragment())))}};
    // The content goes through JSON text and the document's own parser, so shared content that
    // does not form a valid page comes back as an error and not as a document.
    auto node = document::json::read::parse(page::Any(std::move(root)).to_json());
    if (!node) {
        return std::unexpected(page::PageError::document(std::move(node.error())));
    }
    return document::Document(std::move(*node));
}

// Saved means the last checkpoint covers every struct and every deletion in page_. A page reported
// too large stays TooLarge whatever the checkpoint holds, and without a checkpoint the answer is
// Unsaved.
SaveState Room::save_state() const
{
    if (too_large_) {
        return SaveState::TooLarge;
    }
    if (!saved_) {
        return SaveState::Unsaved;
    }
    for (auto const& [client, clock] : page_.doc().state_vector()) {
        auto const saved_clock = saved_->state.find(client);
        // With client 11 at clock 3 here and 2 in the checkpoint, one struct is not saved yet.
        // Clients that only the checkpoint knows do not matter.
        if (clock > 0 && (saved_clock == saved_->state.end() || saved_clock->second < clock)) {
            return SaveState::Unsaved;
        }
    }
    // Deletions do not advance a client's clock in Yjs, so equal clocks are not enough. If merging
    // page_'s deletions into the saved ones adds nothing, all are covered: for one client, saved 0
    // to 9 covers 3 to 5 but not 8 to 12.
    auto merged = yjs::DeleteSet::merge({saved_->deleted, page_.doc().delete_set()});
    auto saved_deletes = saved_->deleted;
    saved_deletes.sort_and_merge();
    // Both sets are brought into the same sorted and merged form, because equal deletions split
    // into different ranges would otherwise compare as different.
    merged.sort_and_merge();
    return merged == saved_deletes ? SaveState::Saved : SaveState::Unsaved;
}

// Builds the content in a document of its own with a random client id, so page_ and seen_ stay
// untouched. The state is sent as base64 because it travels inside a text message.
Bytes Room::convert(document::Document const& document, std::uint64_t source_revision) const
{
    page::SharedPage separate;
    auto const& nodes = top_level(document);
    separate.doc().transact([&](yjs::Transaction& transaction) {
        page::insert_nodes(transaction, separate.fragment(), 0, nodes_json(nodes, 0, nodes.count()));
    });
    auto const state = util::base64::encode(separate.doc().encode_state_as_update());
    return wire::stateless(name_, convert_message(state, source_revision));
}

// Fails in two steps, bad base64 and bytes that are no snapshot. Each is logged as a warning and
// gives nothing, and the callers then leave the saved point alone.
std::optional<yjs::Snapshot> decode_snapshot(std::string_view text)
{
    auto bytes = util::base64::decode(text);
    if (!bytes) {
        util::log::warn(target, "a checkpoint's snapshot was not base64: {}", bytes.error().message());
        return std::nullopt;
    }
    auto snapshot = yjs::decode_snapshot(*bytes);
    if (!snapshot) {
        util::log::warn(target, "a checkpoint's snapshot could not be read: {}", snapshot.error().message());
        return std::nullopt;
    }
    return std::move(*snapshot);
}

}  // namespace collab::room
