// Live pages against a second, independent server of the collaboration protocol
// (testing/collab/live-server.mjs, @hocuspocus/server with @hocuspocus/provider as a second writer),
// so that what our stand-in and our client might both have misread shows up. The live connection
// task runs on the application's clock over real sockets; the grant comes from a gateway that skips
// the REST step, since this server knows nothing of grants beyond the token it checks.

#include <gtest/gtest.h>

#include <atomic>

#include "collab/session/runtime_clock.h"
#include "collab/session/upgrade.h"
#include "collab/tests/live_writer.h"
#include "collab/yjs/tests/peer/node_peer.h"
#include "testing/paths/checkout_path.h"

namespace collab::session::live {
namespace {

using Json = nlohmann::ordered_json;

class FixedGrant : public Gateway {
public:
    FixedGrant(std::string token, std::shared_ptr<Upgrades> upgrades, api::Url url)
        : token_(std::move(token)), upgrades_(std::move(upgrades)), url_(std::move(url))
    {
    }
    api::Call<GrantResult> request_grant() override
    {
        return api::Call<GrantResult>::ready(GrantReply{token_, CollaborationRole::Editor});
    }
    api::Call<Handshake> handshake() override
    {
        if (!reachable) {
            return api::Call<Handshake>::ready(std::unexpected(std::string("the server is out of reach")));
        }
        return upgrades_->handshake(url_);
    }

    // While false, every opening fails as on a machine that went offline.
    std::atomic<bool> reachable = true;

private:
    std::string token_;
    std::shared_ptr<Upgrades> upgrades_;
    api::Url url_;
};

class LiveServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Node 20 offers the WebSocket that the provider needs only behind this flag.
        server.emplace(test_paths::checkout_path(COLLAB_LIVE_SERVER).string(), std::vector<std::string>{"--experimental-websocket"});
        port = server->answer()["port"].get<int>();
        runtime = api::IoRuntime::start();
        upgrades = websocket_upgrades(api::websocket_client_builder().value().build(*runtime).value());
        clock = runtime_clock(*runtime);
    }

    void TearDown() override
    {
        writers.clear();
        server.reset();
    }

    Writer& writer(std::string token = "fixed-token", std::string_view page_id = "p1")
    {
        return writer_over(grant(std::move(token)), page_id);
    }
    std::shared_ptr<FixedGrant> grant(std::string token = "fixed-token")
    {
        auto address = *api::Url::parse(fmt::format("http://127.0.0.1:{}", port));
        return std::make_shared<FixedGrant>(std::move(token), upgrades, address);
    }
    Writer& writer_over(std::shared_ptr<FixedGrant> gateway, std::string_view page_id = "p1")
    {
        writers.push_back(std::make_unique<Writer>(std::move(gateway), page_id, clock, quiet));
        return *writers.back();
    }

    // A writer whose empty page was filled from its saved content.
    // The live connection's limits for the writers made from now on.
    QuietLimits quiet;

    Writer& opened(std::initializer_list<std::string_view> content, std::shared_ptr<FixedGrant> gateway = nullptr)
    {
        Writer& made = writer_over(gateway ? std::move(gateway) : grant());
        made.source = doc(paragraphs(content));
        EXPECT_TRUE(until([&] { return made.room.state() == room::RoomState::Open; }));
        return made;
    }

    // Runs the writers until `done` holds; the socket and the server take real, if short, time.
    bool until(std::function<bool()> const& done, std::chrono::seconds limit = 10s)
    {
        auto const give_up = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < give_up) {
            for (auto& each : writers) {
                each->pump();
            }
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    // The server's document of a writer's room: the room's name up to its U+0000, after which the
    // name tells this writer's rooms apart.
    static std::string document_of(Writer const& writer)
    {
        auto const& name = writer.room.name();
        return name.substr(0, name.find('\0'));
    }

    // The page's paragraphs' texts as the server's document (or a provider writer) holds them.
    std::vector<std::string> texts(Json const& where)
    {
        Json command = where;
        command["op"] = "read";
        std::vector<std::string> result;
        auto const answer = server->call(command);
        for (auto const& paragraph : answer["paragraphs"]) {
            result.push_back(paragraph["text"].get<std::string>());
        }
        return result;
    }
    std::vector<std::string> on_server(Writer const& of) { return texts({{"name", document_of(of)}}); }
    std::vector<std::string> at(std::string const& provider) { return texts({{"writer", provider}}); }

    static std::vector<std::string> texts_of(document::Document const& page)
    {
        std::vector<std::string> result;
        for (auto const& node : page.root()->children()) {
            std::string text;
            for (auto const& child : node->children()) {
                text += child->text();
            }
            result.push_back(std::move(text));
        }
        return result;
    }

    std::optional<yjs::testing::NodePeer> server;
    int port = 0;
    std::optional<api::IoRuntime> runtime;
    std::shared_ptr<Upgrades> upgrades;
    std::shared_ptr<runtime::Clock> clock;
    std::vector<std::unique_ptr<Writer>> writers;
};

TEST_F(LiveServer, AuthenticatesOpensAnEmptyPageAndWritesIt)
{
    Writer& refused = writer("someone-else");
    ASSERT_TRUE(until([&] { return !refused.outcomes.empty(); }));
    EXPECT_EQ(refused.outcomes.front(), room::Reaction(room::reaction::Refused{false}));

    Writer& writing = opened({"one", "two"});
    EXPECT_EQ(writing.page, doc(paragraphs({"one", "two"})));
    EXPECT_EQ(writing.room.epoch(), 1u);
    EXPECT_TRUE(writing.outcomes.empty());
    ASSERT_TRUE(until([&] { return on_server(writing) == std::vector<std::string>{"one", "two"}; }));

    writing.edit(doc(paragraphs({"one, written", "two"})));
    ASSERT_TRUE(until([&] { return on_server(writing) == std::vector<std::string>{"one, written", "two"}; }));
    // The server's echo of our own change changes nothing.
    EXPECT_TRUE(until([&] { return writing.page == doc(paragraphs({"one, written", "two"})); }));
}

TEST_F(LiveServer, ASecondWriterSharesThePageAndConcurrentEditsConverge)
{
    Writer& ours = opened({"alpha", "beta"});
    auto const name = document_of(ours);
    ASSERT_EQ(server->call({{"op", "join"}, {"writer", "other"}, {"name", name}, {"token", "fixed-token"}})["synced"], true);
    ASSERT_TRUE(until([&] { return at("other") == std::vector<std::string>{"alpha", "beta"}; }));

    server->call({{"op", "type"}, {"writer", "other"}, {"paragraph", 1}, {"at", 4}, {"text", "!"}});
    ASSERT_TRUE(until([&] { return texts_of(ours.page) == std::vector<std::string>{"alpha", "beta!"}; }));

    for (int round = 0; round < 5; ++round) {
        auto const mine = texts_of(ours.page);
        // Both write at once, in different paragraphs and then in the same one.
        ours.edit(doc(paragraphs({mine[0] + std::to_string(round), mine[1]})));
        server->call({{"op", "type"}, {"writer", "other"}, {"paragraph", round % 2}, {"at", 0}, {"text", "o"}});
        ASSERT_TRUE(until([&] {
            auto const theirs = at("other");
            return theirs == texts_of(ours.page) && theirs == on_server(ours) && theirs[0].ends_with(std::to_string(round));
        })) << round;
    }
    server->call({{"op", "append"}, {"writer", "other"}, {"text", "gamma"}});
    ASSERT_TRUE(until([&] { return texts_of(ours.page).size() == 3 && texts_of(ours.page)[2] == "gamma"; }));
}

TEST_F(LiveServer, SavedAndEpochMessagesArriveAndLeavingIsAccepted)
{
    Writer& ours = opened({"text"});
    auto const name = document_of(ours);
    ours.edit(doc(paragraphs({"text, changed"})));
    EXPECT_EQ(ours.room.save_state(), room::SaveState::Unsaved);
    ASSERT_TRUE(until([&] { return on_server(ours) == std::vector<std::string>{"text, changed"}; }));

    server->call({{"op", "announce"}, {"name", name}, {"type", "saved"}});
    ASSERT_TRUE(until([&] { return ours.room.save_state() == room::SaveState::Saved; }));
    server->call({{"op", "announce"}, {"name", name}, {"type", "epoch"}});
    ours.edit(doc(paragraphs({"text, changed again"})));
    ASSERT_TRUE(until([&] { return on_server(ours) == std::vector<std::string>{"text, changed again"}; }));
    EXPECT_TRUE(ours.outcomes.empty()) << "the same epoch ends nothing";
    EXPECT_EQ(ours.room.epoch(), 1u);

    ASSERT_EQ(server->call({{"op", "connections"}, {"name", name}})["connections"], 1);
    ours.link.reset();
    EXPECT_TRUE(until([&] { return server->call({{"op", "connections"}, {"name", name}})["connections"] == 0; }));
}

// The server gives up a room from which it heard no message within its time-out ("Connection
// Timeout"), whatever pongs answered its WebSocket pings, and then the socket; a writer who reads
// without typing for minutes keeps the page live because the rooms speak again when asked. The
// service's 30 seconds and the connection's limits are all taken a tenth as long, so that the
// writer stays quiet through several of the server's checks and the connection's silence limit.
TEST_F(LiveServer, AnIdleConnectionStaysOpen)
{
    server->call({{"op", "quiet"}, {"ms", 3000}});
    quiet = {.keep_alive_after = 2s, .silence_limit = 4500ms};
    Writer& ours = opened({"quiet"});
    auto const before = server->call({{"op", "connections"}, {"name", document_of(ours)}})["disconnects"].get<int>();
    until([] { return false; }, 13s);
    EXPECT_EQ(ours.losses(), 0u);
    EXPECT_TRUE(ours.outcomes.empty());
    EXPECT_EQ(server->call({{"op", "connections"}, {"name", document_of(ours)}})["disconnects"].get<int>(), before);
    ours.edit(doc(paragraphs({"quiet, then typed"})));
    EXPECT_TRUE(until([&] { return on_server(ours) == std::vector<std::string>{"quiet, then typed"}; }));
}

// An editor's grant, but the server lets this connection only read: the room acts as a viewer's,
// sends nothing the server would refuse, and what the writer types stays with the writer.
TEST_F(LiveServer, AReadOnlyScopeKeepsTheWritersTextLocal)
{
    // Nothing goes out before the writer first acts on its events, so a second writer fills the
    // page first.
    Writer& reader = writer("readonly-token");
    auto const name = document_of(reader);
    ASSERT_EQ(server->call({{"op", "join"}, {"writer", "other"}, {"name", name}, {"token", "fixed-token"}})["synced"], true);
    server->call({{"op", "append"}, {"writer", "other"}, {"text", "shared"}});
    ASSERT_TRUE(until([&] { return on_server(reader) == std::vector<std::string>{"shared"}; }));

    ASSERT_TRUE(until([&] { return reader.room.state() == room::RoomState::Open; }));
    EXPECT_EQ(reader.outcomes, std::vector<room::Reaction>{room::reaction::ReadOnly{true}});
    EXPECT_EQ(reader.room.role(), CollaborationRole::Viewer);

    auto const typed = doc(paragraphs({"shared, typed while read-only"}));
    reader.edit(typed);
    EXPECT_EQ(reader.page, typed) << "the writer's text is kept";
    // The other writer's change still arrives; nothing of the reader's reaches the server.
    server->call({{"op", "type"}, {"writer", "other"}, {"paragraph", 0}, {"at", 6}, {"text", "!"}});
    ASSERT_TRUE(until([&] { return reader.room.content().value() == doc(paragraphs({"shared!"})); }));
    EXPECT_EQ(on_server(reader), std::vector<std::string>{"shared!"});
    EXPECT_EQ(at("other"), std::vector<std::string>{"shared!"});

    // An empty page is not filled from a read-only room.
    Writer& empty = writer("readonly-token", "p2");
    empty.source = doc(paragraphs({"never sent"}));
    ASSERT_TRUE(until([&] { return empty.outcomes.size() == 2; }));
    EXPECT_EQ(empty.outcomes, (std::vector<room::Reaction>{room::reaction::ReadOnly{true}, room::reaction::Unavailable{}}));
    EXPECT_EQ(on_server(empty), std::vector<std::string>{});
}

// An editor's connection is lost; what the writer types meanwhile goes nowhere, and the server
// lets the next connection only read. The room then knows those changes refused (the writing view
// keeps them on this computer and does not show them pending), and they go up with the first
// connection that may write again.
TEST_F(LiveServer, ChangesTypedOfflineWaitForAConnectionThatMayWrite)
{
    auto gateway = grant();
    Writer& ours = opened({"one"}, gateway);
    auto const name = document_of(ours);

    gateway->reachable = false;
    server->call({{"op", "drop"}, {"name", name}});
    ASSERT_TRUE(until([&] { return ours.heard_last(event::Disconnected{}); }));
    ours.edit(doc(paragraphs({"one, typed offline"})));
    EXPECT_FALSE(ours.room.holds_refused_changes()) << "offline is not refused";

    server->call({{"op", "scope"}, {"readOnly", true}});
    gateway->reachable = true;
    ASSERT_TRUE(until([&] { return ours.room.read_only(); }, 30s));
    EXPECT_TRUE(ours.room.holds_refused_changes());
    EXPECT_EQ(ours.outcomes, std::vector<room::Reaction>{room::reaction::ReadOnly{true}});
    // The server's save point does not cover them.
    auto const save_points = [&] {
        return std::ranges::count_if(ours.heard, [](RoomEvent const& heard) {
            auto const* received = std::get_if<event::Received>(&heard);
            auto const* stateless = received ? std::get_if<wire::Stateless>(&received->message) : nullptr;
            return stateless && stateless->text.find(R"("type":"saved")") != std::string::npos;
        });
    };
    server->call({{"op", "announce"}, {"name", name}, {"type", "saved"}});
    ASSERT_TRUE(until([&] { return save_points() == 1; }));
    EXPECT_EQ(ours.room.save_state(), room::SaveState::Unsaved);
    EXPECT_TRUE(ours.room.holds_refused_changes());
    EXPECT_EQ(on_server(ours), std::vector<std::string>{"one"});
    EXPECT_EQ(ours.page, doc(paragraphs({"one, typed offline"}))) << "the writer's text stays";

    server->call({{"op", "scope"}, {"readOnly", false}});
    server->call({{"op", "drop"}, {"name", name}});
    ASSERT_TRUE(until([&] { return on_server(ours) == std::vector<std::string>{"one, typed offline"}; }, 30s));
    EXPECT_FALSE(ours.room.read_only());
    EXPECT_FALSE(ours.room.holds_refused_changes());
    server->call({{"op", "announce"}, {"name", name}, {"type", "saved"}});
    EXPECT_TRUE(until([&] { return ours.room.save_state() == room::SaveState::Saved; }));
}

}  // namespace
}  // namespace collab::session::live
