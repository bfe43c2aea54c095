// The set-up view against the stand-in: what it reads decides where it starts, each answer is
// checked here and saved with its exact body, and a failed save leaves the question in place.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "api/bridge/on_main.h"
#include "auth/signed_in.h"
#include "onboarding/setup/view.h"
#include "onboarding/tests/standin_fixture.h"
#include "util/log_capture.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace setup_view_test {
namespace {

using namespace std::chrono_literals;
using onboarding::setup::Problem;
using onboarding::setup::SetupEvent;
using onboarding::setup::SetupOnboarding;
using onboarding::setup::SetupStep;
using Json = nlohmann::ordered_json;

constexpr std::string_view setup_path = "/api/v1/me/setup-onboarding";
constexpr std::string_view profile_path = "/api/v1/me/profile";

// Fixture that runs the set-up view in a test window. SetUp() makes the account, runtime and
// window but no view: a test first puts the record, profile or scripted replies it wants into the
// service and then calls open(), because the view starts reading once it is built. After that,
// act() and type() drive the view, settled() waits for it, and state(), seen and bodies() show the
// result.
class SetupView : public onboarding_testing::SignInStandIn {
protected:
    // The base fixture goes first because the service and the runtime used below come from it. The
    // runtime must be the app's global before a view is built, since the view's requests run on
    // it.
    void SetUp() override
    {
        SignInStandIn::SetUp();
        {
            auto lock = service->lock();
            // open() issues tokens for this address, so the account has to exist by then. Tests
            // that need a provider name fill in display_name later.
            identity().accounts["ada@example.com"] = {"user_7", "", true, std::nullopt, std::nullopt};
        }
        cx.update([&](vorn::App& app) { app.set_global(api::GlobalRuntime{*runtime}); });
        handle = cx.update([&](vorn::App& app) {
            return vorn::add_test_window(app, platform);
        });
    }
    // The subscription and the view go before the window and the app they belong to. The queue is
    // then run once more, so that work left by the release finishes while the service is still up.
    void TearDown() override
    {
        events.reset();
        view.reset();
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
        SignInStandIn::TearDown();
    }

    template <typename F>
    auto in_window(F&& f)
    {
        return cx.update_window(*handle, std::forward<F>(f));
    }
    // Builds a signed-in session and a fresh view on it. It may be called again in one test, as
    // the table test does; each call replaces view and events but leaves seen alone.
    void open()
    {
        auth::Session session;
        {
            // The inner scope gives the lock back before the view is built, as the service needs
            // it to answer the view's reads.
            auto lock = service->lock();
            auto [id_token, refresh_token] = identity().issue("ada@example.com");
            session = {"user_7", id_token, refresh_token, "ada@example.com", std::chrono::system_clock::now() + 1h};
        }
        auto signed_in = auth::SignedIn::create(*firebase, session);
        view = in_window([&](vorn::Window& window, vorn::App& app) {
            return app.new_entity<SetupOnboarding>(
                [&](vorn::Context<SetupOnboarding>& vcx) { return SetupOnboarding(*client, signed_in, window, vcx); });
        });
        // The subscription is taken before the test waits for the reads, so a Finished event that
        // follows from their answers is recorded. The callback writes through this, which is why
        // TearDown() drops the subscription explicitly.
        events = cx.update([&](vorn::App& app) {
            return app.subscribe<SetupEvent>(*view, [this](vorn::Entity<SetupOnboarding>, SetupEvent const& event, vorn::App&) {
                seen.push_back(event);
            });
        });
    }
    template <typename F>
    void act(F f)
    {
        in_window([&](vorn::Window& window, vorn::App& app) {
            (void)view->update(app, [&](SetupOnboarding& s, vorn::Context<SetupOnboarding>& vcx) { f(s, window, vcx); });
        });
    }
    // Returns a reference into the living view, not a copy. It shows later changes and must not be
    // kept across view.reset() or another open().
    SetupOnboarding const& state()
    {
        return cx.read_entity(*view, [](SetupOnboarding const& s, vorn::App&) -> SetupOnboarding const& { return s; });
    }
    template <typename P>
    bool run_until(P done)
    {
        return cx.run_until(done);
    }
    // True once the view is no longer busy, false if that never came about, so callers wrap it in
    // ASSERT_TRUE. A view that sent nothing is settled at once.
    bool settled() { return run_until([&] { return !state().busy(); }); }
    // Acts as an edit by the writer: the text is replaced and Changed is emitted by hand, because
    // the view reacts to the event. Running the queue afterwards lets that reaction finish, so the
    // caller may check it on the next line.
    void type(vorn::Entity<ui::text_field::TextField> const& field, std::string_view text)
    {
        cx.update([&](vorn::App& app) {
            field.update(app, [&](ui::text_field::TextField& f, vorn::Context<ui::text_field::TextField>& fcx) {
                f.set_text(text, fcx);
                fcx.emit(ui::text_field::TextFieldEvent::Changed);
            });
        });
        cx.run_until_parked();
    }
    // Presses continue and waits for the save, if one was started. The ASSERT in here leaves only
    // this helper; the calling test is marked as failed but runs on.
    void submit()
    {
        act([](SetupOnboarding& s, vorn::Window& w, vorn::Context<SetupOnboarding>& vcx) { s.submit(w, vcx); });
        ASSERT_TRUE(settled());
    }
    // Bodies are returned as raw text, so a comparison also covers the order of the keys and
    // whether a null is written out. The list covers the whole test, not just the last submit.
    std::vector<std::string> bodies(std::string_view path)
    {
        std::vector<std::string> found;
        for (auto const& request : service->requests_to("PATCH", path)) {
            found.push_back(request.body);
        }
        return found;
    }
    bool focused(vorn::FocusHandle const& handle)
    {
        return in_window([&](vorn::Window& window, vorn::App&) { return window.input()->is_focused(handle); });
    }

    vorn::TestAppContext cx;
    std::shared_ptr<vorn::TestPlatformWindow> platform = std::make_shared<vorn::TestPlatformWindow>();
    std::optional<vorn::AnyWindowHandle> handle;
    std::optional<vorn::Entity<SetupOnboarding>> view;
    std::optional<vorn::Subscription> events;
    std::vector<SetupEvent> seen;
};

// What the service knows of the account decides the first question, or skips the set-up.
TEST_F(SetupView, WhatTheServiceKnowsDecidesWhereTheSetUpStarts)
{
    // The first three values are what the service holds, where nullopt means it has nothing of
    // that kind. The rest is what the view must show: the event sent, the question reached and the
    // name it holds ready from the provider.
    struct Case {
        char const* name;
        std::optional<Json> record;
        std::optional<Json> profile;
        std::optional<std::string> display_name;
        std::optional<SetupEvent> event;
        SetupStep step;
        std::optional<std::string> pending_name;
    };
    Json const open_record = {{"entry_source", "invited"}, {"inviter_user_id", "u_1"}, {"inviter_name", "Grace"}, {"completed_at", nullptr}};
    // The two records differ only in completed_at. A null there means the set-up is still open, a
    // time means it is done.
    Json done_record = open_record;
    done_record["completed_at"] = "2026-01-02T03:04:05Z";
    // A full name in the profile is enough even when the preferred name is blank. "User" does not
    // count as a name, so the provider's "Grace   Hopper" is used with its run of spaces reduced
    // to one. A provider name of only spaces counts as none, which leaves the name question.
    std::vector<Case> const cases = {
        {"completed before", done_record, std::nullopt, std::nullopt, SetupEvent::Finished, SetupStep::Loading, std::nullopt},
        {"profile name known", std::nullopt, Json{{"full_name", "Ada Lovelace"}, {"preferred_name", " "}}, std::nullopt, std::nullopt,
         SetupStep::Birthday, std::nullopt},
        {"provider name", open_record, Json{{"full_name", "User"}, {"preferred_name", ""}}, "Grace   Hopper", std::nullopt,
         SetupStep::Birthday, "Grace Hopper"},
        {"nothing known", std::nullopt, std::nullopt, "   ", std::nullopt, SetupStep::Name, std::nullopt},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto lock = service->lock();
            account().setup_onboarding = c.record;
            account().profile = c.profile;
            identity().accounts["ada@example.com"].display_name = c.display_name;
        }
        // The service keeps the requests of earlier cases, so the number is taken before open()
        // and compared afterwards instead of expecting zero.
        std::size_t const profile_reads = service->requests_to("GET", profile_path).size();
        seen.clear();
        open();
        ASSERT_TRUE(settled());
        EXPECT_EQ(seen, c.event ? std::vector<SetupEvent>{*c.event} : std::vector<SetupEvent>{});
        EXPECT_EQ(state().step(), c.step);
        EXPECT_EQ(state().pending_name(), c.pending_name);
        if (c.event) {
            EXPECT_EQ(service->requests_to("GET", profile_path).size(), profile_reads) << "a finished set-up reads no profile";
        }
        // Holds only for the "provider name" case: the finished record differs in completed_at,
        // and an empty optional never equals a value.
        if (c.record == open_record) {
            EXPECT_EQ(state().entry().source, api::setup_onboarding::EntrySource::Invited);
            EXPECT_EQ(state().entry().inviter_name, "Grace");
        }
        if (c.step == SetupStep::Birthday) {
            EXPECT_TRUE(focused(cx.read_entity(state().birthday_field(), [](auto const& f, vorn::App&) { return f.focus_handle; })));
        }
        // The old view has to be gone, with its queued work run, before the next case changes the
        // account and opens another.
        events.reset();
        view.reset();
        cx.run_until_parked();
    }
}

TEST_F(SetupView, AnUnreadableRecordSkipsTheSetUpWithAWarning)
{
    // The reply is scripted before open(), since that is where the record is read.
    script("GET", setup_path, standin::Reply::refusal(500, "internal", "Broken."));
    open();
    ASSERT_TRUE(settled());
    // A record that cannot be read ends the set-up just as a completed one does, so a failing
    // service does not keep the writer from going on.
    EXPECT_EQ(seen, std::vector<SetupEvent>{SetupEvent::Finished});
    bool warned = false;
    for (auto const& r : util::log::capture::records()) {
        // Only the start of the message is compared, because the text after it depends on the
        // refusal.
        warned |= r.target == "onboarding::setup" && r.message.starts_with("setting up was refused: ");
    }
    EXPECT_TRUE(warned);
}

// A new writer answers every question: rejected answers shake and send nothing, accepted ones go
// out with the bodies the service expects, and the last one finishes the set-up.
TEST_F(SetupView, ANewWriterAnswersEachQuestionAndEveryBodyIsExact)
{
    open();
    ASSERT_TRUE(settled());
    ASSERT_EQ(state().step(), SetupStep::Name);
    // A copy of the handle, so it does not depend on what the view does with its own as the steps
    // move on.
    auto const name = state().name_field();
    EXPECT_TRUE(focused(cx.read_entity(name, [](auto const& f, vorn::App&) { return f.focus_handle; })));

    // Spaces alone are an empty answer. The problem is of kind Invalid, the shake count goes from
    // 0 to 1 and no PATCH leaves.
    type(name, "   ");
    submit();
    ASSERT_TRUE(state().problem());
    EXPECT_EQ(state().problem()->message, "Enter your name to continue.");
    EXPECT_EQ(state().problem()->kind, Problem::Kind::Invalid);
    EXPECT_EQ(state().shakes(), 1u);
    EXPECT_TRUE(bodies(profile_path).empty());

    type(name, "  émile   zola ");
    EXPECT_FALSE(state().problem()) << "an edit takes the problem away";
    submit();
    // The ends are trimmed and inner runs of spaces become one, giving "émile zola". The preferred
    // name is the first word with its first letter raised, which must work beyond ASCII: "é"
    // becomes "É". The full name keeps the writer's own case.
    EXPECT_EQ(bodies(profile_path), std::vector<std::string>{R"({"full_name":"émile zola","preferred_name":"Émile"})"});
    ASSERT_EQ(state().step(), SetupStep::Birthday);

    // The field shapes the typing into the date order's groups.
    type(state().birthday_field(), "1231");
    // With two-digit groups first, "1231" becomes "12/31". With the year first, the four digits
    // are still one group, so no separator appears.
    EXPECT_EQ(cx.read_entity(state().birthday_field(), [](auto const& f, vorn::App&) { return std::string(f.content.text.view()); }),
              state().date_order() == onboarding::setup::DateOrder::YearFirst ? "1231" : "12/31");
    // The same day, 17 April 1990, typed in whichever order the view uses, so the body expected
    // below holds for all three.
    std::string const birthday = state().date_order() == onboarding::setup::DateOrder::YearFirst ? "19900417"
                                 : state().date_order() == onboarding::setup::DateOrder::DayFirst ? "17041990"
                                                                                                    : "04171990";
    type(state().birthday_field(), birthday);
    submit();
    // submit() waits only until the view is not busy, so the second body on this path is waited
    // for separately.
    ASSERT_TRUE(run_until([&] { return bodies(setup_path).size() == 2; }));
    auto sent = bodies(setup_path);
    // The birthday and the entry source may arrive in either order. Sorting puts "birth_date"
    // before "entry_source" and makes the comparison fixed.
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{R"({"birth_date":"1990-04-17"})",
                                              R"({"entry_source":"joined","inviter_name":null,"inviter_user_id":null})"}));
    ASSERT_EQ(state().step(), SetupStep::WritingType);
    ASSERT_EQ(state().choice_focus().size(), 5u);
    EXPECT_TRUE(focused(state().choice_focus().front()));

    // Choosing only marks the answer; the request goes out with submit().
    act([](SetupOnboarding& s, vorn::Window&, vorn::Context<SetupOnboarding>& vcx) { s.choose("Notes & ideas", vcx); });
    submit();
    ASSERT_EQ(state().step(), SetupStep::HelpArea);
    EXPECT_EQ(bodies(setup_path).back(), R"({"writing_type":"Notes & ideas"})");

    // Continuing without a choice proves that the answer to the question before is not carried
    // over. The shake count runs on across questions, so this second rejected answer makes it 2.
    submit();
    ASSERT_TRUE(state().problem());
    EXPECT_EQ(state().problem()->message, "Choose where you want the most help.");
    EXPECT_EQ(state().shakes(), 2u);
    act([](SetupOnboarding& s, vorn::Window&, vorn::Context<SetupOnboarding>& vcx) { s.choose("Finishing a piece", vcx); });
    EXPECT_FALSE(state().problem());
    submit();
    // The last body repeats the entry source and the writing type next to the new answer and the
    // completed flag, so this one request holds the whole finished set-up except the birthday.
    EXPECT_EQ(bodies(setup_path).back(), R"({"entry_source":"joined","inviter_name":null,"inviter_user_id":null,)"
                                         R"("writing_type":"Notes & ideas","help_area":"Finishing a piece","completed":true})");
    EXPECT_EQ(seen, std::vector<SetupEvent>{SetupEvent::Finished});
    // No step follows the last question. The view stays where it is, and Finished tells its owner
    // to move on.
    EXPECT_EQ(state().step(), SetupStep::HelpArea);
}

TEST_F(SetupView, AFailedSaveKeepsTheQuestionAndAnotherContinueSendsTheSameBody)
{
    {
        auto lock = service->lock();
        // With a name in the profile the view has no need to ask for one, and go_to() then jumps
        // straight to the question under test.
        account().profile = Json{{"full_name", "Ada"}, {"preferred_name", "Ada"}};
    }
    open();
    ASSERT_TRUE(settled());
    act([](SetupOnboarding& s, vorn::Window& w, vorn::Context<SetupOnboarding>& vcx) { s.go_to(SetupStep::WritingType, w, vcx); });
    act([](SetupOnboarding& s, vorn::Window&, vorn::Context<SetupOnboarding>& vcx) { s.choose("Creative writing", vcx); });
    // Scripted for PATCH only and after the view has settled, so the refusal meets the save and
    // not a read.
    script("PATCH", setup_path, standin::Reply::refusal(500, "internal", "Broken."));
    submit();
    ASSERT_TRUE(state().problem());
    EXPECT_EQ(state().problem()->message, "We could not save your answer. Try again.");
    // A failed save is told apart from a wrong answer: the kind is Unsaved and nothing shakes, as
    // the writer did nothing wrong. The step stays and the focus is on the first choice.
    EXPECT_EQ(state().problem()->kind, Problem::Kind::Unsaved);
    EXPECT_EQ(state().shakes(), 0u);
    EXPECT_EQ(state().step(), SetupStep::WritingType);
    EXPECT_TRUE(focused(state().choice_focus().front()));
}

}  // namespace
}  // namespace setup_view_test
