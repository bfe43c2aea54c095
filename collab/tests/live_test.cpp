// Live pages over the stand-in: convergence, offline edits and reconnects.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "collab/tests/live_writer.h"
#include "testing/service/demo.h"
#include "testing/service/library.h"
#include "util/log_capture.h"

namespace collab::session::live {
namespace {

TEST_F(LivePages, TwoWritersConverge)
{
    seed("p1", paragraphs({"one", "two"}));
    Writer a(*endpoint, "p1");
    Writer b(*endpoint, "p1");
    ASSERT_TRUE(until({&a, &b}, [&] { return a.room.state() == room::RoomState::Open && b.room.state() == room::RoomState::Open; }));
    EXPECT_EQ(a.page, doc(paragraphs({"one", "two"})));
    EXPECT_EQ(a.room.epoch(), 1u);

    a.edit(doc(paragraphs({"one by A", "two"})));
    b.edit(doc(paragraphs({"one", "two by B"})));
    auto const both = doc(paragraphs({"one by A", "two by B"}));
    ASSERT_TRUE(until({&a, &b}, [&] { return a.page == both && b.page == both; }));
    // A room that holds nothing yet authenticates with the grant alone.
    EXPECT_TRUE(rooms().credentials().front().starts_with("grant-project-1-"));
    EXPECT_EQ(rooms().credentials().front().find(' '), std::string::npos);
}

TEST_F(LivePages, AnOfflineWriterReturnsItsEditsOnReconnect)
{
    seed("p2", paragraphs({"shared"}));
    Writer a(*endpoint, "p2");
    Writer b(*endpoint, "p2");
    ASSERT_TRUE(until({&a, &b}, [&] { return a.room.state() == room::RoomState::Open && b.room.state() == room::RoomState::Open; }));

    rooms().drop_all();
    ASSERT_TRUE(until({&a, &b}, [&] {
        return a.heard_last(event::Disconnected{}) && b.heard_last(event::Disconnected{});
    }));
    // A writes while offline; B comes back first and writes in the same paragraph.
    a.edit(doc(paragraphs({"A offline: shared"})));
    b.dispatcher->advance_clock(500ms);
    ASSERT_TRUE(until({&b}, [&] { return b.back(); }));
    b.edit(doc(paragraphs({"shared, B online"})));
    // A returns a while later: both edits are kept.
    a.dispatcher->advance_clock(500ms);
    auto const merged = doc(paragraphs({"A offline: shared, B online"}));
    ASSERT_TRUE(until({&a, &b}, [&] { return a.page == merged && b.page == merged; }));
}

TEST_F(LivePages, ClosesAndRefusalsReachTheRoom)
{
    struct Case {
        std::optional<std::string> deny;
        std::optional<std::string> close;
        room::Reaction outcome;
    };
    std::vector<Case> const cases{
        {"grant-invalid", std::nullopt, room::reaction::Refused{true}},
        {"room-full", std::nullopt, room::reaction::Unavailable{}},
        {"epoch-ended", std::nullopt, room::reaction::EpochEnded{}},
        {"no-access", std::nullopt, room::reaction::Refused{false}},
        {std::nullopt, "access-changed", room::reaction::Refused{true}},
        {std::nullopt, "grant-expired", room::reaction::Refused{true}},
        {std::nullopt, "epoch-ended", room::reaction::EpochEnded{}},
        {std::nullopt, "room-full", room::reaction::Refused{false}},
    };
    seed("p3", paragraphs({"text"}));
    for (auto const& c : cases) {
        rooms().deny(c.deny);
        Writer writer(*endpoint, "p3");
        if (c.close) {
            ASSERT_TRUE(until({&writer}, [&] { return writer.room.state() == room::RoomState::Open; }));
            rooms().close_room(standin::CollabRoomArea::page_key("p3"), *c.close);
        }
        ASSERT_TRUE(until({&writer}, [&] { return !writer.outcomes.empty(); })) << c.deny.value_or(*c.close);
        EXPECT_EQ(writer.outcomes.front(), c.outcome) << c.deny.value_or(*c.close);
    }
    rooms().deny(std::nullopt);
}

TEST_F(LivePages, AnEmptyRoomIsFilledByConversion)
{
    Writer writer(*endpoint, "p4");
    writer.source = doc(paragraphs({"from the saved page"}));
    ASSERT_TRUE(until({&writer}, [&] { return writer.room.state() == room::RoomState::Open; }));
    EXPECT_EQ(writer.page, writer.source);
    EXPECT_EQ(rooms().epoch(standin::CollabRoomArea::page_key("p4")), 1u);
}

TEST_F(LivePages, SilenceAndDropsReconnectWithBackOff)
{
    seed("p5", paragraphs({"text"}));
    Writer writer(*endpoint, "p5");
    ASSERT_TRUE(until({&writer}, [&] { return writer.room.state() == room::RoomState::Open; }));

    // Malformed bytes and pings change nothing; 45 s of silence loses the socket. The silence counts
    // from the last thing heard, so everything the room sends must have been read before the clock
    // moves: a reply still on its way (the room's answer to the opening exchange can be) would
    // rightly keep the socket past the 45 s. So the room falls silent first, then sends the ping and
    // the malformed bytes, which arrive after whatever it queued before; their warning says that
    // all of it was read.
    rooms().set_silent(true);
    rooms().ping();
    rooms().send_raw({0x01, 0x61, 0x04});
    ASSERT_TRUE(until({&writer}, [] {
        return std::ranges::any_of(util::log::capture::records(), [](auto const& record) {
            return record.message.find("message type 4") != std::string::npos;
        });
    }));
    writer.dispatcher->advance_clock(44s);
    writer.pump();
    EXPECT_FALSE(writer.heard_last(event::Disconnected{}));
    // The socket closes on the I/O thread, which a loaded machine may not have run yet.
    writer.dispatcher->advance_clock(1s);
    ASSERT_TRUE(until({&writer}, [&] { return writer.heard_last(event::Disconnected{}); }));
    rooms().set_silent(false);

    // Upgrades refused three times: 0.5 s, then 2 s, then 5 s before each next attempt.
    for (int i = 0; i < 3; ++i) {
        service->script("GET", standin::CollabRoomArea::path, standin::Script::respond(standin::Reply::empty(503)));
    }
    auto const upgrades = [&] { return service->requests_to("GET", standin::CollabRoomArea::path).size(); };
    std::size_t const before = upgrades();
    std::size_t attempt = 0;
    for (auto delay : {500ms, 2000ms, 5000ms}) {
        auto const losses = writer.losses();
        writer.dispatcher->advance_clock(delay - 1ms);
        writer.pump();
        EXPECT_EQ(upgrades(), before + attempt) << delay.count();
        writer.dispatcher->advance_clock(1ms);
        ASSERT_TRUE(until({&writer}, [&] { return writer.losses() == losses + 1; })) << delay.count();
        EXPECT_EQ(upgrades(), before + ++attempt);
    }
    writer.dispatcher->advance_clock(10s);
    ASSERT_TRUE(until({&writer}, [&] { return writer.back(); }));

    // A dropped socket: lost, and open again after 0.5 s since the last opening succeeded.
    auto const opened = upgrades();
    rooms().drop_all();
    ASSERT_TRUE(until({&writer}, [&] { return writer.heard_last(event::Disconnected{}); }));
    writer.dispatcher->advance_clock(499ms);
    writer.pump();
    EXPECT_EQ(upgrades(), opened);
    writer.dispatcher->advance_clock(1ms);
    ASSERT_TRUE(until({&writer}, [&] { return upgrades() == opened + 1 && rooms().sockets() == 1; }));
}

// The stand-in program's live pages: a page of the library is served from its stored content, and
// its room, kept in the program's file, comes back after a restart as the writers left it, so a
// writer who reconnects merges with the same history instead of meeting a second copy of the text.
TEST_F(LivePages, ALibraryPageIsServedLiveAndItsRoomOutlivesARestart)
{
    auto const folder = std::filesystem::temp_directory_path() / fmt::format("collab-live-{}", ::getpid());
    std::filesystem::remove_all(folder);
    auto file = standin::demo::DemoFile::open(folder / "service.sqlite").value();
    std::string page_id;
    {
        auto lock = service->lock();
        auto& library = standin::demo::library_of(*service);
        page_id = library.pages.front()["id"].get<std::string>();
        library.content(page_id)->text = standin::page_content(standin::Json::parse(paragraphs({"Kept in the room."})));
        rooms().open_live_pages(library);
    }
    std::string const key = standin::CollabRoomArea::page_key(page_id);
    Writer writer(*endpoint, page_id);
    ASSERT_TRUE(until({&writer}, [&] { return writer.room.state() == room::RoomState::Open; }));
    EXPECT_EQ(writer.page, doc(paragraphs({"Kept in the room."})));
    EXPECT_EQ(rooms().epoch(key), 1u);
    auto const edited = doc(paragraphs({"Kept in the room.", "Typed live."}));
    writer.edit(edited);
    ASSERT_TRUE(until({&writer}, [&] {
        auto lock = service->lock();
        return standin::demo::library_of(*service).content(page_id)->text.find("Typed live.") != std::string::npos;
    })) << "the room saves into the page";
    auto const state = rooms().state(key);
    {
        auto lock = service->lock();
        ASSERT_TRUE(file.keep_rooms(rooms()));
    }

    // The same address again, the rooms back from the file before any socket can join one.
    auto const port = static_cast<std::uint16_t>(std::stoi(service->http_origin().substr(service->http_origin().rfind(':') + 1)));
    service.reset();
    service = standin::Service::start({.http_port = port, .seeded_chats = false});
    {
        auto lock = service->lock();
        ASSERT_TRUE(file.restore_rooms(rooms()));
        rooms().open_live_pages(standin::demo::library_of(*service));
    }
    EXPECT_EQ(rooms().state(key), state);
    EXPECT_EQ(rooms().epoch(key), 1u);
    writer.dispatcher->advance_clock(10s);
    ASSERT_TRUE(until({&writer}, [&] { return writer.back(); }));
    Writer newcomer(*endpoint, page_id);
    ASSERT_TRUE(until({&writer, &newcomer}, [&] { return newcomer.room.state() == room::RoomState::Open; }));
    EXPECT_EQ(newcomer.page, edited);
    EXPECT_EQ(writer.page, edited);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace collab::session::live
