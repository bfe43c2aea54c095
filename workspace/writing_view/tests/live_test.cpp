// The open page in its live room, over the real collaboration socket of the stand-in, with the
// view's waits and the live connection's deadlines on the test's clock.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "collab/page/shared_page.h"
#include "collab/session/endpoint.h"
#include "collab/wire.h"
#include "collab/yjs/doc.h"
#include "collab/yjs/json.h"
#include "runtime/clock.h"
#include "testing/service/collab_room.h"
#include "connection/session_tokens.h"
#include "workspace/writing_view/live_merge.h"
#include "workspace/writing_view/tests/view_fixture.h"

namespace workspace::writing_view {
namespace {

using namespace std::chrono_literals;
using collab::room::CollaborationRole;
using testing::page_text;

std::string paragraphs(std::initializer_list<std::string_view> texts)
{
    nlohmann::json blocks = nlohmann::json::array();
    for (auto text : texts) {
        blocks.push_back({{"type", "paragraph"}, {"content", {{{"type", "text"}, {"text", text}}}}});
    }
    return blocks.dump();
}

std::string page_of(std::initializer_list<std::string_view> texts)
{
    return fmt::format(R"({{"content":{{"type":"doc","content":{}}}}})", paragraphs(texts));
}

class LivePage : public testing::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        {
            // The project holds a live page, so it is granted rooms.
            auto lock = service->lock();
            auto& library = pages().library();
            library.pages.push_back(standin::Json{{"id", "page-live-neighbour"},
                                                  {"project_id", record.project_id},
                                                  {"sort_order", 99},
                                                  {"title", "Shared"},
                                                  {"word_count", 0},
                                                  {"updated_at", library.now()}});
            library.contents["page-live-neighbour"] = standin::StoredContent{page_text("Shared"), 1, true};
            library.contents[record.id] = standin::StoredContent{page_of({"one", "two", "three"}), 3};
        }
        auto client = api::Client::create(*http, *api::Url::parse(service->https_base())).value();
        auto sockets = api::websocket_client_builder().value().build(*runtime).value();
        auto address = *api::Url::parse(fmt::format("ws://{}{}", service->http_origin().substr(7), standin::CollabRoomArea::path));
        auto endpoint = collab::session::Endpoint::create(client, sockets, address).value();
        auto tokens = std::make_shared<connection::SessionTokens>(connect().signed_in());
        auto [session, task] = collab::session::Session::create(endpoint, std::move(tokens), record.project_id);
        // The connection's deadlines run on the test's clock; the dispatcher outlives the session.
        std::shared_ptr<runtime::PlatformDispatcher> dispatcher(std::shared_ptr<void>{}, &cx->dispatcher());
        std::move(task).start(runtime::dispatcher_clock(dispatcher));
        live_session = std::move(session);
    }

    void TearDown() override
    {
        // The live connection ends with its last link and closes its socket; what the socket
        // reports back reaches the test's dispatcher, so it is let in before that goes.
        subscription.reset();
        view.reset();
        live_session.reset();
        run_for(100ms);
        ViewTest::TearDown();
    }

    standin::CollabRoomArea& rooms() { return service->area<standin::CollabRoomArea>(); }
    std::string key() const { return standin::CollabRoomArea::page_key(record.id); }

    // The room holds this page, in epoch 1.
    void seed_room(std::initializer_list<std::string_view> texts)
    {
        collab::page::SharedPage shared(77);
        auto blocks = collab::yjs::parse_json(paragraphs(texts)).value();
        shared.doc().transact([&](collab::yjs::Transaction& transaction) {
            collab::page::insert_nodes(transaction, shared.fragment(), 0, *blocks.array());
        });
        rooms().put(key(), shared.doc().encode_state_as_update(), 1);
    }

    // The room's page, a line per block; empty while the room holds nothing.
    std::vector<std::string> room_lines()
    {
        collab::page::SharedPage shared(78);
        auto const state = rooms().state(key());
        if (state.empty() || !shared.doc().apply_update(state)) {
            return {};
        }
        auto blocks = collab::page::read_fragment(shared.fragment());
        auto json = standin::Json::parse(collab::yjs::Any(collab::yjs::AnyArray(std::move(blocks))).to_json());
        return standin::document_lines(standin::page_content(json)).value_or(std::vector<std::string>{});
    }
    std::vector<std::string> shown_lines() { return standin::document_lines(shown_text()).value_or(std::vector<std::string>{}); }

    void open_page()
    {
        open();
        ASSERT_TRUE(run_until([&] { return draft() != nullptr; }));
    }
    bool is_live() { return draft() != nullptr && draft()->autosave.live; }
    bool joined() { return draft() != nullptr && draft()->live != nullptr; }
    bool kept_locally() const { return backup().draft().value().has_value(); }
    std::size_t authentications() { return rooms().credentials().size(); }
    bool logged_live(util::log::Level level, std::string_view message) { return logged(live::target, level, message); }
    // An edit sent to the room is pending until the room saves it, which it does after every
    // change: on a loaded machine its save point can come before a test looks.
    bool pending_or_saved() { return status() == autosave::Status{autosave::Edited{}} || status() == autosave::Status{autosave::Saved{}}; }
};

TEST_F(LivePage, AnEmptyRoomIsFilledFromTheOpenedPageAndTypingGoesIntoTheRoom)
{
    open_page();
    ASSERT_TRUE(run_until([&] { return is_live(); }));
    EXPECT_TRUE(logged_live(util::log::Level::info, "making the page live from this version"));
    EXPECT_TRUE(logged_live(util::log::Level::info, "the page opened live"));
    EXPECT_EQ(room_lines(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(shown_lines(), (std::vector<std::string>{"one", "two", "three"})) << "the room's copy does not double the page";
    EXPECT_EQ(status(), autosave::Status{autosave::Saved{}});

    type(" more");
    EXPECT_TRUE(pending_or_saved()) << "status " << status().index();
    // A proof cannot travel through the room: the report never says a proposal was recorded.
    auto report = update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) {
        return v.save_reporting(api::pages::ProposalProof{"proposal-1", "hash", 3, "proposal:proposal-1:accept"}, c);
    });
    cx->run_until_parked();
    EXPECT_EQ(report.try_take(), (draft::SaveReport{draft::SaveReport::Saved{false}}));
    ASSERT_TRUE(run_until([&] { return room_lines() == std::vector<std::string>{"one", "two", "three more"}; }));
    // The stand-in saves the room into the page and says so; the page is saved with no whole save.
    ASSERT_TRUE(run_until([&] { return status() == autosave::Status{autosave::Saved{}}; }));
    EXPECT_TRUE(saw(saved_event));
    cx->advance_clock(1s);
    cx->run_until_parked();
    EXPECT_FALSE(kept_locally()) << "nothing is left on this computer once the room saved";
    EXPECT_TRUE(saves().empty());
    auto lock = service->lock();
    EXPECT_TRUE(pages().library().contents[record.id].live);
}

TEST_F(LivePage, EditsMadeBeforeTheRoomOpenedAreMergedWithTheRoomsBlockByBlock)
{
    // The writer changed the first paragraph on this computer; someone else the third, live.
    ASSERT_TRUE(backup().keep(page_of({"one mine", "two", "three"}), 3).has_value());
    seed_room({"one", "two", "three theirs"});
    {
        auto lock = service->lock();
        pages().library().contents[record.id].live = true;
    }
    open_page();
    ASSERT_TRUE(run_until([&] { return is_live(); }));
    std::vector<std::string> const both{"one mine", "two", "three theirs"};
    EXPECT_EQ(shown_lines(), both);
    EXPECT_TRUE(run_until([&] { return room_lines() == both; })) << "the merged page is written to the room";
    EXPECT_TRUE(saw(changed_event));
    EXPECT_FALSE(logged_live(util::log::Level::info, "making the page live from this version"));
}

TEST_F(LivePage, TheWriterWhoChangedNothingSeesTheRoomAndFollowsOthersChanges)
{
    seed_room({"one", "two", "three", "four"});
    open_page();
    ASSERT_TRUE(run_until([&] { return is_live(); }));
    EXPECT_EQ(shown_lines(), (std::vector<std::string>{"one", "two", "three", "four"}));

    // Someone else's change reaches the editor.
    collab::page::SharedPage other(90);
    ASSERT_TRUE(other.doc().apply_update(rooms().state(key())));
    auto const before = other.doc().state_vector();
    other.doc().transact([&](collab::yjs::Transaction& transaction) {
        collab::page::insert_nodes(transaction, other.fragment(), 4, *collab::yjs::parse_json(paragraphs({"five"}))->array());
    });
    auto const change = other.doc().encode_state_as_update(before);
    rooms().put(key(), change, 1);
    // Sent as a peer's update would be: to every socket of the page.
    auto const frame = collab::wire::sync(draft()->live->room.name(), collab::wire::step::update, change);
    rooms().send_raw(frame);
    EXPECT_TRUE(run_until([&] { return shown_lines().size() == 5; }));
    EXPECT_EQ(shown_lines().back(), "five");
}

TEST_F(LivePage, RefusalsInARowWaitLongerAndASaveStatusStartsTheSeriesOver)
{
    seed_room({"one"});
    rooms().deny("room-closed");
    open_page();
    ASSERT_TRUE(run_until([&] { return authentications() == 1; }));
    // 0.5 s, 2 s, 5 s, 10 s, 10 s.
    unsigned refused = 0;
    for (auto wait : {500ms, 2000ms, 5000ms, 10000ms, 10000ms}) {
        ++refused;
        ASSERT_TRUE(run_until([&] { return draft()->live->refusals == refused; }));
        auto const before = authentications();
        cx->advance_clock(wait - 1ms);
        run_for(30ms);
        EXPECT_EQ(authentications(), before) << "joined again before " << wait.count() << " ms";
        cx->advance_clock(1ms);
        ASSERT_TRUE(run_until([&] { return authentications() == before + 1; })) << "not joined again after " << wait.count() << " ms";
    }

    // The room works again: its settled state starts the series over.
    rooms().deny(std::nullopt);
    ASSERT_TRUE(run_until([&] { return draft()->live->refusals == 6; }));
    cx->advance_clock(10s);
    ASSERT_TRUE(run_until([&] { return is_live(); }));
    ASSERT_EQ(draft()->live->refusals, 0U);
    rooms().deny("grant-invalid");
    rooms().close_room(key(), "grant-expired");
    ASSERT_TRUE(run_until([&] { return draft()->live->refusals == 1; }));
    auto const before = authentications();
    auto const grants = rooms().grants();
    cx->advance_clock(500ms);
    ASSERT_TRUE(run_until([&] { return authentications() == before + 1; }));
    EXPECT_EQ(rooms().grants(), grants + 1) << "a refused grant is forgotten and asked for anew, however young";
}

TEST_F(LivePage, ConvertingWaitsForAWholeSaveAndGivesUpAfterFiveSends)
{
    // A room that never answers stays joining; its page saves whole once the room had its time.
    rooms().set_silent(true);
    open_page();
    ASSERT_TRUE(run_until([&] { return authentications() == 1; }));
    {
        auto held = service->lock();  // the whole save cannot end while the test holds the stand-in
        type("a");
        cx->advance_clock(5s);
        ASSERT_TRUE(run_until([&] { return status() == autosave::Status{autosave::Saving{}}; }));
        update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) { v.convert(c); });
        for (int i = 0; i < 3; ++i) {
            cx->advance_clock(500ms);
            run_for(20ms);
        }
        EXPECT_TRUE(room_lines().empty()) << "the room is filled only once the whole save ended";
    }
    ASSERT_TRUE(run_until([&] { return status() == autosave::Status{autosave::Saved{}}; }));
    cx->advance_clock(500ms);
    ASSERT_TRUE(run_until([&] { return !room_lines().empty(); }));
    EXPECT_EQ(room_lines(), (std::vector<std::string>{"one", "two", "threea"}));

    for (int sent = 2; sent <= 5; ++sent) {
        update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) { v.convert(c); });
        EXPECT_TRUE(joined());
    }
    EXPECT_EQ(draft()->live->attempts, 5U);
    update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) { v.convert(c); });
    EXPECT_FALSE(joined());
    EXPECT_TRUE(logged_live(util::log::Level::warn, "the page kept changing as it was made live; it saves whole"));
    EXPECT_EQ(status(), autosave::Status{autosave::Saved{}}) << "leaving a saved page changes nothing but the live state";
}

TEST_F(LivePage, OfflineEditsShowTheOfflineTextAndAreSavedOnReturn)
{
    seed_room({"one"});
    {
        auto lock = service->lock();
        pages().library().contents[record.id].live = true;
    }
    open_page();
    ASSERT_TRUE(run_until([&] { return is_live(); }));
    rooms().set_silent(true);  // the edit leaves, but no save point comes back
    type(" more");
    cx->advance_clock(1s);
    ASSERT_TRUE(run_until([&] { return kept_locally() && draft()->kept_write.has_value(); }));
    rooms().drop_all();
    ASSERT_TRUE(run_until([&] {
        return status() == autosave::Status{autosave::Failed{util::SharedString(
                               "You're offline. Your edits are kept on this computer and save when you're back online.")}};
    }));
    draw();
    EXPECT_FALSE(read().flashing());

    rooms().set_silent(false);
    auto const saved_before = count(saved_event);
    cx->advance_clock(30s);  // the connection tries again by itself
    ASSERT_TRUE(run_until([&] { return draft()->live->online && pending_or_saved(); }));
    // The service's next save point covers the edit made offline.
    rooms().saved(key());
    ASSERT_TRUE(run_until([&] { return status() == autosave::Status{autosave::Saved{}}; }));
    EXPECT_EQ(room_lines(), (std::vector<std::string>{"one more"}));
    EXPECT_EQ(count(saved_event), saved_before + 1);
    EXPECT_TRUE(run_until([&] { return !kept_locally(); })) << "the kept draft goes once the room saved it";
}

TEST_F(LivePage, AViewersEditsStayOnThisComputerAndNeverPassForSaved)
{
    seed_room({"one"});
    rooms().set_grant_role(CollaborationRole::Viewer);
    open_page();
    ASSERT_TRUE(run_until([&] { return is_live(); }));
    auto const state = rooms().state(key());
    type(" mine");
    cx->advance_clock(1s);
    ASSERT_TRUE(run_until([&] { return kept_locally(); }));
    rooms().saved(key());
    run_for(50ms);
    cx->run_until_parked();
    EXPECT_EQ(rooms().state(key()), state) << "a viewer's edit is not sent";
    EXPECT_TRUE(std::holds_alternative<autosave::Failed>(status()));
    EXPECT_TRUE(kept_locally()) << "the room's save point does not retire what only this computer holds";
    EXPECT_EQ(shown_lines(), (std::vector<std::string>{"one mine"}));
}

// An editor types offline; the room lets the writer only read when the connection returns. The
// edits are the writer's alone then: not pending, not offered to a service that refuses them, and
// kept on this computer until write access returns and the room saves them.
TEST_F(LivePage, EditsRefusedOnReconnectStayOnThisComputerUntilWriteAccessReturns)
{
    autosave::Status const view_only{autosave::Failed{util::SharedString("You can only view this page, so your edits stay on this computer.")}};
    seed_room({"one"});
    {
        auto lock = service->lock();
        pages().library().contents[record.id].live = true;
    }
    open_page();
    ASSERT_TRUE(run_until([&] { return is_live() && draft()->live->online; }));
    rooms().drop_all();
    ASSERT_TRUE(run_until([&] { return !draft()->live->online; }));
    rooms().set_read_only(true);
    type(" typed offline");
    // The edits are kept on this computer a second later; by then the connection tried again.
    cx->advance_clock(1s);
    ASSERT_TRUE(run_until([&] { return kept_locally() && draft()->kept_write.has_value(); }));
    ASSERT_TRUE(run_until([&] { return draft()->live->online && draft()->live->room.read_only(); }));
    run_for(50ms);
    cx->run_until_parked();
    EXPECT_EQ(status(), view_only);
    EXPECT_EQ(rooms().refused_changes(), 0) << "nothing is offered that the service refuses";
    EXPECT_EQ(room_lines(), (std::vector<std::string>{"one"}));
    // The others' save point does not cover them, nor does typing on make them pending.
    rooms().saved(key());
    type("!");
    cx->advance_clock(1s);
    run_for(50ms);
    cx->run_until_parked();
    EXPECT_EQ(status(), view_only);
    EXPECT_TRUE(kept_locally());
    EXPECT_EQ(room_lines(), (std::vector<std::string>{"one"}));
    EXPECT_EQ(shown_lines(), (std::vector<std::string>{"one typed offline!"}));

    // Write access returns with the next connection: what was typed goes up, and once the room
    // saved it the copy on this computer goes.
    rooms().set_read_only(false);
    rooms().drop_all();
    ASSERT_TRUE(run_until([&] { return !draft()->live->online; }));
    cx->advance_clock(30s);
    ASSERT_TRUE(run_until([&] { return room_lines() == std::vector<std::string>{"one typed offline!"}; }));
    rooms().saved(key());
    ASSERT_TRUE(run_until([&] { return status() == autosave::Status{autosave::Saved{}}; }));
    EXPECT_TRUE(run_until([&] { return !kept_locally(); }));
}

TEST_F(LivePage, APageOfAProjectWithoutLivePagesSavesWhole)
{
    {
        auto lock = service->lock();
        auto& library = pages().library();
        library.contents.erase("page-live-neighbour");
        std::erase_if(library.pages, [](standin::Json const& page) { return page["id"] == "page-live-neighbour"; });
    }
    open_page();
    ASSERT_TRUE(run_until([&] { return !joined(); }));
    EXPECT_TRUE(logged_live(util::log::Level::info, "the page does not open live here; its edits save whole"));
    type("a");
    cx->advance_clock(1s);
    ASSERT_TRUE(run_until([&] { return saves().size() == 1 && status() == autosave::Status{autosave::Saved{}}; }));
    EXPECT_EQ(nlohmann::json::parse(saves().back().body)["expected_revision"], 3);
}

TEST_F(LivePage, AJoiningPageIsKeptLocallyAndReportedOnlyOnceItIsSaved)
{
    rooms().set_silent(true);
    open_page();
    ASSERT_TRUE(run_until([&] { return authentications() == 1; }));
    // The socket comes and goes before the room opened: a saved page stays saved.
    rooms().drop_all();
    ASSERT_TRUE(run_until([&] { return !draft()->live->online; }));
    EXPECT_EQ(status(), autosave::Status{autosave::Saved{}});
    auto clean = update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) { return v.save_reporting(std::nullopt, c); });
    cx->run_until_parked();
    EXPECT_EQ(clean.try_take(), (draft::SaveReport{draft::SaveReport::Saved{false}}));

    type("a");
    auto report = update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) { return v.save_reporting(std::nullopt, c); });
    cx->advance_clock(1s);
    ASSERT_TRUE(run_until([&] { return kept_locally(); }));
    EXPECT_EQ(report.try_take(), std::nullopt) << "edits kept only here are not reported saved";
    EXPECT_TRUE(saves().empty());
    cx->advance_clock(4s);
    ASSERT_TRUE(run_until([&] { return saves().size() == 1 && status() == autosave::Status{autosave::Saved{}}; }));
    cx->run_until_parked();
    EXPECT_EQ(report.try_take(), (draft::SaveReport{draft::SaveReport::Saved{false}}));
}

TEST_F(LivePage, TheEndOfTheEpochClosesFindAndReadsThePageAgain)
{
    seed_room({"one"});
    {
        auto lock = service->lock();
        pages().library().contents[record.id].live = true;
    }
    open_page();
    ASSERT_TRUE(run_until([&] { return is_live(); }));
    update([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.find(w, c); });
    ASSERT_TRUE(read().find_bar().has_value());
    auto const reads = service->requests_to("GET", content_path()).size();
    rooms().new_epoch(key(), 2, false);
    ASSERT_TRUE(run_until([&] { return service->requests_to("GET", content_path()).size() == reads + 1; }));
    EXPECT_FALSE(read().find_bar().has_value());
    EXPECT_TRUE(run_until([&] { return is_live(); })) << "the page read again joins its room again";
}

}  // namespace
}  // namespace workspace::writing_view
