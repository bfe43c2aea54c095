// A room's content, epochs, refusals, saves and offline edits.

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "collab/room.h"
#include "collab/stateless.h"
#include "collab/yjs/json.h"
#include "collab/yjs/update.h"
#include "document/json.h"
#include "util/base64.h"

namespace collab::room {
namespace {

using namespace reaction;

document::Document doc(std::string_view content)
{
    auto read = document::Document::from_page_content(fmt::format(R"({{"type":"doc","content":{}}})", content));
    EXPECT_TRUE(read) << content;
    return read ? *read : document::Document::empty();
}

std::string paragraphs(std::initializer_list<std::string_view> texts)
{
    std::string list = "[";
    for (auto text : texts) {
        list += fmt::format(R"({}{{"type":"paragraph","content":[{{"type":"text","text":"{}"}}]}})", list.size() > 1 ? "," : "", text);
    }
    return list + "]";
}

// The frame's message as the room's peer reads it.
wire::Message message_of(Bytes const& frame)
{
    auto read = wire::read(frame);
    EXPECT_TRUE(read);
    return std::get<wire::RoomMessage>(*read).message;
}

// The update a peer document holding `content` would send.
Bytes update_holding(std::string_view content, std::uint64_t client)
{
    page::SharedPage page(client);
    auto const document = doc(content);
    return page.doc().transact_update([&](yjs::Transaction& t) {
        std::vector<page::Any> nodes;
        for (auto const& node : document.root()->children()) {
            nodes.push_back(*yjs::parse_json(document::json::to_json(node)));
        }
        page::insert_nodes(t, page.fragment(), 0, nodes);
    });
}

std::string live(std::uint64_t epoch) { return fmt::format(R"({{"type":"live","epoch":{}}})", epoch); }

// A room that received `content` and is open for writing.
Room open_room(std::string_view content, std::uint64_t client)
{
    Room room("page-1", client);
    room.set_role(CollaborationRole::Editor);
    room.receive(wire::SyncStep2{update_holding(content, 100)});
    EXPECT_EQ(room.state(), RoomState::Open);
    return room;
}

TEST(Room, NewRoom)
{
    Room room("page-1");
    EXPECT_EQ(room.name().substr(0, 12), std::string("page:page-1") + '\0');
    EXPECT_EQ(room.name().size(), 12u + 32u);
    EXPECT_NE(Room("page-1").name(), room.name());
    EXPECT_EQ(room.held(), Held::empty());
    EXPECT_EQ(room.join_frame(), wire::sync(room.name(), 0, Bytes{0}));
    EXPECT_EQ(room.save_state(), SaveState::Unsaved);
    EXPECT_EQ(room.write(doc(paragraphs({"a"})), doc(paragraphs({"b"}))), std::nullopt);
}

TEST(Room, EmptyRoomAsksForConversionOrIsUnavailableToViewers)
{
    Room editor("page-1");
    EXPECT_EQ(editor.receive(wire::SyncStep2{Bytes{0, 0}}), (Reactions{Changed{}, Convert{}}));
    EXPECT_EQ(editor.state(), RoomState::Joining);

    Room viewer("page-1");
    viewer.set_role(CollaborationRole::Viewer);
    EXPECT_EQ(viewer.receive(wire::SyncStep2{Bytes{0, 0}}), (Reactions{Changed{}, Unavailable{}}));
}

TEST(Room, ContentArrivesAndOpens)
{
    Room room("page-1");
    EXPECT_EQ(room.receive(wire::SyncStep2{update_holding(paragraphs({"hello"}), 100)}), (Reactions{Changed{}, Opened{}, SaveStatus{}}));
    EXPECT_EQ(room.state(), RoomState::Open);
    EXPECT_EQ(room.save_state(), SaveState::Saved);
    EXPECT_EQ(room.content().value(), doc(paragraphs({"hello"})));
    EXPECT_EQ(room.held(), Held::unknown());

    // A "live" message before the content: the content then opens the room through the update.
    Room later("page-1");
    EXPECT_EQ(later.receive(wire::Stateless{live(7)}), (Reactions{SaveStatus{}}));
    EXPECT_EQ(later.receive(wire::Update{update_holding(paragraphs({"x"}), 100)}), (Reactions{Opened{}, Changed{}, SaveStatus{}}));
    EXPECT_EQ(later.held(), Held::known(7));
    EXPECT_EQ(later.held().credential("grant"), "grant 7");
    EXPECT_EQ(Held::unknown().credential("grant"), "grant unknown");
    EXPECT_EQ(Held::empty().credential("grant"), "grant");
}

TEST(Room, EpochsAreKeptOnce)
{
    Room room("page-1");
    EXPECT_EQ(room.receive(wire::Stateless{R"({"type":"epoch","epoch":3})"}), Reactions{});
    EXPECT_EQ(room.epoch(), 3u);
    EXPECT_EQ(room.receive(wire::Stateless{live(4)}), (Reactions{EpochEnded{}}));
    EXPECT_EQ(room.receive(wire::Stateless{R"({"type":"epoch","epoch":5,"snapshot":"AAA="})"}), (Reactions{EpochEnded{}}));
    EXPECT_EQ(room.epoch(), 3u);
    // A snapshot that is not Base64 is logged and ignored.
    EXPECT_EQ(room.receive(wire::Stateless{R"({"type":"epoch","epoch":3,"snapshot":"!!"})"}), Reactions{});
    // Unreadable stateless texts are ignored.
    EXPECT_EQ(room.receive(wire::Stateless{R"({"type":"live","epoch":3} x)"}), Reactions{});
}

TEST(Room, RefusalsAndClosesByReason)
{
    struct Case {
        wire::Message message;
        Reaction reaction;
    };
    std::vector<Case> const cases{
        {wire::PermissionDenied{"room-full"}, Unavailable{}},
        {wire::PermissionDenied{"grant-invalid"}, Refused{true}},
        {wire::PermissionDenied{"Grant-Invalid"}, Refused{false}},
        {wire::PermissionDenied{"epoch-ended"}, EpochEnded{}},
        {wire::PermissionDenied{"anything"}, Refused{false}},
        {wire::Close{"access-changed"}, Refused{true}},
        {wire::Close{"grant-expired"}, Refused{true}},
        {wire::Close{"epoch-ended"}, EpochEnded{}},
        {wire::Close{"room-full"}, Refused{false}},
        {wire::Close{""}, Refused{false}},
        {wire::AuthRequested{}, Authenticate{}},
        {wire::Stateless{R"({"type":"source-changed"})"}, Convert{}},
        {wire::Stateless{R"({"type":"convert-refused"})"}, Unavailable{}},
    };
    for (auto const& c : cases) {
        Room room("page-1");
        EXPECT_EQ(room.receive(c.message), Reactions{c.reaction}) << c.message.index();
    }
    Room room("page-1");
    EXPECT_EQ(room.receive(wire::Authenticated{false}), Reactions{});
    EXPECT_EQ(room.receive(wire::Ignored{}), Reactions{});
}

// The service may authenticate an editor's room with a read-only scope and then refuse every change
// the room sends. The room then acts as a viewer's: it sends nothing more, does not ask to fill an
// empty room, and a save point from the service never makes the refused change look saved.
TEST(Room, AReadOnlyScopeKeepsTheWritersChangesLocal)
{
    auto const server_state = update_holding(paragraphs({"one"}), 100);
    page::SharedPage server(7);
    ASSERT_TRUE(server.doc().apply_update(server_state));
    auto const saved = util::base64::encode(yjs::encode_snapshot(server.doc().snapshot()));

    Room room = open_room(paragraphs({"one"}), 1);
    ASSERT_TRUE(room.content());
    EXPECT_FALSE(room.holds_refused_changes());
    // Typed before the scope was known (offline, or before the authentication's answer): it went
    // out, or was lost on the way, and the service will not take it.
    ASSERT_TRUE(room.write(doc(paragraphs({"one"})), doc(paragraphs({"one!"}))));
    EXPECT_FALSE(room.holds_refused_changes());
    EXPECT_EQ(room.receive(wire::Authenticated{true}), (Reactions{ReadOnly{true}}));
    EXPECT_EQ(room.receive(wire::Authenticated{true}), Reactions{});  // told once
    EXPECT_EQ(room.role(), CollaborationRole::Viewer);
    EXPECT_TRUE(room.holds_refused_changes());
    EXPECT_EQ(room.write(doc(paragraphs({"one!"})), doc(paragraphs({"one!!"}))), std::nullopt);

    // The service's sync step is answered without the change it would refuse.
    auto const server_vector = yjs::encode_state_vector(server.doc().state_vector());
    auto answer = room.receive(wire::SyncStep1{server_vector});
    ASSERT_EQ(answer.size(), 1u);
    auto const reply = std::get<wire::SyncStep2>(message_of(std::get<Send>(answer[0]).frame));
    ASSERT_TRUE(server.doc().apply_update(reply.payload));
    auto const on_server = [&] {
        Room reader("page-1", 9);
        reader.receive(wire::SyncStep2{server.doc().encode_state_as_update()});
        return reader.content().value();
    };
    EXPECT_EQ(on_server(), doc(paragraphs({"one"})));

    // The service's save point lacks the refused change: the page is not saved, and the writer's
    // text stays in the room's document.
    EXPECT_EQ(room.receive(wire::Stateless{fmt::format(R"({{"type":"saved","snapshot":"{}"}})", saved)}), (Reactions{SaveStatus{}}));
    EXPECT_EQ(room.save_state(), SaveState::Unsaved);
    EXPECT_TRUE(room.holds_refused_changes());
    EXPECT_EQ(room.content().value(), doc(paragraphs({"one!"})));

    // A later authentication with the full scope gives the grant's role back, and the next sync
    // carries the change the service refused.
    EXPECT_EQ(room.receive(wire::Authenticated{false}), (Reactions{ReadOnly{false}}));
    EXPECT_EQ(room.role(), CollaborationRole::Editor);
    EXPECT_FALSE(room.holds_refused_changes());
    answer = room.receive(wire::SyncStep1{server_vector});
    ASSERT_EQ(answer.size(), 1u);
    ASSERT_TRUE(server.doc().apply_update(std::get<wire::SyncStep2>(message_of(std::get<Send>(answer[0]).frame)).payload));
    EXPECT_EQ(on_server(), doc(paragraphs({"one!"})));
    EXPECT_TRUE(room.write(doc(paragraphs({"one!"})), doc(paragraphs({"one!!"}))));

    // An empty room is not filled from a read-only room.
    Room empty("page-1");
    empty.set_role(CollaborationRole::Owner);
    empty.receive(wire::Authenticated{true});
    EXPECT_EQ(empty.receive(wire::SyncStep2{Bytes{0, 0}}), (Reactions{Changed{}, Unavailable{}}));
}

TEST(Room, SaveStates)
{
    Room room = open_room(paragraphs({"one"}), 1);
    EXPECT_EQ(room.save_state(), SaveState::Saved);
    ASSERT_TRUE(room.content());
    ASSERT_TRUE(room.write(doc(paragraphs({"one"})), doc(paragraphs({"one!"}))));
    EXPECT_EQ(room.save_state(), SaveState::Unsaved);

    auto const snapshot = util::base64::encode(yjs::encode_snapshot(room.page().doc().snapshot()));
    EXPECT_EQ(room.receive(wire::Stateless{fmt::format(R"({{"type":"saved","snapshot":"{}"}})", snapshot)}), (Reactions{SaveStatus{}}));
    EXPECT_EQ(room.save_state(), SaveState::Saved);

    EXPECT_EQ(room.receive(wire::Stateless{R"({"type":"too-large"})"}), (Reactions{SaveStatus{}}));
    room.receive(wire::Stateless{fmt::format(R"({{"type":"saved","snapshot":"{}"}})", snapshot)});
    EXPECT_EQ(room.save_state(), SaveState::TooLarge);
}

TEST(Room, WritesTheSmallestChangeAndPeersConverge)
{
    Room a = open_room(paragraphs({"one", "two", "three"}), 1);
    Room b("page-1", 2);
    b.set_role(CollaborationRole::Editor);
    // B joins: A answers B's state vector with everything B lacks.
    auto reply = a.receive(message_of(b.join_frame()));
    ASSERT_EQ(reply.size(), 1u);
    b.receive(message_of(std::get<Send>(reply[0]).frame));
    ASSERT_EQ(b.content().value(), doc(paragraphs({"one", "two", "three"})));
    ASSERT_TRUE(a.content());

    auto const before = doc(paragraphs({"one", "two", "three"}));
    EXPECT_EQ(a.write(before, before), std::nullopt);
    auto const edited = doc(paragraphs({"one", "tw0", "three"}));
    auto frame = a.write(before, edited);
    ASSERT_TRUE(frame);
    b.receive(message_of(*frame));
    EXPECT_EQ(b.content().value(), edited);
    // Only the one changed paragraph was touched: B's elements are the ones it had.
    auto sv = b.page().doc().state_vector();
    EXPECT_EQ(sv.size(), 2u);

    // A change against an old that does not match the shared content's node count replaces all.
    auto replaced = a.write(doc(paragraphs({"x"})), doc(paragraphs({"only"})));
    ASSERT_TRUE(replaced);
    b.receive(message_of(*replaced));
    EXPECT_EQ(b.content().value(), doc(paragraphs({"only"})));
}

TEST(Room, OfflineEditsOverlappingOthersKeepBoth)
{
    auto const base = doc(paragraphs({"shared start", "middle"}));
    Room a = open_room(paragraphs({"shared start", "middle"}), 1);
    Room b = open_room(paragraphs({"shared start", "middle"}), 3);
    ASSERT_TRUE(a.content());
    ASSERT_TRUE(b.content());

    // B's writer changes the first paragraph while A is offline.
    auto from_b = b.write(base, doc(paragraphs({"shared start, by B", "middle"})));
    ASSERT_TRUE(from_b);
    // A reconnects and takes B's change in before its writer's view has read it; the writer's own
    // offline change to the same paragraph, made against the older content, comes after.
    a.receive(message_of(*from_b));
    auto from_a = a.write(base, doc(paragraphs({"A says: shared start", "middle"})));
    ASSERT_TRUE(from_a);
    b.receive(message_of(*from_a));

    auto const merged_a = a.content().value();
    auto const merged_b = b.content().value();
    EXPECT_EQ(merged_a, merged_b);
    EXPECT_EQ(merged_a, doc(paragraphs({"A says: shared start, by B", "middle"})));
}

TEST(Room, ConvertFillsAnEmptyRoom)
{
    Room room("page-1");
    auto const page = doc(paragraphs({"from the service"}));
    auto frame = room.convert(page, 42);
    auto message = std::get<wire::Stateless>(message_of(frame));
    EXPECT_TRUE(message.text.starts_with(R"({"type":"convert","state":")"));
    EXPECT_TRUE(message.text.ends_with(R"(","sourceRevision":42})"));
    auto const state = util::base64::decode(message.text.substr(27, message.text.size() - 27 - 22));
    ASSERT_TRUE(state);
    Room other("page-1");
    other.receive(wire::SyncStep2{*state});
    EXPECT_EQ(other.content().value(), page);
    EXPECT_TRUE(room.page().doc().state_vector().empty());
}

TEST(Room, UnreadableUpdatesChangeNothing)
{
    Room room("page-1");
    EXPECT_EQ(room.receive(wire::Update{Bytes{0xFF, 0xFF}}), Reactions{});
    EXPECT_EQ(room.receive(wire::SyncStep1{Bytes{0x05}}), Reactions{});
    EXPECT_EQ(room.state(), RoomState::Joining);
}

}  // namespace
}  // namespace collab::room

namespace collab::room {
namespace {

// The paragraphs' texts of a page of plain paragraphs.
std::vector<std::string> texts_of(document::Document const& page)
{
    std::vector<std::string> texts;
    for (auto const& paragraph : page.root()->children()) {
        std::string text;
        for (auto const& child : paragraph->children()) {
            text += child->text();
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

document::Document page_of(std::vector<std::string> const& texts)
{
    std::string list = "[";
    for (auto const& text : texts) {
        list += fmt::format(R"({}{{"type":"paragraph","content":[{{"type":"text","text":"{}"}}]}})", list.size() > 1 ? "," : "", text);
    }
    return doc(list + "]");
}

// Two writers insert words while their changes travel late and their views lag behind what their
// rooms took in; in the end both pages are equal and hold every word either wrote.
TEST(Room, LateViewsAndLateDeliveryLoseNoWords)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        auto const start = std::vector<std::string>{"alpha beta", "gamma", "delta epsilon"};
        struct Side {
            Room room;
            document::Document view;
            std::vector<Bytes> outbox;
        };
        std::array<Side, 2> sides{Side{open_room(paragraphs({"alpha beta", "gamma", "delta epsilon"}), 10), page_of(start), {}},
                                  Side{open_room(paragraphs({"alpha beta", "gamma", "delta epsilon"}), 20), page_of(start), {}}};
        for (auto& side : sides) {
            side.view = side.room.content().value();
        }
        std::vector<std::string> words;
        for (int step = 0; step < 30; ++step) {
            auto& side = sides[random() % 2];
            auto& other = sides[&side == &sides[0] ? 1 : 0];
            switch (random() % 3) {
            case 0: {  // a word typed into the writer's view
                auto texts = texts_of(side.view);
                auto& text = texts[random() % texts.size()];
                // Between words, so that a later word never splits an earlier one.
                std::vector<std::size_t> gaps{0, text.size()};
                for (std::size_t i = 0; i < text.size(); ++i) {
                    if (text[i] == ' ') {
                        gaps.push_back(i);
                    }
                }
                std::size_t const at = gaps[random() % gaps.size()];
                std::string word = fmt::format(" w{}x{} ", seed, step);
                text.insert(at, word);
                words.push_back(fmt::format("w{}x{}", seed, step));
                auto next = page_of(texts);
                if (auto frame = side.room.write(side.view, next)) {
                    side.outbox.push_back(*frame);
                }
                side.view = next;
                break;
            }
            case 1:  // the other room takes in what was sent so far
                for (auto const& frame : side.outbox) {
                    other.room.receive(message_of(frame));
                }
                side.outbox.clear();
                break;
            case 2:  // the writer's view catches up with its room
                side.view = side.room.content().value();
                break;
            }
        }
        for (int round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < 2; ++i) {
                for (auto const& frame : sides[i].outbox) {
                    sides[1 - i].room.receive(message_of(frame));
                }
                sides[i].outbox.clear();
            }
        }
        auto const a = sides[0].room.content().value();
        auto const b = sides[1].room.content().value();
        ASSERT_EQ(a, b) << "seed " << seed;
        std::string all;
        for (auto const& text : texts_of(a)) {
            all += text + "\n";
        }
        for (auto const& word : words) {
            EXPECT_NE(all.find(word), std::string::npos) << "seed " << seed << ": " << word << " lost from\n" << all;
        }
    }
}

}  // namespace
}  // namespace collab::room

#include "util/log.h"

namespace collab::room {
namespace {

TEST(Room, MergingTheWritersOwnChangesIsLogged)
{
    util::log::init(util::log::Filter::parse("collab::room=info"), util::log::Style::never);
    Room a = open_room(paragraphs({"one"}), 1);
    Room b = open_room(paragraphs({"one"}), 3);
    ASSERT_TRUE(a.content());
    auto const before = yjs::encode_state_vector(a.page().doc().state_vector());
    auto from_b = b.write(doc(paragraphs({"one"})), doc(paragraphs({"one, B"})));
    ASSERT_TRUE(a.write(doc(paragraphs({"one"})), doc(paragraphs({"A: one"}))));

    ::testing::internal::CaptureStderr();
    a.receive(message_of(*from_b));
    a.write(doc(paragraphs({"A: one"})), doc(paragraphs({"A: one!"})));
    a.receive(wire::SyncStep1{before});
    util::log::flush();
    std::string const logged = ::testing::internal::GetCapturedStderr();
    util::log::init(util::log::Filter::parse("warn"), util::log::Style::never);
    EXPECT_NE(logged.find("changes from the room were still unread; the shared document merges both"), std::string::npos) << logged;
    EXPECT_NE(logged.find("made while the room was out of reach go to the room now"), std::string::npos) << logged;
}

}  // namespace
}  // namespace collab::room

namespace collab::room {
namespace {

// Others' changes taken in one by one can leave a format without effect that the writer's view,
// taking them in all at once when it reads the page, deletes: a change of the writer's that must
// reach the others, or the service's save point never covers the writer's document again.
TEST(Room, FormatsTidiedAsTheWritersViewCatchesUpReachThePeers)
{
    // The format at the start of a text, where the tidying of a whole text looks.
    auto const plain = paragraphs({"bc"});
    auto const bolded = R"([{"type":"paragraph","content":[{"type":"text","text":"b","marks":[{"type":"bold"}]},{"type":"text","text":"c"}]}])";
    Room ours = open_room(plain, 1);
    Room server = open_room(plain, 7);
    ASSERT_TRUE(ours.content());
    // Two others at once: one bolds the "b" that the other deletes.
    Room bolding = open_room(plain, 3);
    Room deleting = open_room(plain, 5);
    ASSERT_TRUE(bolding.content());
    ASSERT_TRUE(deleting.content());
    auto const bold = bolding.write(doc(plain), doc(bolded));
    auto const removed = deleting.write(doc(plain), doc(paragraphs({"c"})));
    ASSERT_TRUE(bold && removed);

    // Everything our room sends reaches the service, which takes the others' changes as we do.
    auto to_server = [&](Reactions const& reactions) {
        for (auto const& reaction : reactions) {
            if (auto const* send = std::get_if<Send>(&reaction)) {
                server.receive(message_of(send->frame));
            }
        }
    };
    server.receive(message_of(*bold));
    server.receive(message_of(*removed));
    // Both arrive before the writer's view reads the page.
    to_server(ours.receive(message_of(*bold)));
    to_server(ours.receive(message_of(*removed)));
    EXPECT_EQ(ours.content().value(), doc(paragraphs({"c"})));
    auto const tidied = ours.take_tidied();
    ASSERT_TRUE(tidied);
    server.receive(message_of(*tidied));
    EXPECT_EQ(ours.take_tidied(), std::nullopt) << "sent once";

    auto const snapshot = util::base64::encode(yjs::encode_snapshot(server.page().doc().snapshot()));
    ours.receive(wire::Stateless{fmt::format(R"({{"type":"saved","snapshot":"{}"}})", snapshot)});
    EXPECT_EQ(ours.save_state(), SaveState::Saved);
}

}  // namespace
}  // namespace collab::room
