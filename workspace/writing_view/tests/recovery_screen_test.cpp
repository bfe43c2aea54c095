// The recovery screen's ways out, against the stand-in and a real store file: recovering a
// conflicting draft as a new page (and what happens when its draft cannot be forgotten), using the
// saved version after the writer's answer, retrying, and the version texts.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "workspace/writing_view/tests/view_fixture.h"

namespace workspace::writing_view {
namespace {

using recovery_screen::Source;
using testing::page_text;

// The tests share one shape: bring the page to its Recovery content, start an action through
// `act`, wait with `run_until` until `pending()` clears, then look at the screen, the service's
// recorded requests and the kept draft. An action's result can be read only after that wait,
// because the replies arrive while the loop runs.
class RecoveryScreenTest : public testing::ViewTest {
protected:
    // Members of this class live until the fixture object is destroyed, which is after TearDown.
    // The subscription is therefore dropped by hand, before the base fixture takes down what it
    // was made on.
    void TearDown() override
    {
        confirms.reset();
        ViewTest::TearDown();
    }

    // The page at revision 3 and a kept draft written over revision 1: two versions.
    void open_conflict()
    {
        // The draft has to be in the store before `open()`, since opening is what compares it with
        // the page. A failed ASSERT in this helper leaves only the helper, so the calling test
        // would carry on.
        ASSERT_TRUE(backup().keep(page_text("Mine"), 1));
        open();
        ASSERT_TRUE(run_until([&] { return std::holds_alternative<Recovery>(read().content()); }));
    }

    // `std::get` throws when the content is anything but Recovery, so this is for tests that have
    // already reached the screen. The reference points into the view's current content; ask again
    // after an update instead of holding on to it.
    recovery_screen::RecoveryScreen const& screen() { return *std::get<Recovery>(read().content()).screen; }
    // Checks the kind of content before calling `screen()`, so it can be polled even after the
    // page has opened. False therefore means either that the action ended or that the screen is
    // gone.
    bool pending() { return std::holds_alternative<Recovery>(read().content()) && screen().pending.has_value(); }

    template <typename F>
    void act(F f)
    {
        update([&](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { f(v, w, c); });
    }

    std::vector<standin::RecordedRequest> creations() const { return service->requests_to("POST", "/api/v1/pages"); }

    // Keeps the questions the screen asks, so the test can answer them, and the pages it made.
    void watch_confirms()
    {
        // The callback copies the two shared pointers, so it fills the same lists the test reads
        // although it outlives this function. Other kinds of event pass through unrecorded.
        confirms = cx->update([&](vorn::App& app) {
            return app.subscribe<WritingEvent>(*view, [asked = asked, created = created](vorn::Entity<WritingView> const&,
                                                                                        WritingEvent const& event, vorn::App&) {
                if (auto const* confirm = std::get_if<events::Confirm>(&event)) {
                    asked->push_back(*confirm);
                }
                if (auto const* made = std::get_if<events::Created>(&event)) {
                    created->push_back(made->page);
                }
            });
        });
    }

    // Removing a kept draft fails from now on; reading and keeping still work.
    void refuse_removals()
    {
        // This is a second connection to the same store file. A trigger is part of the database
        // schema, so it also binds the view's own connection and stays after this one closes. It
        // aborts the deletion of a row, while inserts and reads go on as before.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder / "orlith.sqlite").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER keep_drafts BEFORE DELETE ON drafts BEGIN SELECT RAISE(ABORT, 'drafts are kept'); END;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }

    // Empty until `watch_confirms` is called; holding the subscription is what keeps the lists
    // below filling.
    std::optional<vorn::Subscription> confirms;
    std::shared_ptr<std::vector<events::Confirm>> asked = std::make_shared<std::vector<events::Confirm>>();
    std::shared_ptr<std::vector<api::pages::CreatedPage>> created = std::make_shared<std::vector<api::pages::CreatedPage>>();
};

TEST_F(RecoveryScreenTest, RecoveringAsANewPageCreatesItWithTheDraftAndForgetsTheDraft)
{
    open_conflict();
    watch_confirms();
    act([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.recover_as_page(w, c); });
    // Read right after the update, before the loop has run: the action marks itself pending at
    // once, which is what holds back the second press below.
    EXPECT_TRUE(pending());
    // While it runs the other actions wait; downloading does not.
    act([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.use_saved_version(w, c); });
    EXPECT_TRUE(asked->empty());

    // The loop turns here for the first time since the press, so the request, the reply and the
    // forgetting of the draft all fall within this wait.
    ASSERT_TRUE(run_until([&] { return !pending(); }));
    ASSERT_EQ(creations().size(), 1U);
    auto const body = nlohmann::json::parse(creations().front().body);
    EXPECT_EQ(body["title"], record.title + " (recovered draft)");
    EXPECT_EQ(body["recovery_source"]["page_id"], record.id);
    // The source revision is the one the draft was written over, 1, and not the page's current
    // revision, 3.
    EXPECT_EQ(body["recovery_source"]["revision"], 1);
    ASSERT_EQ(created->size(), 1U);
    EXPECT_EQ(created->front().page.title, record.title + " (recovered draft)");
    // The outer `value()` is the result of reading the store and the inner optional is the draft,
    // so this tells a successful read that found nothing from a failed one.
    EXPECT_FALSE(backup().draft().value().has_value()) << "the draft lives on as the new page";
    EXPECT_FALSE(screen().problem.has_value());
}

TEST_F(RecoveryScreenTest, APageMadeWhoseDraftCouldNotBeForgottenIsOpenedAndNeverMadeTwice)
{
    open_conflict();
    watch_confirms();
    // Comes after `open_conflict`, so the draft is already kept when the trigger begins to guard
    // it.
    refuse_removals();
    act([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.recover_as_page(w, c); });
    ASSERT_TRUE(run_until([&] { return !pending(); }));
    ASSERT_EQ(created->size(), 1U) << "the page exists on the service, so the workspace opens it";
    EXPECT_TRUE(logged("workspace::writing_view::recovery_screen", util::log::Level::warn,
                       "the kept draft could not be recovered as a page: the recovered draft could not be forgotten: "
                       "the local store could not be read or written"))
        << "logged";
    EXPECT_TRUE(backup().draft().value().has_value());

    // The trigger is still in place, so the removal fails again. What must not happen is a second
    // POST: the count stays at 1, while the page already made is announced once more under the
    // same id.
    act([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.recover_as_page(w, c); });
    ASSERT_TRUE(run_until([&] { return !pending(); }));
    EXPECT_EQ(creations().size(), 1U) << "pressing again only forgets the draft";
    ASSERT_EQ(created->size(), 2U);
    EXPECT_EQ(created->back().page.id, created->front().page.id);
}

TEST_F(RecoveryScreenTest, AFailedRecoveryKeepsEverythingAndSaysSo)
{
    open_conflict();
    // The service refuses the creation itself, so there is no new page and the draft is the
    // writer's only copy of those edits. The screen shows its own wording, without the service's
    // "down".
    script("POST", "/api/v1/pages", 500, R"({"error":{"code":"internal","message":"down"}})");
    act([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.recover_as_page(w, c); });
    ASSERT_TRUE(run_until([&] { return !pending(); }));
    EXPECT_EQ(*screen().problem,
              "Recovery could not be completed. Your local draft has been retained. Retry or download both versions.");
    EXPECT_TRUE(backup().draft().value().has_value());
}

TEST_F(RecoveryScreenTest, UsingTheSavedVersionAsksFirstAndOpensItOnlyOnYes)
{
    open_conflict();
    watch_confirms();
    act([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.use_saved_version(w, c); });
    // The question is sent during the update, so it can be counted without running the loop.
    ASSERT_EQ(asked->size(), 1U);
    EXPECT_EQ(asked->front().question.title, "Discard this local draft?");
    EXPECT_EQ(asked->front().question.confirm, "Discard local draft");
    EXPECT_EQ(asked->front().question.cancel, "Keep both versions");
    EXPECT_TRUE(asked->front().question.destructive);

    // The action stays pending while the question is open, and the answer is what ends it, whether
    // yes or no.
    asked->front().answer->send(false);
    ASSERT_TRUE(run_until([&] { return !pending(); }));
    EXPECT_TRUE(std::holds_alternative<Recovery>(read().content())) << "declined: nothing changes";
    EXPECT_TRUE(backup().draft().value().has_value());

    act([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.use_saved_version(w, c); });
    ASSERT_EQ(asked->size(), 2U);
    asked->back().answer->send(true);
    // Waits for the editor instead of `!pending()`, because a yes replaces the Recovery content
    // with the opened page.
    ASSERT_TRUE(run_until([&] { return draft() != nullptr; }));
    EXPECT_NE(shown_text().find(R"("text":"Saved")"), std::string::npos) << "the saved version";
    EXPECT_FALSE(backup().draft().value().has_value());
}

TEST_F(RecoveryScreenTest, ADraftThatCannotBeClearedStaysAndTheScreenSaysSo)
{
    open_conflict();
    watch_confirms();
    refuse_removals();
    act([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.use_saved_version(w, c); });
    // The writer agrees, but the trigger refuses the deletion. The screen has to stay with its
    // problem text, since opening the saved version now would leave a draft behind that the writer
    // believes discarded.
    asked->front().answer->send(true);
    ASSERT_TRUE(run_until([&] { return !pending(); }));
    EXPECT_EQ(*screen().problem,
              "The local draft could not be cleared. It may have changed or storage is unavailable. Download both versions and retry.");
}

TEST_F(RecoveryScreenTest, RetryingLoadsAgainAndOpensThePageOnceItReads)
{
    // No draft is kept here: the failed read alone leads to the recovery screen. The retry then
    // gets the stored page, which the text "Saved" at the end shows.
    script("GET", content_path(), 503, R"({"error":{"code":"unavailable","message":"down"}})");
    open();
    ASSERT_TRUE(run_until([&] { return std::holds_alternative<Recovery>(read().content()); }));
    act([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.retry_loading(w, c); });
    // Checked before the loop runs, while the retry is surely still under way.
    EXPECT_TRUE(std::holds_alternative<recovery_screen::Retrying>(*screen().pending));
    ASSERT_TRUE(run_until([&] { return draft() != nullptr; }));
    EXPECT_NE(shown_text().find(R"("text":"Saved")"), std::string::npos);
}

TEST_F(RecoveryScreenTest, SourcesOpenWithTheirTextInTheOrderOpenedAndCloseAgain)
{
    // The draft rests on revision 3, the page's own, so it is not a conflict of revisions. Its
    // text cannot be parsed as a document, and that brings up the recovery screen.
    ASSERT_TRUE(backup().keep("{not a document", 3));
    open();
    ASSERT_TRUE(run_until([&] { return std::holds_alternative<Recovery>(read().content()); }));
    auto toggle = [&](Source source) {
        act([&](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) { v.toggle_source(source, c); });
    };
    toggle(Source::SavedVersion);
    toggle(Source::LocalDraft);
    toggle(Source::StoredContent);
    // Three toggles leave two entries: asking for a source that has no text adds nothing, so the
    // list holds no empty entry.
    ASSERT_EQ(screen().sources.size(), 2U) << "no stored content text for a page that read";
    EXPECT_EQ(screen().sources[0].first, Source::SavedVersion);
    EXPECT_NE(screen().sources[0].second.view().find("\n  "), std::string_view::npos) << "indented document JSON";
    EXPECT_EQ(screen().sources[1].second, "{not a document") << "an unreadable draft shows its raw text";
    // A second toggle of the same source removes its entry and the later ones move up, so the
    // local draft goes from index 1 to index 0.
    toggle(Source::SavedVersion);
    ASSERT_EQ(screen().sources.size(), 1U);
    EXPECT_EQ(screen().sources[0].first, Source::LocalDraft);
}

}  // namespace
}  // namespace workspace::writing_view
