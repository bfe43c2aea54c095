// The stand-in's collaboration rooms.

#include "testing/service/collab_room.h"

#include <deque>
#include <map>
#include <mutex>
#include <set>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "collab/page/shared_page.h"
#include "collab/yjs/delete_set.h"
#include "collab/yjs/doc.h"
#include "collab/yjs/json.h"
#include "document/json_read.h"
#include "testing/service/json_replies.h"
#include "testing/service/provenance_area.h"
#include "testing/service/websocket.h"

namespace standin {

namespace asio = boost::asio;
namespace yjs = collab::yjs;
using Bytes = std::vector<std::uint8_t>;
using api::collaboration_grants::CollaborationRole;
using namespace asio::experimental::awaitable_operators;

namespace {

// The message types and sub-types of the collaboration socket.
constexpr std::uint8_t sync_type = 0;
constexpr std::uint8_t auth_type = 2;
constexpr std::uint8_t stateless_type = 5;
constexpr std::uint8_t close_type = 7;

// Starts every room-bound message: the room name, then the type. handle() reads the same two
// fields in the same order, so a change to one needs a change to the other.
yjs::Encoder head(std::string_view room, std::uint8_t type)
{
    yjs::Encoder encoder;
    encoder.write_var_string(room);
    encoder.write_var_uint(type);
    return encoder;
}

// Holds raw bytes, not readable text. The string is built from the byte range, so zero bytes
// inside a message survive.
std::string text_of(yjs::Encoder encoder)
{
    auto bytes = encoder.take();
    return std::string(bytes.begin(), bytes.end());
}

// Appends the step and then the payload as its own length-prefixed field. The steps sent here are
// 0 with a state vector, 1 with the update that answers one, and 2 for a forwarded change.
std::string sync_message(std::string_view room, std::uint8_t step, std::span<std::uint8_t const> payload)
{
    auto encoder = head(room, sync_type);
    encoder.write_var_uint(step);
    encoder.write_var_bytes(payload);
    return text_of(std::move(encoder));
}

// The two sub-types sent are 1, a refusal whose text is the reason, and 2, an acceptance whose
// text is the scope. Sub-type 0 is the client's own request, parsed in handle().
std::string auth_message(std::string_view room, std::uint8_t subtype, std::string_view text)
{
    auto encoder = head(room, auth_type);
    encoder.write_var_uint(subtype);
    encoder.write_var_string(text);
    return text_of(std::move(encoder));
}

std::string stateless_message(std::string_view room, std::string const& json)
{
    auto encoder = head(room, stateless_type);
    encoder.write_var_string(json);
    return text_of(std::move(encoder));
}

std::string close_message(std::string_view room, std::string_view reason)
{
    auto encoder = head(room, close_type);
    encoder.write_var_string(reason);
    return text_of(std::move(encoder));
}

std::string base64(Bytes const& bytes)
{
    // Base64 turns each started group of three bytes into four characters: 4 bytes give 4 * ((4 +
    // 2) / 3) = 8. EVP_EncodeBlock also writes a closing zero after them, which falls on the
    // string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    int const written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::optional<Bytes> unbase64(std::string const& text)
{
    // EVP_DecodeBlock works on whole groups of four characters, so any other length is turned away
    // before the output buffer is sized at three bytes a group.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    Bytes bytes(text.size() / 4 * 3);
    int const written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<unsigned char const*>(text.data()), static_cast<int>(text.size()));
    if (written < 0) {
        return std::nullopt;
    }
    // EVP_DecodeBlock counts the bytes that stand for padding as output. For "QUI=" it reports 3,
    // and the one '=' is taken off to leave the 2 real bytes.
    std::size_t padding = 0;
    for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it) {
        ++padding;
    }
    bytes.resize(static_cast<std::size_t>(written) - padding);
    return bytes;
}

}  // namespace

// The state behind CollabRoomArea, shared between the socket coroutines and the test's own calls,
// with `mutex` guarding the pages, the sockets list and the settings. Nothing is written to a peer
// while handling a message: send() only queues, and each socket's write_loop() does the sending.
// Where the service's lock is needed too, it is taken first, and `mutex` second.
class CollabRooms : public WebSocketEndpoint {
public:
    struct Page {
        std::unique_ptr<yjs::Doc> doc = std::make_unique<yjs::Doc>(1);
        // None until something gives the page an epoch. A join announces the page as "live" only
        // when it has both an epoch and content.
        std::optional<std::uint64_t> epoch;

        // Judged by the state vector, which keeps an entry for each client that ever wrote. A
        // document whose content was all deleted again therefore still counts as filled and cannot
        // be converted a second time.
        bool empty() const { return doc->state_vector().empty(); }
    };

    // Shared between its serve() coroutine, the `sockets` list and the handlers wake() posts, so a
    // handler that runs after the connection has ended still finds a valid object.
    struct Socket {
        WebSocketPeer* peer = nullptr;
        asio::any_io_executor executor;
        // The writer's wake-up, living in the socket's coroutine; none once that has ended.
        asio::steady_timer* wake = nullptr;
        std::deque<std::string> outbox;
        // Several names can lead to one page, since only the part before U+0000 makes the key. A
        // socket may thus be in the same page under two names and hears each message once for each
        // name.
        std::map<std::string, std::string> rooms;  // room name -> page key
        // Rooms authenticated with the read-only scope: their changes are refused.
        std::set<std::string> read_only;
        // Set by drop_all() and acted on by the writer, which looks at it before the outbox, so
        // messages still queued are not sent.
        bool drop = false;
        bool closed = false;
    };

    asio::awaitable<void> serve(WebSocketPeer& peer) override
    {
        auto socket = std::make_shared<Socket>();
        socket->peer = &peer;
        socket->executor = co_await asio::this_coro::executor;
        // With the latest possible expiry the timer does not run out by itself. It serves as a
        // signal: cancelling it is what ends the writer's wait.
        asio::steady_timer wake(socket->executor, asio::steady_timer::time_point::max());
        socket->wake = &wake;
        {
            std::lock_guard lock(mutex);
            sockets.push_back(socket);
        }
        // The operator finishes when either loop does and cancels the other, so a lost connection
        // seen by one side ends both.
        co_await (read_loop(socket) || write_loop(socket));
        std::lock_guard lock(mutex);
        // The timer is a local of this coroutine. Clearing the pointer before it goes out of scope
        // lets a wake-up that was posted earlier see null and do nothing.
        socket->wake = nullptr;
        std::erase(sockets, socket);
    }

    asio::awaitable<void> read_loop(std::shared_ptr<Socket> socket)
    {
        for (;;) {
            auto message = co_await socket->peer->read();
            if (!message) {
                // The writer takes a cancelled wait as an ordinary wake-up and goes round again.
                // This flag is what makes it return on that next pass.
                socket->closed = true;
                socket->wake->cancel();
                co_return;
            }
            if (message->binary) {
                std::vector<Change> changes;
                {
                    // A live page's room may be filled from the library's stored content, and the
                    // library is the service's to lock, before the rooms.
                    auto service_lock = service->lock();
                    std::lock_guard lock(mutex);
                    handle(*socket, Bytes(message->data.begin(), message->data.end()));
                    // Takes the list out while the mutex is still held and leaves it empty for the
                    // next message. persist() then runs after this block because it takes both
                    // locks itself, and a std::mutex cannot be locked twice by one thread.
                    changes = std::exchange(changed, {});
                }
                // The library is the service's to lock, and it is locked before the rooms, as
                // tests lock them.
                for (auto const& change : changes) {
                    persist(change);
                }
            }
        }
    }

    asio::awaitable<void> write_loop(std::shared_ptr<Socket> socket)
    {
        for (;;) {
            std::optional<std::string> next;
            {
                // The lock covers only the flag and the outbox. It is released before any
                // co_await, so a slow peer does not hold up the other sockets or the test.
                std::lock_guard lock(mutex);
                if (socket->drop) {
                    socket->peer->drop();
                    co_return;
                }
                if (!socket->outbox.empty()) {
                    next = std::move(socket->outbox.front());
                    socket->outbox.pop_front();
                }
            }
            if (socket->closed) {
                co_return;
            }
            if (!next) {
                // as_tuple turns the cancellation into a returned error code instead of an
                // exception. The loop then looks at the outbox afresh, so one wake-up too many
                // only finds it empty and waits again.
                co_await socket->wake->async_wait(asio::as_tuple(asio::use_awaitable));
                continue;
            }
            // A named message: g++ 12 destroys a temporary argument of an awaited call twice.
            Message message{true, std::move(*next)};
            bool const sent = co_await socket->peer->send(std::move(message));
            if (!sent) {
                co_return;
            }
        }
    }

    // Under the lock, from the stand-in's thread.
    void handle(Socket& socket, Bytes const& bytes)
    {
        yjs::Decoder decoder(bytes);
        auto room = decoder.read_var_string();
        auto type = decoder.read_var_uint();
        // A message that cannot be read this far is ignored without an answer, as are the
        // malformed ones further down.
        if (!room || !type) {
            return;
        }
        // The room name "page:7", U+0000, "x" gives the key "page:7". With no U+0000 in the name,
        // find() returns npos and the whole name is the key.
        std::string const key = room->substr(0, room->find('\0'));
        switch (*type) {
        case auth_type: {
            auto subtype = decoder.read_var_uint();
            auto token = decoder.read_var_string();
            auto version = decoder.read_var_string();
            if (!subtype || *subtype != 0 || !token || !version) {
                return;
            }
            // Recorded before the refusal is decided, so credentials() lists the tokens of refused
            // authentications too.
            credentials.push_back(*token);
            if (deny) {
                // A refused socket is no longer in the room, even one that had joined it before.
                socket.rooms.erase(*room);
                send(socket, auth_message(*room, 1, *deny));
                return;
            }
            socket.rooms[*room] = key;
            // Must come before the replies: the "live" message below is sent only if the page
            // already has content and an epoch.
            fill_live_page(key);
            // The scope is fixed for a room when it authenticates. A later set_read_only() leaves
            // it as it is until the same socket authenticates that room again, which can also lift
            // it.
            if (read_only) {
                socket.read_only.insert(*room);
            } else {
                socket.read_only.erase(*room);
            }
            send(socket, auth_message(*room, 2, read_only ? "readonly" : "read-write"));
            if (auto& page = pages[key]; !page.empty() && page.epoch) {
                send(socket, stateless_message(*room, nlohmann::json{{"type", "live"}, {"epoch", *page.epoch}}.dump()));
            }
            return;
        }
        case sync_type: {
            auto step = decoder.read_var_uint();
            auto payload = decoder.read_var_bytes();
            // Only a room this socket has joined, and not since been closed out of, is served.
            if (!step || !payload || !socket.rooms.contains(*room)) {
                return;
            }
            Page& page = pages[key];
            // Step 0 carries the client's state vector. The answer is two messages: the update
            // with what the client lacks, then the room's own state vector, so that the client can
            // send back what the room lacks.
            if (*step == 0) {
                auto state = yjs::decode_state_vector(*payload);
                if (!state) {
                    return;
                }
                send(socket, sync_message(*room, 1, page.doc->encode_state_as_update(*state)));
                send(socket, sync_message(*room, 0, yjs::encode_state_vector(page.doc->state_vector())));
                return;
            }
            if (socket.read_only.contains(*room)) {
                // An update that holds nothing changes nothing, and is no change to refuse.
                bool const nothing = payload->size() == 2 && (*payload)[0] == 0 && (*payload)[1] == 0;
                refused_changes += nothing ? 0 : 1;
                return;
            }
            // An update the document does not accept is neither counted, saved nor forwarded. Any
            // step other than 0 arrives here, so a client's answer to the state vector is treated
            // like a live change.
            if (!page.doc->apply_update(*payload)) {
                return;
            }
            ++room_changes;
            // False means the page is saved only if the library already holds it as live. A plain
            // edit does not make a page live.
            changed.push_back({key, false});
            // Every room of the page hears the update, its sender's too, as the real server does: a
            // client must take its own change back without harm.
            Bytes const update(payload->begin(), payload->end());
            // The received bytes are passed on unchanged and as step 2, even when they came in as
            // step 1.
            for_each_room(key, [&](Socket& other, std::string const& name) { send(other, sync_message(name, 2, update)); });
            return;
        }
        case stateless_type: {
            auto text = decoder.read_var_string();
            if (!text || !socket.rooms.contains(*room)) {
                return;
            }
            // With exceptions turned off, text that is not JSON gives a discarded value, which is
            // no object and so fails the next check.
            auto json = nlohmann::json::parse(*text, nullptr, false);
            if (!json.is_object() || json.value("type", "") != "convert" || !json.contains("state") || !json["state"].is_string()) {
                return;
            }
            Page& page = pages[key];
            auto state = unbase64(json["state"].get<std::string>());
            // The order matters: apply_update runs only when the page is still empty and the state
            // was decoded. When two clients convert the same page, the first fills it and the
            // second is told "convert-refused", so the content is not doubled.
            if (!page.empty() || !state || !page.doc->apply_update(*state)) {
                send(socket, stateless_message(*room, R"({"type":"convert-refused"})"));
                return;
            }
            // A page without an epoch gets 1. One that new_epoch() had set to 4 while still empty
            // gets 5.
            page.epoch = page.epoch.value_or(0) + 1;
            ++room_changes;
            changed.push_back({key, true});
            for_each_room(key, [&](Socket& other, std::string const& name) {
                // The new epoch is queued before the content, so each room learns of it before the
                // update that belongs to it.
                send(other, stateless_message(name, nlohmann::json{{"type", "live"}, {"epoch", *page.epoch}}.dump()));
                send(other, sync_message(name, 2, *state));
            });
            return;
        }
        case close_type: socket.rooms.erase(*room); return;
        default: return;
        }
    }

    // With live pages open, a live page's room holds its document from its first join on, as the
    // service's rooms hold every live page: the stored content is the room's first change, in
    // epoch 1, made the way a client's "convert" makes it. Under both locks.
    void fill_live_page(std::string const& key)
    {
        Page& page = pages[key];
        // Every accepted join calls this, and the check for content is what keeps a later join
        // from inserting the stored text again.
        if (!live_pages || !page.empty()) {
            return;
        }
        StoredContent* stored = library->content(key.substr(std::string_view("page:").size()));
        if (stored == nullptr || !stored->live) {
            return;
        }
        auto const text = Json::parse(stored->text, nullptr, false);
        if (!text.is_object() || !text.contains("content")) {
            return;
        }
        auto const document = document::json::read::parse(text["content"].dump());
        if (!document) {
            return;
        }
        std::vector<yjs::Any> nodes;
        for (auto const& node : (*document)->children()) {
            nodes.push_back(collab::page::node_json(node));
        }
        // One transaction for all nodes, so they enter the document as a single change.
        page.doc->transact([&](yjs::Transaction& transaction) {
            collab::page::insert_nodes(transaction, yjs::xml_fragment(*page.doc, "page"), 0, nodes);
        });
        page.epoch = 1;
        // Nothing is added to `changed`: the content has just come from the library, so it is not
        // saved back and no "saved" is sent.
        ++room_changes;
    }

    // Queues a message to one socket (under the lock) and wakes its writer.
    void send(Socket& socket, std::string message)
    {
        // Messages are discarded while silent, not held back. Ending the silence does not deliver
        // them.
        if (!silent) {
            send_even_if_silent(socket, std::move(message));
        }
    }

    // The test's own bytes go out while the rooms are silent, so that a test can first silence
    // them and then send a last message: whatever was queued before it then arrives before it.
    void send_even_if_silent(Socket& socket, std::string message)
    {
        socket.outbox.push_back(std::move(message));
        // The queue is filled before the writer is woken. The socket must be in `sockets`, because
        // the lookup there yields the shared pointer that wake() needs.
        wake(find(socket));
    }

    // Wakes a socket's writer, from any thread.
    static void wake(std::shared_ptr<Socket> socket)
    {
        // Copied out first, since the lambda's capture moves `socket` away. The cancel is posted
        // because a timer may not be touched from several threads at once and a cancel ends only a
        // wait that has already begun.
        auto executor = socket->executor;
        asio::post(executor, [socket = std::move(socket)] {
            if (socket->wake) {
                socket->wake->cancel();
            }
        });
    }

    std::shared_ptr<Socket> find(Socket& socket)
    {
        for (auto& candidate : sockets) {
            if (candidate.get() == &socket) {
                return candidate;
            }
        }
        return nullptr;
    }

    // Calls `f` once for each joined name of the page, under the lock. `f` must not add or remove
    // rooms, since that would disturb the map being walked.
    template <typename F>
    void for_each_room(std::string const& key, F f)
    {
        for (auto& socket : sockets) {
            for (auto const& [name, page] : socket->rooms) {
                if (page == key) {
                    f(*socket, name);
                }
            }
        }
    }

    struct Change {
        std::string key;
        // True when "convert" filled the page, which lets persist() make a page live that was not.
        bool filled = false;
    };

    // A live page's room saves into the library: a room filled by "convert" makes its page live.
    void persist(Change const& change)
    {
        auto const page_id = change.key.substr(std::string_view("page:").size());
        auto service_lock = service->lock();
        std::lock_guard lock(mutex);
        auto stored = library->contents.find(page_id);
        // Pages without stored content in the library are left alone: a room can exist for a key
        // the library does not know, and then lives only in memory.
        if (stored == library->contents.end() || (!stored->second.live && !change.filled)) {
            return;
        }
        stored->second.live = true;
        Page& page = pages[change.key];
        // The mutex was free between handling the change and this point, so the fragment is read
        // as it stands now and may include changes made since.
        auto blocks = collab::page::read_fragment(yjs::xml_fragment(*page.doc, "page"));
        auto const document = Json::parse(yjs::Any(yjs::AnyArray(std::move(blocks))).to_json());
        stored->second.text = page_content(document);
        stored->second.generate = nullptr;
        stored->second.revision += 1;
        if (Json* record = library->page(page_id)) {
            // Read before the next statement overwrites it, as record_save() needs the count from
            // before and after. A record with no count yet starts from 0.
            std::uint64_t const words_before = record->value("word_count", std::uint64_t(0));
            (*record)["word_count"] = count_words(Json::parse(stored->second.text)["content"]);
            // What the room keeps counts in the writing record as a save of the page.
            record_save(*library, *record, words_before, (*record)["word_count"].get<std::uint64_t>(), library->now());
        }
        // Taken under the same lock as the text stored above, so the snapshot sent to the rooms
        // describes just what was saved.
        auto const snapshot = base64(yjs::encode_snapshot(page.doc->snapshot()));
        for_each_room(change.key, [&](Socket& socket, std::string const& name) {
            send(socket, stateless_message(name, nlohmann::json{{"type", "saved"}, {"snapshot", snapshot}}.dump()));
        });
    }

    std::shared_ptr<Library> library;
    Service* service = nullptr;
    CollaborationRole grant_role = CollaborationRole::Owner;
    int grants = 0;
    // The pages changed by the message being handled.
    std::vector<Change> changed;
    mutable std::mutex mutex;
    // Looking up a key with [] creates an empty page, so a mere join leaves an entry behind.
    // References to a page stay valid while others are added, as std::map does not move its
    // elements.
    std::map<std::string, Page> pages;
    std::vector<std::shared_ptr<Socket>> sockets;
    std::vector<std::string> credentials;
    std::optional<std::string> deny;
    bool silent = false;
    bool read_only = false;
    bool live_pages = false;
    int refused_changes = 0;
    // Moves with every change of a room's document or epoch, for the stand-in program's keeping.
    std::uint64_t room_changes = 0;
};

namespace {

// The caller needs the library to be steady during the walk. Pages that have no stored content do
// not count, and the first live one settles the answer.
bool holds_live_page(Library& library, std::string_view project)
{
    for (Json const* page : library.project_pages(project)) {
        auto stored = library.contents.find((*page)["id"].get<std::string>());
        if (stored != library.contents.end() && stored->second.live) {
            return true;
        }
    }
    return false;
}

std::string_view role_name(CollaborationRole role)
{
    switch (role) {
    case CollaborationRole::Owner: return "owner";
    case CollaborationRole::Editor: return "editor";
    case CollaborationRole::Viewer: return "viewer";
    }
    // Reached only for a value outside the three enumerators, and then gives the narrowest role.
    return "viewer";
}

}  // namespace

CollabRoomArea::CollabRoomArea(std::shared_ptr<Library> library) : rooms_(std::make_shared<CollabRooms>())
{
    rooms_->library = std::move(library);
}

void CollabRoomArea::install(Service& service)
{
    // Set before the endpoint is registered, because read_loop() uses it on the first binary
    // message.
    rooms_->service = &service;
    service.websocket(path, rooms_);
    // The handler holds its own shared pointer to the rooms, so they live as long as the route
    // does, even past this area.
    service.route("POST", api_path("projects/{}/collaboration-grants"), signed_in(service, [rooms = rooms_](Exchange const& exchange) {
        auto const& project = exchange.params[0];
        if (rooms->library->project(project) && !holds_live_page(*rooms->library, project)) {
            return Reply::refusal(404, "not_found", "Live pages are not open for this project.");
        }
        std::lock_guard lock(rooms->mutex);
        ++rooms->grants;
        // The counter runs across all projects: a first grant for "a" is "grant-a-1", and the
        // next, for "b", is "grant-b-2".
        return ok(Json{{"grant", fmt::format("grant-{}-{}", project, rooms->grants)}, {"role", role_name(rooms->grant_role)}});
    }));
}

void CollabRoomArea::open_live_pages(Library& library)
{
    // Only the flags are set here. The documents are built later, by fill_live_page() when a room
    // is first joined.
    for (auto& [id, content] : library.contents) {
        content.live = true;
    }
    std::lock_guard lock(rooms_->mutex);
    rooms_->live_pages = true;
}

std::uint64_t CollabRoomArea::room_changes() const
{
    std::lock_guard lock(rooms_->mutex);
    return rooms_->room_changes;
}

std::vector<CollabRoomArea::KeptRoom> CollabRoomArea::kept_rooms() const
{
    std::lock_guard lock(rooms_->mutex);
    std::vector<KeptRoom> kept;
    for (auto const& [key, page] : rooms_->pages) {
        // Leaves out pages that exist only because someone joined or asked for them.
        if (!page.empty()) {
            kept.push_back({key, page.doc->encode_state_as_update(), page.epoch});
        }
    }
    return kept;
}

void CollabRoomArea::set_grant_role(CollaborationRole role)
{
    std::lock_guard lock(rooms_->mutex);
    rooms_->grant_role = role;
}

int CollabRoomArea::grants() const
{
    std::lock_guard lock(rooms_->mutex);
    return rooms_->grants;
}

void CollabRoomArea::put(std::string const& key, std::vector<std::uint8_t> const& update, std::uint64_t epoch)
{
    // The update is merged into whatever the page already holds, and sockets in the room are not
    // told of it.
    std::lock_guard lock(rooms_->mutex);
    auto& page = rooms_->pages[key];
    (void)page.doc->apply_update(update);
    page.epoch = epoch;
    ++rooms_->room_changes;
}

// Does not move room_changes(), unlike put(): the state put back is one that was already kept, so
// there is nothing new to keep.
void CollabRoomArea::restore(KeptRoom const& room)
{
    std::lock_guard lock(rooms_->mutex);
    auto& page = rooms_->pages[room.key];
    (void)page.doc->apply_update(room.state);
    page.epoch = room.epoch;
}

std::vector<std::uint8_t> CollabRoomArea::state(std::string const& key) const
{
    std::lock_guard lock(rooms_->mutex);
    // find() rather than [], so that asking about an unknown page does not create it.
    auto found = rooms_->pages.find(key);
    return found == rooms_->pages.end() ? Bytes{} : found->second.doc->encode_state_as_update();
}

std::optional<std::uint64_t> CollabRoomArea::epoch(std::string const& key) const
{
    std::lock_guard lock(rooms_->mutex);
    auto found = rooms_->pages.find(key);
    return found == rooms_->pages.end() ? std::nullopt : found->second.epoch;
}

std::vector<std::string> CollabRoomArea::credentials() const
{
    std::lock_guard lock(rooms_->mutex);
    return rooms_->credentials;
}

void CollabRoomArea::deny(std::optional<std::string> reason)
{
    std::lock_guard lock(rooms_->mutex);
    // Looked at only during authentication. Sockets already in a room stay there until they
    // authenticate again.
    rooms_->deny = std::move(reason);
}

void CollabRoomArea::set_read_only(bool read_only)
{
    std::lock_guard lock(rooms_->mutex);
    rooms_->read_only = read_only;
}

int CollabRoomArea::refused_changes() const
{
    std::lock_guard lock(rooms_->mutex);
    return rooms_->refused_changes;
}

void CollabRoomArea::set_silent(bool silent)
{
    std::lock_guard lock(rooms_->mutex);
    rooms_->silent = silent;
}

std::size_t CollabRoomArea::sockets() const
{
    std::lock_guard lock(rooms_->mutex);
    return rooms_->sockets.size();
}

// Sends the message only. The library's stored text is not touched, in contrast to persist().
void CollabRoomArea::saved(std::string const& key)
{
    std::lock_guard lock(rooms_->mutex);
    auto& page = rooms_->pages[key];
    auto const snapshot = base64(yjs::encode_snapshot(page.doc->snapshot()));
    rooms_->for_each_room(key, [&](CollabRooms::Socket& socket, std::string const& name) {
        rooms_->send(socket, stateless_message(name, nlohmann::json{{"type", "saved"}, {"snapshot", snapshot}}.dump()));
    });
}

// Changes the epoch but not the document. The "snapshot" field is present only when asked for, and
// a key with no page yet gets an empty one.
void CollabRoomArea::new_epoch(std::string const& key, std::uint64_t epoch, bool with_snapshot)
{
    std::lock_guard lock(rooms_->mutex);
    auto& page = rooms_->pages[key];
    page.epoch = epoch;
    ++rooms_->room_changes;
    nlohmann::json message{{"type", "epoch"}, {"epoch", epoch}};
    if (with_snapshot) {
        message["snapshot"] = base64(yjs::encode_snapshot(page.doc->snapshot()));
    }
    rooms_->for_each_room(key, [&](CollabRooms::Socket& socket, std::string const& name) {
        rooms_->send(socket, stateless_message(name, message.dump()));
    });
}

void CollabRoomArea::close_room(std::string const& key, std::string const& reason)
{
    std::lock_guard lock(rooms_->mutex);
    // Collected first and erased afterwards, because erasing inside for_each_room() would
    // invalidate the iterator it is using. The plain pointers hold because the lock keeps the
    // sockets list unchanged.
    std::vector<std::pair<CollabRooms::Socket*, std::string>> closed;
    rooms_->for_each_room(key, [&](CollabRooms::Socket& socket, std::string const& name) {
        // Queued while the room is still joined. Erasing the room later does not take the message
        // back out of the outbox.
        rooms_->send(socket, close_message(name, reason));
        closed.emplace_back(&socket, name);
    });
    // A closed room hears nothing more from its sockets, nor they from it, until they join again:
    // a change already on its way in is not forwarded after the close.
    for (auto const& [socket, name] : closed) {
        socket->rooms.erase(name);
    }
}

void CollabRoomArea::ping()
{
    std::lock_guard lock(rooms_->mutex);
    for (auto& socket : rooms_->sockets) {
        // A single byte with no room name in front, so it concerns the connection and not a page.
        rooms_->send_even_if_silent(*socket, std::string(1, '\x09'));
    }
}

void CollabRoomArea::send_raw(std::vector<std::uint8_t> bytes)
{
    std::lock_guard lock(rooms_->mutex);
    for (auto& socket : rooms_->sockets) {
        rooms_->send_even_if_silent(*socket, std::string(bytes.begin(), bytes.end()));
    }
}

void CollabRoomArea::drop_all()
{
    std::lock_guard lock(rooms_->mutex);
    for (auto& socket : rooms_->sockets) {
        // The flag is set before the wake-up, so the writer finds it when it comes round. It then
        // cuts the connection and ends serve(), which means sockets() falls only some time after
        // this call has returned.
        socket->drop = true;
        CollabRooms::wake(socket);
    }
}

}  // namespace standin
