// Companion turns from the message field to the answer, against the stand-in over HTTPS and the
// realtime socket: what is sent, what the turn shows, the failures the writer can retry, and the
// receipts of what the companion asked the window to do.

#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/chat_sessions.h"
#include "api/vael/context.h"
#include "api/websocket.h"
#include "editor/appearance.h"
#include "editor/editor.h"
#include "realtime/endpoint.h"
#include "testing/service/companion_area.h"
#include "testing/service/realtime_area.h"
#include "testing/service/realtime_features.h"
#include "util/overloaded.h"
#include "workspace/vael/tests/companion_fixture.h"
#include "companion/guidance/glance.h"
#include "companion/host/host.h"
#include "workspace/vael/globals.h"
#include "companion/vael.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael::turns_tests {

using namespace std::chrono_literals;
using navigation::Place;

// Matched against the path of recorded requests, and used to script a refusal. One POST here is
// one conversation made, so the count shows whether a send opened a new one or went on with the
// old.
constexpr std::string_view conversations = "/api/v1/vael/conversations";

// The companion's host, counting what comes back up to the workspace through `act_on`.
class CountedHost final : public Host {
public:
    // Shares ownership of the real host, so that host lives on when this one takes its place in
    // the companion's `host` field.
    explicit CountedHost(std::shared_ptr<Host> host) : host_(std::move(host)) {}

    bool present() const override { return host_->present(); }
    std::optional<api::vael::context::Context> context(vorn::Window const& window, vorn::App const& app) const override
    {
        return host_->context(window, app);
    }
    std::optional<api::vael::context::Document> document(vorn::App const& app) const override { return host_->document(app); }
    std::optional<vorn::Entity<editor::Editor>> editor(vorn::App const& app) const override { return host_->editor(app); }
    std::optional<guidance::instructions::Glance> glance(vorn::Window const& window, vorn::App const& app) const override
    {
        return host_->glance(window, app);
    }
    std::function<std::vector<api::vael::OpenApp>()> open_applications(vorn::App const& app) const override
    {
        return host_->open_applications(app);
    }
    vorn::AnyElement answer_text(vorn::ElementId const& id, util::SharedString markdown, theme::TypeStyle const& style,
                                 bool streaming, vorn::Window& window, vorn::App& app) const override
    {
        return host_->answer_text(id, std::move(markdown), style, streaming, window, app);
    }
    std::string spoken_answer(std::string_view markdown) const override { return host_->spoken_answer(markdown); }
    // The crossing is noted before it is passed on, so it counts even if the real host answers
    // with no task. The real host's task goes back unchanged, and the caller can wait on it as it
    // would without the counting.
    std::optional<vorn::Task<actions::Carried>> act_on(Returned const& returned, vorn::App& app) override
    {
        // There is no catch-all branch, so a new kind of `Returned` needs its own label here.
        // Receipts get two labels by `service_side`, which lets a test tell a receipt of the
        // service's own action from one of an action done in the window.
        crossings.push_back(std::visit(util::Overloaded{
                                           [](returned::Action const&) { return std::string("action"); },
                                           [](returned::Navigation const&) { return std::string("navigation"); },
                                           [](returned::Receipt const& r) { return std::string(r.service_side ? "service receipt" : "receipt"); },
                                       },
                                       returned));
        return host_->act_on(returned, app);
    }
    void open_menu(vorn::Bounds<vorn::Pixels> figure, menu::Flags const& flags, vorn::Window& window, vorn::App& app) override
    {
        host_->open_menu(figure, flags, window, app);
    }
    void take_focus(vorn::Window& window, vorn::App& app) override { host_->take_focus(window, app); }
    void redraw(vorn::App& app) override { host_->redraw(app); }
    vorn::Task<std::expected<void, std::unique_ptr<actions::Refused>>> open_chat(
        vorn::AsyncWindowContext cx, std::string project, std::string session_id,
        std::optional<api::chat_sessions::ChatSessionWithMessages> opened) override
    {
        return host_->open_chat(std::move(cx), std::move(project), std::move(session_id), std::move(opened));
    }

    // Labels in the order they arrived. The list only grows, so a test that checks two runs clears
    // it between them.
    std::vector<std::string> crossings;

private:
    std::shared_ptr<Host> host_;
};

// The helpers reach into the companion through `VaelTestView` and call `send` directly instead of
// pressing keys. None of them waits for the service except `run_with_clock`; after `send()` a test
// has to wait with that or with `run_until` before it looks at results.
class VaelTurnsTest : public fixture::CompanionTest {
protected:
    // Both the lambda and this function return plain `auto`, so the caller gets a copy and never a
    // reference into the companion. What `f` returns must therefore be copyable or movable, and
    // must not itself point into `v`.
    template <typename F>
    auto read_vael(F&& f)
    {
        return cx->read_entity(*companion, [&](Vael const& v, vorn::App&) { return f(v); });
    }

    // Replaces the whole content, from 0 to its current size, so text that a failed send left in
    // the field is not joined to the new message. The content is changed behind the field's back,
    // hence the explicit `notify`.
    void type(std::string_view text)
    {
        auto field = read_vael([](Vael const& v) { return VaelTestView::of(v).message_field; });
        cx->update_entity(field, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& c) {
            area.content.replace(0, area.content.text.size(), text);
            c.notify();
        });
    }

    // Returns as soon as `Vael::send` does. The conversation request, the start frame and the
    // answer all come later.
    void send()
    {
        in_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(*companion, [&](Vael& v, vorn::Context<Vael>& c) { v.send(window, c); });
        });
    }

    // Copies the text out while the field is being read, so the result stays valid after the field
    // changes.
    std::string field_text()
    {
        auto field = read_vael([](Vael const& v) { return VaelTestView::of(v).message_field; });
        return cx->read_entity(field, [](ui::text_area::TextArea const& area, vorn::App&) { return std::string(area.content.text); });
    }

    // Waits with the clock moving, for what waits on it (the companion's draft typing out).
    template <typename P>
    bool run_with_clock(P done)
    {
        // Gives up after 4000 steps, which is at most 80 seconds of the test's clock (4000 × 20
        // ms) and at least 4 seconds of real time. The condition is asked up to twice in a step,
        // once in the loop's head and once after parked work has run, so one that counts its own
        // calls advances twice as fast as the steps.
        for (int step = 0; step < 4000 && !done(); ++step) {
            cx->run_until_parked();
            if (!done()) {
                cx->advance_clock(20ms);
                std::this_thread::sleep_for(1ms);
            }
        }
        // Asked once more, so a condition met by the very last step still counts as success.
        return done();
    }

    // A run can be over while the window is still busy with its last action, so the carry-out task
    // must be gone too; otherwise a test could look for a receipt before it was posted. Without a
    // turn the first check gives false and nothing is dereferenced, which also means this never
    // becomes true after a send that left no turn.
    bool turn_ended()
    {
        return read_vael([](Vael const& v) { return VaelTestView::of(v).turn && VaelTestView::of(v).turn->ends() && !VaelTestView::of(v).carry_out_task; });
    }

    // Every frame of the type received since the service began, oldest first. The list is not
    // emptied between sends or when the workspace is opened again, so tests with several cases
    // remember the earlier size and look only past it.
    std::vector<nlohmann::json> frames(std::string_view type)
    {
        return service->area<standin::RealtimeArea>().endpoint().received_of(type);
    }

};

TEST_F(VaelTurnsTest, AQuestionAboutThePageIsSentWithItAndAnswered)
{
    open_on_page();
    // The spaces at both ends are there to be trimmed: the submission checked below carries the
    // words without them.
    type("  how many words?  ");
    send();
    // The turn shows before the service has heard of it.
    EXPECT_TRUE(read_vael([](Vael const& v) { return VaelTestView::of(v).turn.has_value(); }));
    EXPECT_EQ(read_vael([](Vael const& v) { return v.shows(); }), Shown::Talking);

    ASSERT_TRUE(run_until([&] { return turn_ended(); }));
    // The conversation is made over HTTPS and the run is started over the socket, so the two are
    // counted in different places.
    EXPECT_EQ(service->requests_to("POST", conversations).size(), 1u);
    auto const starts = frames("vael2_start");
    // Stops the test if the count is wrong, because `starts[0]` is read right after.
    ASSERT_EQ(starts.size(), 1u);
    auto const& submission = starts[0]["request"];
    EXPECT_EQ(submission["text"], "how many words?");
    EXPECT_EQ(submission["mode"], "act");
    EXPECT_EQ(submission["channel"], "text");
    // The newest contract, offered first. Older ones follow only when the service refuses it, as
    // the test of the refused contract shows.
    EXPECT_EQ(submission["client_protocol"], 12);
    EXPECT_EQ(submission["context"]["route"], "/projects/project-salt-road/page/1");
    EXPECT_EQ(submission["context"]["document"]["page_id"], "page-salt-road-1");
    // The page's own words travel with the question, not just its id.
    EXPECT_NE(submission["context"]["document"]["text"].get<std::string>().find("Ilse Marrow was eleven"), std::string::npos);

    auto const answer = read_vael([](Vael const& v) { return v.said(); });
    ASSERT_TRUE(answer);
    // Looks only at the end of the bold figure, so the test does not depend on how many words the
    // sample page has.
    EXPECT_NE(answer->find(" words**"), std::string::npos) << *answer;
    // The field is emptied once the run started, and the conversation is kept for the next turn.
    EXPECT_EQ(field_text(), "");
    EXPECT_TRUE(read_vael([](Vael const& v) { return VaelTestView::of(v).kept_conversation.confirmed; }));

    type("and the longest sentence?");
    send();
    // The turn of the first question has already ended, so the frame count is what ties this wait
    // to the second one.
    ASSERT_TRUE(run_until([&] { return frames("vael2_start").size() == 2 && turn_ended(); }));
    // Confirmed in this run: no second check, no second conversation.
    EXPECT_EQ(service->requests_to("POST", conversations).size(), 1u);
    // The same id in both submissions shows that the second question continued the first
    // conversation.
    EXPECT_EQ(frames("vael2_start")[1]["request"]["conversation_id"], submission["conversation_id"]);
}

TEST_F(VaelTurnsTest, AMessageSentWhileTheDockShowsANoticeAnswersItAndTakesItAway)
{
    using realtime::vael::reading::Notice;
    using realtime::vael::reading::NoticeKind;
    open_on_page();
    struct Case {
        char const* what;
        Notice notice;
        char const* sent;
    };
    // The first notice has a passage, "the sea was loud", so the message opens by quoting it, then
    // gives the remark, a blank line and the writer's words. The second has an empty passage, and
    // the quotation and the word "about" drop out, leaving "You told me: " before the remark.
    Case const cases[] = {
        {"a notice about a passage", Notice{NoticeKind::Tense, "the sea was loud", "Present here.", std::nullopt},
         "You told me about \u201cthe sea was loud\u201d: Present here.\n\nwhich tense then?"},
        {"a notice without a passage", Notice{NoticeKind::Voice, "", "The voice shifts.", std::nullopt},
         "You told me: The voice shifts.\n\nwhich tense then?"},
    };
    for (auto const& c : cases) {
        // Frames add up over the cases: the first starts from 0 and waits for 1, the second starts
        // from 1 and waits for 2.
        auto const before = frames("vael2_start").size();
        in_window([&](vorn::Window&, vorn::App& app) {
            app.update_entity(*companion, [&](Vael& v, vorn::Context<Vael>&) {
                // The previous case leaves its finished turn behind. It is removed so that the
                // dock shows the notice, which the check of `shows()` below requires before
                // anything is sent.
                VaelTestView::of(v).turn.reset();
                VaelTestView::of(v).following.notice = follow::NoticeView{follow::Noticed{c.notice, "The sea was loud.", "project-salt-road"}};
            });
        });
        ASSERT_EQ(read_vael([](Vael const& v) { return v.shows(); }), Shown::NoticeShown) << c.what;
        type("which tense then?");
        send();
        // Checked before waiting for the answer: sending takes the notice away, not the reply.
        EXPECT_FALSE(read_vael([](Vael const& v) { return VaelTestView::of(v).following.notice.has_value(); })) << c.what;
        ASSERT_TRUE(run_until([&] { return frames("vael2_start").size() == before + 1 && turn_ended(); })) << c.what;
        EXPECT_EQ(frames("vael2_start").back()["request"]["text"], c.sent) << c.what;
    }
    // Without a notice shown the message goes as written.
    type("which tense then?");
    send();
    // Three is one frame for each of the two cases above and one for this message, so a case added
    // to the table raises this number.
    ASSERT_TRUE(run_until([&] { return frames("vael2_start").size() == 3 && turn_ended(); }));
    EXPECT_EQ(frames("vael2_start").back()["request"]["text"], "which tense then?");
}

TEST_F(VaelTurnsTest, AFailedConversationKeepsTheMessageForARetry)
{
    open_on_page();
    // The refusal hits the request that makes the conversation, which comes before the start
    // frame, so the run never reaches the socket.
    service->script("POST", std::string(conversations),
                    standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Vael is resting.")));
    type("how many words?");
    send();
    // A second message while the first is on its way is ignored.
    send();
    // Waits for the failure itself. `turn_ended()` would stay false here, since the failed send
    // leaves no turn.
    ASSERT_TRUE(run_until([&] { return read_vael([](Vael const& v) { return VaelTestView::of(v).send_failure.has_value(); }); }));
    // The service's own sentence comes first, then two spaces and the companion's promise that the
    // message is kept.
    EXPECT_EQ(read_vael([](Vael const& v) { return std::string(VaelTestView::of(v).send_failure->view()); }),
              "Vael is resting.  Your message is ready to retry.");
    // The turn is shown as soon as a message is sent, so a failed send has to take it back, while
    // the text stays in the field for the retry.
    EXPECT_FALSE(read_vael([](Vael const& v) { return VaelTestView::of(v).turn.has_value(); }));
    EXPECT_FALSE(read_vael([](Vael const& v) { return VaelTestView::of(v).launcher.has_value(); }));
    EXPECT_EQ(field_text(),
              "how many words?");
    EXPECT_TRUE(frames("vael2_start").empty());
    // One request although `send()` was called twice: the second call did not queue a message or
    // start another conversation.
    EXPECT_EQ(service->requests_to("POST", conversations).size(), 1u);

    // Blank text starts nothing.
    type("   ");
    send();
    // Read straight after the send, with no wait: blank text is turned away before any task is
    // made, so there is nothing to wait for.
    EXPECT_FALSE(read_vael([](Vael const& v) { return VaelTestView::of(v).submission_task.has_value(); }));
}

TEST_F(VaelTurnsTest, AnActionThisVersionDoesNotCarryOutIsReceiptedAsRefused)
{
    open_on_page();
    type("make it dark");
    send();
    ASSERT_TRUE(run_until([&] { return turn_ended(); }));
    std::vector<standin::RecordedRequest> posted;
    // The service picks the action's id, so the requests are found by the start of their path. An
    // execute request would be collected here as well, which means the single entry also proves
    // that the action was refused without first being claimed.
    for (auto const& request : service->requests()) {
        if (request.method == "POST" && request.path.starts_with("/api/v1/vael/actions/")) {
            posted.push_back(request);
        }
    }
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0].path.ends_with("/receipt"));
    auto const body = nlohmann::json::parse(posted[0].body);
    // Exactly the token and the receipt: a further field at the top of the body fails the test.
    ASSERT_EQ(body.size(), 2u);
    EXPECT_TRUE(body["token"].is_string());
    EXPECT_EQ(body["receipt"]["outcome"], "failed");
    // Compared as a whole object, so an additional field in the result, such as a page id, would
    // fail here too.
    EXPECT_EQ(body["receipt"]["result"],
              (nlohmann::json{{"stage", "none"},
                              {"summary", "This version of Orlith can't do that yet. Nothing was changed."},
                              {"error_code", "unsupported_action"}}));
    EXPECT_EQ(read_vael([](Vael const& v) { return VaelTestView::of(v).turn->phase; }), turn::Phase::idle);
}

TEST_F(VaelTurnsTest, ARefusedContractIsOfferedOlderDownToEightThenFails)
{
    struct Case {
        std::uint32_t highest;
        std::vector<int> offered;
        bool answered;
    };
    // With a highest of 10 the service refuses 12 and 11 and takes 10, which makes three attempts
    // and an answer. With 7 the companion goes down from 12 to 8, its lowest, and fails after five
    // attempts without ever offering 7.
    Case const cases[] = {
        {10, {12, 11, 10}, true},
        {7, {12, 11, 10, 9, 8}, false},
    };
    for (auto const& c : cases) {
        // Both are dropped so that the second case opens a new workspace and companion and begins
        // again at 12, with nothing kept from the first.
        companion.reset();
        workspace.reset();
        auto const before = frames("vael2_start").size();
        {
            // The lock is held only while the limit is changed. The inner braces release it before
            // the page is opened, which needs the service to answer.
            auto lock = service->lock();
            service->area<standin::CompanionArea>().highest_protocol = c.highest;
        }
        open_on_page();
        // Cleared after the page has opened, so that only what this turn logs is counted below.
        util::log::capture::clear();
        type("how many words?");
        send();
        ASSERT_TRUE(run_until([&] { return turn_ended(); })) << c.highest;
        auto starts = frames("vael2_start");
        // Drops the frames of earlier cases. In the second case `before` is 3 and eight frames
        // have arrived in all, so the five of this case remain.
        starts.erase(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(before));
        std::vector<int> offered;
        std::set<std::string> ids;
        for (auto const& start : starts) {
            offered.push_back(start["request"]["client_protocol"].get<int>());
            ids.insert(start["request"]["id"].get<std::string>());
        }
        EXPECT_EQ(offered, c.offered) << c.highest;
        // A set keeps one of each id, so equal sizes mean that no two attempts shared one.
        EXPECT_EQ(ids.size(), starts.size()) << "each attempt has its own id";
        std::size_t infos = 0;
        for (auto const& record : util::log::capture::records()) {
            // Adds 1 for a record that matches both the target and the level, and 0 for any other.
            infos += record.target == "workspace::vael::computer" && record.level == util::log::Level::info;
        }
        // One line is logged for each step down, not for each attempt: three offers give two
        // lines, five give four.
        EXPECT_EQ(infos, c.offered.size() - 1) << c.highest;
        auto const failure = read_vael([](Vael const& v) { return VaelTestView::of(v).turn->failure; });
        EXPECT_EQ(failure.has_value(), !c.answered) << c.highest;
        // The turn follows the newest attempt.
        EXPECT_EQ(read_vael([](Vael const& v) { return VaelTestView::of(v).turn->id; }), starts.back()["request"]["id"].get<std::string>());
    }
}

TEST_F(VaelTurnsTest, TextTheCompanionAddsIsSavedAndCanBeUndone)
{
    open_on_page();
    constexpr std::string_view content = "/api/v1/pages/page-salt-road-1/content";
    // Results of all receipts so far, in the order they were posted. The requests are read anew at
    // each call, so the same helper serves as a wait condition and as a final check.
    auto receipt_results = [&] {
        std::vector<nlohmann::json> found;
        for (auto const& request : service->requests()) {
            if (request.method == "POST" && request.path.ends_with("/receipt")) {
                found.push_back(nlohmann::json::parse(request.body)["receipt"]["result"]);
            }
        }
        return found;
    };
    type("add \u201cThe tide turned.\u201d");
    send();
    // The companion types its text out on the test's clock, so a wait that did not move the clock
    // would not see the turn end.
    ASSERT_TRUE(run_with_clock([&] { return turn_ended(); }));
    auto saves = service->requests_to("PUT", content);
    ASSERT_FALSE(saves.empty());
    // The page may be saved more than once while the text is added; the last save is the one that
    // must hold all of it.
    EXPECT_NE(saves.back().body.find("The tide turned."), std::string::npos);
    auto results = receipt_results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["stage"], "saved");
    EXPECT_EQ(results[0]["summary"], "Added the text at the end of the page and saved the page. You can use Undo to reverse it.");
    EXPECT_EQ(results[0]["page_id"], "page-salt-road-1");
    EXPECT_EQ(results[0]["project_id"], "project-salt-road");
    // The result and the page context inside it must name the same revision, so the context has to
    // be taken after the save and not before it.
    EXPECT_EQ(results[0]["revision"], results[0]["context"]["document"]["revision"]);
    EXPECT_TRUE(read_vael([](Vael const& v) { return VaelTestView::of(v).turn->edited; }));

    type("undo");
    send();
    // The turn of the first message has ended already, so the second receipt is what shows that
    // the undo was carried out.
    ASSERT_TRUE(run_with_clock([&] { return turn_ended() && receipt_results().size() == 2; }));
    saves = service->requests_to("PUT", content);
    EXPECT_EQ(saves.back().body.find("The tide turned."), std::string::npos);
    EXPECT_EQ(receipt_results()[1]["summary"], "Undid Vael's change and saved the page.");
}

TEST_F(VaelTurnsTest, LargerTextRedrawsThePageASizeUpAndReportsBeforeAndAfter)
{
    open_on_page();
    type("make the text larger");
    send();
    ASSERT_TRUE(run_until([&] { return turn_ended(); }));
    auto const posted = service->requests();
    // The iterator points into `posted`, so the requests are kept in a named copy; searching the
    // returned list directly would leave it dangling.
    auto const receipt = std::ranges::find_if(posted, [](auto const& r) { return r.path.ends_with("/receipt"); });
    ASSERT_NE(receipt, posted.end());
    auto const body = nlohmann::json::parse(receipt->body)["receipt"];
    EXPECT_EQ(body["outcome"], "succeeded");
    EXPECT_EQ(body["result"]["stage"], "applied");
    EXPECT_EQ(body["result"]["summary"], "Changed the editor's appearance.");
    EXPECT_EQ(body["result"]["appearance"]["before"]["font_size"], "20");
    EXPECT_EQ(body["result"]["appearance"]["after"]["font_size"], "24");
    // The setting is not the reported font size: 5 in the appearance goes with "24" in the
    // receipt.
    EXPECT_EQ(cx->update([](vorn::App& app) { return app.global<editor::appearance::Appearance>().text_size; }), 5);
}

// The action loop by itself: actions placed in the stand-in's records and handed to the companion
// as the follower hands them.
TEST_F(VaelTurnsTest, TheActionLoopClaimsCarriesOutAndReceiptsOrStopsAsTheServiceSays)
{
    namespace run = api::vael::run;
    using standin::Reply;
    using standin::Script;
    struct Case {
        char const* name;
        run::Executor executor;
        api::vael::SubmissionMode mode;
        std::optional<Script> claim;
        std::optional<run::Outcome> kept_receipt;  // the record's receipt after a 409
        std::vector<std::string> requests;         // after the action's path: method and last segment
        char const* failure;                        // none: the receipt's reply was applied
    };
    auto const conflict = Script::respond(Reply::refusal(409, "action_claimed", "Claimed."));
    // After a 409 the loop does not run the command; it reads the action back with GET and goes by
    // the receipt kept there. `succeeded` is taken as the result, while no receipt or `unknown`
    // stops the turn with the interrupted message. Any other refusal stops at once with the
    // service's words and no GET. An action of the service's own is only asked to execute, with no
    // receipt from the window, and in guide mode not even that.
    Case const cases[] = {
        {"claimed, observed, receipted", run::Executor::client, api::vael::SubmissionMode::act, {}, {},
         {"POST execute", "POST receipt"}, nullptr},
        {"claimed before and receipted", run::Executor::client, api::vael::SubmissionMode::act, conflict,
         run::Outcome::succeeded, {"POST execute", "GET a1"}, nullptr},
        {"claimed before, no receipt", run::Executor::client, api::vael::SubmissionMode::act, conflict, {},
         {"POST execute", "GET a1"},
         "This app action was interrupted. Check the editor before asking Vael to continue; it will not repeat the change "
         "automatically."},
        {"claimed before, outcome unknown", run::Executor::client, api::vael::SubmissionMode::act, conflict,
         run::Outcome::unknown, {"POST execute", "GET a1"},
         "This app action was interrupted. Check the editor before asking Vael to continue; it will not repeat the change "
         "automatically."},
        {"claim refused otherwise", run::Executor::client, api::vael::SubmissionMode::act,
         Script::respond(Reply::refusal(500, "internal", "Broken.")), {}, {"POST execute"}, "Broken."},
        {"service's own, guide mode", run::Executor::application, api::vael::SubmissionMode::guide, {}, {}, {},
         "Guide mode waits for you to make changes."},
        {"service's own, acting", run::Executor::application, api::vael::SubmissionMode::act, {}, {}, {"POST execute"},
         nullptr},
    };
    open_on_page();
    for (auto const& c : cases) {
        run::Action action{api::vael::ActionId{{"a1"}}, api::vael::RunId{{"r1"}}, 1,
                           api::vael::command::Command::bare(api::vael::command::Kind::observe), c.executor,
                           run::ActionState::proposed, standin::CompanionArea::when()};
        {
            auto lock = service->lock();
            auto& area = service->area<standin::CompanionArea>();
            // All cases use the id a1. Without clearing, the `succeeded` receipt of the second
            // case would still be there in the third, which has to find none.
            area.actions.clear();
            area.claims.clear();
            area.receipts.clear();
            area.actions["a1"] = action;
            if (c.kept_receipt) {
                area.receipts["a1"] = run::Receipt{action.id, *c.kept_receipt, run::ActionResult::nothing("Done before.")};
            }
        }
        // Forgets the requests of the previous case, so that the list built below holds only this
        // one's.
        service->clear_records();
        if (c.claim) {
            service->script("POST", "/api/v1/vael/actions/a1/execute", *c.claim);
        }
        in_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(*companion, [&](Vael& v, vorn::Context<Vael>& vc) {
                // `emplace` puts a new turn in place of the old one, so no failure or noted
                // receipt carries over from the case before.
                VaelTestView::of(v).turn.emplace("r1", c.mode);
                // No claim is handed over, so the loop has to make its own before it may run a
                // command. The next test passes one instead.
                v.carry_out(action, std::nullopt, window, vc);
            });
        });
        ASSERT_TRUE(run_until([&] { return read_vael([](Vael const& v) { return !VaelTestView::of(v).carry_out_task; }); })) << c.name;
        std::vector<std::string> made;
        for (auto const& request : service->requests()) {
            if (request.path.starts_with("/api/v1/vael/actions/")) {
                // Keeps the method and the last part of the path: a POST to
                // `/api/v1/vael/actions/a1/execute` becomes "POST execute", and a GET of
                // `/api/v1/vael/actions/a1` becomes "GET a1".
                made.push_back(request.method + " " + request.path.substr(request.path.rfind('/') + 1));
            }
        }
        EXPECT_EQ(made, c.requests) << c.name;
        // The receipt of the observation carries what the window shows, inside its result.
        for (auto const& posted : service->requests_to("POST", "/api/v1/vael/actions/a1/receipt")) {
            auto const result = nlohmann::json::parse(posted.body)["receipt"]["result"];
            EXPECT_EQ(result["stage"], "observed");
            EXPECT_EQ(result["summary"], "Observed the current app and active document.");
            EXPECT_EQ(result["context"]["route"], "/projects/project-salt-road/page/1");
        }
        auto const failure = read_vael([](Vael const& v) { return VaelTestView::of(v).turn->failure; });
        if (c.failure) {
            ASSERT_TRUE(failure) << c.name;
            EXPECT_EQ(failure->view(), c.failure) << c.name;
            EXPECT_EQ(read_vael([](Vael const& v) { return VaelTestView::of(v).turn->phase; }), turn::Phase::idle) << c.name;
        } else {
            // The text after `<<` is evaluated only when the check fails, which is just when
            // `failure` holds something to view.
            EXPECT_FALSE(failure) << c.name << ": " << failure->view();
            EXPECT_EQ(read_vael([](Vael const& v) { return VaelTestView::of(v).turn->noted.size(); }), 1u) << c.name;
        }
    }
}

TEST_F(VaelTurnsTest, ALoopReplacedAfterItsCommandRanStillPostsItsReceiptAndLeavesTheReplyUnapplied)
{
    namespace run = api::vael::run;
    using standin::Reply;
    using standin::Script;
    open_on_page();
    // The actions are already executing and come with a claim, so the loop goes on from there to
    // the command and its receipt.
    auto const action = [](char const* id) {
        return run::Action{api::vael::ActionId{{id}}, api::vael::RunId{{"r1"}}, 1,
                           api::vael::command::Command::bare(api::vael::command::Kind::observe), run::Executor::client,
                           run::ActionState::executing, standin::CompanionArea::when()};
    };
    {
        auto lock = service->lock();
        auto& area = service->area<standin::CompanionArea>();
        area.actions["a1"] = action("a1");
        area.actions["a2"] = action("a2");
        // These tokens must equal those that `carry` builds, "claim-" followed by the action's id,
        // since the window sends its token with the receipt.
        area.claims["a1"] = "claim-a1";
        area.claims["a2"] = "claim-a2";
    }
    // The first receipt's reply is slow, and would end the run if it were taken.
    run::Run ended;
    // The same run id as the turn's, so the late reply cannot be passed over merely for belonging
    // to another run. Its `failed` state would show in the turn if it were applied.
    ended.id = api::vael::RunId{{"r1"}};
    ended.state = run::RunState::failed;
    api::vael::SavedReceipt stale{run::Receipt{api::vael::ActionId{{"a1"}}, run::Outcome::succeeded, run::ActionResult::nothing("Late.")},
                                  ended, {}};
    // The delay holds the first loop open between posting its receipt and getting the reply, which
    // is where the second action has to arrive.
    service->script("POST", "/api/v1/vael/actions/a1/receipt",
                    Script::respond(Reply::json(200, api::json::write_json(stale).value()), std::chrono::milliseconds(400)));
    auto carry = [&](char const* id) {
        in_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(*companion, [&](Vael& v, vorn::Context<Vael>& vc) {
                // Only the first call makes the turn. A fresh one for a2 would wipe whatever the
                // a1 loop had written, and the checks at the end would no longer prove anything.
                if (!VaelTestView::of(v).turn) {
                    VaelTestView::of(v).turn.emplace("r1", api::vael::SubmissionMode::act);
                }
                v.carry_out(action(id), api::vael::Claim{action(id), std::string("claim-") + id}, window, vc);
            });
        });
    };
    carry("a1");
    // Once the receipt is recorded, the command of a1 has run and its post is out. Replacing the
    // loop sooner would test a different case, that of a command not yet run.
    ASSERT_TRUE(run_until([&] { return !service->requests_to("POST", "/api/v1/vael/actions/a1/receipt").empty(); }));
    // A new action replaces the loop while the first receipt waits for its reply.
    carry("a2");
    ASSERT_TRUE(run_until([&] { return read_vael([](Vael const& v) { return !VaelTestView::of(v).carry_out_task; }); }));
    // Real time, longer than the 400 ms delay, so the late reply has come in by now; parked work
    // then gets its chance to handle it. Without this the checks below could pass merely because
    // the reply was still on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    cx->run_until_parked();

    EXPECT_EQ(service->requests_to("POST", "/api/v1/vael/actions/a1/receipt").size(), 1u) << "the ran command's receipt was posted";
    EXPECT_EQ(nlohmann::json::parse(service->requests_to("POST", "/api/v1/vael/actions/a1/receipt")[0].body)["token"], "claim-a1");
    {
        auto lock = service->lock();
        EXPECT_TRUE(service->area<standin::CompanionArea>().receipts.contains("a2"));
    }
    auto const noted = read_vael([](Vael const& v) { return VaelTestView::of(v).turn->noted; });
    EXPECT_EQ(noted.size(), 1u);
    // An entry pairs an action with its outcome, so a reply taken for a1 would have added a second
    // one.
    EXPECT_TRUE(noted.contains({api::vael::ActionId{{"a2"}}, run::Outcome::succeeded})) << "only the current loop's reply is taken";
    EXPECT_NE(read_vael([](Vael const& v) { return VaelTestView::of(v).turn->state; }), std::optional(run::RunState::failed))
        << "the stale reply's run state is not applied";
}

// What a run sends back reaches the workspace once: an action this desktop carries out is read
// again after by the workspace as it ends, so its receipt, replied by the service and reported
// again by the run, does not come back up; the receipt of an action the service ran is the one
// crossing of its own.
TEST_F(VaelTurnsTest, WhatARunSendsBackCrossesToTheWorkspaceOnce)
{
    namespace run = api::vael::run;
    open_on_page();
    // Wraps the host the companion already uses, so the workspace still does its real work and the
    // reads counted below really happen.
    auto counted = std::make_shared<CountedHost>(read_vael([](Vael const& v) { return v.host(); }));
    cx->update_entity(*companion, [&](Vael& v, vorn::Context<Vael>&) { VaelTestView::of(v).host = counted; });
    auto const projects = [&] { return service->requests_to("GET", "/api/v1/projects").size(); };

    auto const before = projects();
    type("add \u201cThe tide turned.\u201d");
    send();
    ASSERT_TRUE(run_with_clock([&] { return turn_ended(); }));
    // The whole list is compared, so a receipt of the same action coming back up would show as a
    // second entry.
    EXPECT_EQ(counted->crossings, std::vector<std::string>{"action"});
    // The saved page's project is read again once, as when the receipt came back up.
    EXPECT_TRUE(run_with_clock([&] { return projects() == before + 1; }));
    int settled = 0;
    // Lets time pass so that a second, unwanted read could appear. The condition is asked twice a
    // step and turns true at its 51st call, at the head of the 26th step, after 25 steps of 20 ms:
    // half a second on the test's clock.
    run_with_clock([&] { return ++settled > 50; });
    EXPECT_EQ(projects(), before + 1);

    counted->crossings.clear();
    run::Action action{api::vael::ActionId{{"a1"}}, api::vael::RunId{{"r1"}}, 1,
                       api::vael::command::Command::bare(api::vael::command::Kind::observe), run::Executor::application,
                       run::ActionState::proposed, standin::CompanionArea::when()};
    {
        auto lock = service->lock();
        service->area<standin::CompanionArea>().actions["a1"] = action;
    }
    in_window([&](vorn::Window& window, vorn::App& app) {
        app.update_entity(*companion, [&](Vael& v, vorn::Context<Vael>& vc) {
            VaelTestView::of(v).turn.emplace("r1", api::vael::SubmissionMode::act);
            // The turn lists the action as well, because a receipt names its action by id and does
            // not say who executed it.
            VaelTestView::of(v).turn->actions.push_back(action);
            v.carry_out(action, std::nullopt, window, vc);
        });
    });
    ASSERT_TRUE(run_until([&] { return read_vael([](Vael const& v) { return !VaelTestView::of(v).carry_out_task; }); }));
    // The action ran on the service, so nothing crosses as "action"; only its receipt comes up,
    // marked as the service's.
    EXPECT_EQ(counted->crossings, std::vector<std::string>{"service receipt"});
}

}  // namespace workspace::vael::turns_tests
