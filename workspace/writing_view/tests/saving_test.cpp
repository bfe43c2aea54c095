// Saving the open page.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "workspace/writing_view/tests/view_fixture.h"

namespace workspace::writing_view {
namespace {

using namespace std::chrono_literals;
using testing::page_text;

class Saving : public testing::ViewTest {
protected:
    // Opens the page and waits for its editor.
    void open_page()
    {
        open();
        ASSERT_TRUE(run_until([&] { return draft() != nullptr; }));
    }

    // The page-content text of a page reading `text`, as the editor writes it back.
    static std::string as_saved(std::string_view text)
    {
        // Parses the text and writes it back the way a save does, so expected and actual content
        // are spelled alike whatever the layout of `page_text`.
        return draft::payload(document::Document::from_page_content(page_text(text)).value());
    }

    // Needs at least one recorded save, since `back()` on an empty list is undefined.
    nlohmann::json last_save_body() const { return nlohmann::json::parse(saves().back().body); }
    bool kept_locally() const { return backup().draft().value().has_value(); }
    std::string stored_text()
    {
        // The lock covers the copy made for the return value, so the caller's string no longer
        // depends on the service.
        auto lock = service->lock();
        return pages().library().contents[record.id].text;
    }
};

TEST_F(Saving, TypingIsSavedOnceASecondAfterTheLastEditWithTheRevisionItRestsOn)
{
    open_page();
    EXPECT_TRUE(saw(opened_event));
    // The edits fall at 0, 500 and 1000 ms and the clock ends at 1500 ms. More than a second has
    // passed since the first edit but only half of one since the last, so the wait must have
    // started anew with each letter.
    for (char const* letter : {"a", "b", "c"}) {
        type(letter);
        cx->advance_clock(500ms);
    }
    EXPECT_EQ(status(), autosave::Status{autosave::Edited{}});
    run_for(20ms);
    EXPECT_TRUE(saves().empty()) << "edits faster than one a second start no save";

    // Completes the second after "c", and one request carries all three letters.
    cx->advance_clock(500ms);
    ASSERT_TRUE(run_until([&] { return status() == autosave::Status{autosave::Saved{}}; }));
    ASSERT_EQ(saves().size(), 1U);
    auto const body = last_save_body();
    EXPECT_EQ(body["expected_revision"], 3);
    EXPECT_EQ(body["project_id"], record.project_id);
    EXPECT_FALSE(body.contains("proposal"));
    EXPECT_EQ(body["content"], as_saved("Savedabc"));
    EXPECT_EQ(stored_text(), as_saved("Savedabc"));
    // The reply moves the base from 3 to 4. Were it left at 3, the next save would be refused as
    // resting on an old revision.
    EXPECT_EQ(draft()->autosave.base_revision, 4U);
    EXPECT_TRUE(read().flashing());
    EXPECT_TRUE(run_until([&] { return !kept_locally(); })) << "the save retires the draft it kept";

    // Long enough for the "Saved" flash to run out.
    cx->advance_clock(1200ms);
    cx->run_until_parked();
    EXPECT_FALSE(read().flashing());

    // The next save rests on the revision the first one returned.
    type("d");
    cx->advance_clock(1s);
    ASSERT_TRUE(run_until([&] { return saves().size() == 2 && status() == autosave::Status{autosave::Saved{}}; }));
    EXPECT_EQ(last_save_body()["expected_revision"], 4);
}

TEST_F(Saving, AnEditDuringASaveIsSavedNext)
{
    open_page();
    // The reply is held back for 300 ms, which leaves room to type "b" while the first save is
    // still under way.
    service->script("PUT", content_path(), standin::Script::respond(standin::ok({{"revision", 4}, {"warnings", nlohmann::ordered_json::array()}, {"proposal_recorded", false}}), 300ms));
    {
        // The scripted reply stands in for the route, so the stored revision moves by hand.
        auto lock = service->lock();
        pages().library().contents[record.id].revision = 4;
    }
    type("a");
    cx->advance_clock(1s);
    ASSERT_TRUE(run_until([&] { return saves().size() == 1; }));
    type("b");
    EXPECT_TRUE(std::holds_alternative<autosave::Saving>(status()));
    // The edit made during the save is remembered here, as the status itself goes on reading
    // Saving.
    EXPECT_TRUE(draft()->autosave.edited_again);
    // The reply leads back to Edited and not to Saved, because it covers "a" but not "b". The new
    // base revision is taken over all the same.
    ASSERT_TRUE(run_until([&] { return status() == autosave::Status{autosave::Edited{}}; }));
    EXPECT_EQ(draft()->autosave.base_revision, 4U);
    EXPECT_FALSE(read().flashing()) << "a page with newer edits never shows Saved";

    cx->advance_clock(1s);
    ASSERT_TRUE(run_until([&] { return saves().size() == 2 && status() == autosave::Status{autosave::Saved{}}; }));
    EXPECT_EQ(last_save_body()["expected_revision"], 4);
    EXPECT_EQ(last_save_body()["content"], as_saved("Savedab"));
}

TEST_F(Saving, APageChangedOnTheServiceStopsAutosaveAndKeepsTheDraft)
{
    open_page();
    {
        auto lock = service->lock();
        // Someone else's change: the page was opened at revision 3 and the service now holds 9, so
        // a save that expects 3 is refused.
        pages().library().contents[record.id].revision = 9;
    }
    type("a");
    cx->advance_clock(1s);
    ASSERT_TRUE(run_until([&] { return std::holds_alternative<autosave::Stopped>(status()); }));
    EXPECT_EQ(std::get<autosave::Stopped>(status()).message, "The page changed since it was opened.");
    EXPECT_EQ(count(save_failed_event), 1U);
    EXPECT_TRUE(logged("workspace::writing_view::draft", util::log::Level::warn,
                       "the page changed on the server; autosave stopped"));
    EXPECT_TRUE(draft()->kept_write.has_value());
    EXPECT_EQ(backup().draft().value()->content, as_saved("Saveda"));

    type("b");
    // Twice the usual wait, so a save that was going to start would have done so.
    cx->advance_clock(2s);
    run_for(30ms);
    EXPECT_EQ(saves().size(), 1U) << "a stopped page starts no save by itself";

    // Asking by hand on a stopped page is answered with another failure event, so the writer is
    // not left without a reply.
    update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) { v.save_now(c); });
    cx->run_until_parked();
    EXPECT_EQ(count(save_failed_event), 2U);
}

TEST_F(Saving, AFailedSaveIsTriedAgainAfterTheNextEdit)
{
    open_page();
    // The script covers one request, so the save after the next edit reaches the real route.
    service->script("PUT", content_path(), standin::Script::drop());
    type("a");
    cx->advance_clock(1s);
    ASSERT_TRUE(run_until([&] { return std::holds_alternative<autosave::Failed>(status()); }));
    EXPECT_EQ(count(save_failed_event), 1U) << "a failed save is announced even when nobody asked";
    EXPECT_TRUE(kept_locally());

    // A failed save differs from a stopped page: a new edit returns it to Edited and starts the
    // wait again. The second save carries both letters, since the first never reached the store.
    type("b");
    EXPECT_EQ(status(), autosave::Status{autosave::Edited{}});
    cx->advance_clock(1s);
    ASSERT_TRUE(run_until([&] { return status() == autosave::Status{autosave::Saved{}}; }));
    EXPECT_EQ(stored_text(), as_saved("Savedab"));
    EXPECT_TRUE(run_until([&] { return !kept_locally(); }));
}

TEST_F(Saving, SaveNowAnswersAtOnceOrWhenTheSaveEnds)
{
    open_page();
    // With nothing unsaved, the answer is the saved event alone, without a request.
    update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) { v.save_now(c); });
    cx->run_until_parked();
    EXPECT_EQ(count(saved_event), 1U) << "nothing to save";
    EXPECT_TRUE(saves().empty());

    type("a");
    // The clock is not moved after the edit, so the save can have started only because it was
    // asked for.
    update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) { v.save_now(c); });
    EXPECT_TRUE(std::holds_alternative<autosave::Saving>(status())) << "no wait";
    ASSERT_TRUE(run_until([&] { return count(saved_event) == 2; }));
    EXPECT_EQ(saves().size(), 1U);
}

TEST_F(Saving, ReportedSavesGetExactlyOneAnswer)
{
    // Hands back the receiving end of the answer. `try_take` looks without waiting, so the checks
    // made directly on it show answers given at once.
    auto report = [&](std::optional<api::pages::ProposalProof> proof = std::nullopt) {
        return update([&](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) { return v.save_reporting(proof, c); });
    };
    using Report = draft::SaveReport;
    auto not_saved = [](std::string_view text) { return Report{Report::NotSaved{util::SharedString(text)}}; };

    // Opens the view with its content still awaited, so the first report is asked for before there
    // is an editor.
    open(page_contents::Waiting{runtime::oneshot<loading::ReadPage>().second});
    EXPECT_EQ(report().try_take(), not_saved("The page is not open."));
    ASSERT_TRUE(run_until([&] { return draft() != nullptr; }));

    EXPECT_EQ(report().try_take(), (Report{Report::Saved{false}})) << "a saved page without a proof needs no request";

    type("a");
    // The second asks before the first one's save began.
    auto [first, second] = update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) {
        // Both requests are made within one update, so the loop has no chance to run between them.
        // The first, with its proof, claims the save and the second is turned away at once instead
        // of queueing.
        auto first = v.save_reporting(api::pages::ProposalProof{"proposal-1", "hash", 3, "proposal:proposal-1:accept"}, c);
        return std::pair(std::move(first), v.save_reporting(std::nullopt, c));
    });
    EXPECT_EQ(second.try_take(), not_saved("Another change is being saved. Retry in a moment."));
    // Also waits for `saving` to clear, because a recorded request says only that the save was
    // sent, not that its report has been answered.
    ASSERT_TRUE(run_until([&] { return saves().size() == 1 && !draft()->saving; }));
    auto const body = last_save_body();
    EXPECT_EQ(body["proposal"]["proposal_id"], "proposal-1");
    EXPECT_EQ(body["proposal"]["idempotency_key"], "proposal:proposal-1:accept");
    // Taken once into a variable, since the two checks below need the same answer.
    auto const answered = first.try_take();
    ASSERT_TRUE(answered.has_value());
    EXPECT_TRUE(std::holds_alternative<Report::Saved>(answered->outcome));
}

TEST_F(Saving, KeepDraftWritesTheUnsavedPageOnlyWhenThereIsOne)
{
    open_page();
    auto keep = [&] { return update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) { return v.keep_draft(c); }); };
    EXPECT_TRUE(keep().is_ready()) << "nothing unsaved";
    type("a");
    // The write is let go to finish by itself, and its result is then looked for in the store.
    auto task = keep();
    task.detach();
    ASSERT_TRUE(run_until([&] { return kept_locally(); }));
    auto const kept = backup().draft().value();
    EXPECT_EQ(kept->content, as_saved("Saveda"));
    // Still revision 3: keeping a draft on this computer saves nothing to the service, so the base
    // has not moved.
    EXPECT_EQ(kept->base_revision, 3U);

    update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) { v.discard_kept_draft(c); });
    EXPECT_TRUE(run_until([&] { return !kept_locally(); }));
}

TEST_F(Saving, WithoutALocalStoreSavesGoOnAndTheMissedKeepIsLogged)
{
    store.reset();
    // Replaces the fixture's view with one whose backup rests on a closed store, so attempts to
    // keep a draft fail with the reason given here, "no store". That reason comes back at the end
    // of the logged warning.
    view = in_window([&](vorn::Window& w, vorn::App& app) {
        return app.new_entity<WritingView>([&](vorn::Context<WritingView>& c) {
            local::PageBackup nowhere(local::LocalStore::closed("no store"), "user_1", record.id, record.project_id);
            return WritingView::create(OpenPage{record, "Novel", connect(), nowhere, std::nullopt}, w, c);
        });
    });
    // Nothing was fetched ahead for this page, so the view has to load it itself before the editor
    // appears.
    update([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.open_found(page_contents::Missing{}, w, c); });
    ASSERT_TRUE(run_until([&] { return draft() != nullptr; }));
    type("a");
    cx->advance_clock(1s);
    ASSERT_TRUE(run_until([&] { return status() == autosave::Status{autosave::Saved{}}; }));
    EXPECT_TRUE(logged("workspace::writing_view::draft", util::log::Level::warn,
                       "the edits could not be kept on this computer: no store"));
}

TEST_F(Saving, AResetBeforeTheEditorOpensHappensOnceItDoes)
{
    open();
    // Asked for while the page is still loading, when there is no editor to clear. The view has to
    // remember the request until there is one.
    update([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.reset_to_blank(w, c); });
    ASSERT_TRUE(run_until([&] { return draft() != nullptr; }));
    // The reset counts as an edit of the opened page, so it goes through the usual wait and is
    // saved as an empty document.
    EXPECT_EQ(status(), autosave::Status{autosave::Edited{}});
    cx->advance_clock(1s);
    ASSERT_TRUE(run_until([&] { return status() == autosave::Status{autosave::Saved{}}; }));
    EXPECT_EQ(last_save_body()["content"], draft::payload(document::Document::empty()));
}

}  // namespace
}  // namespace workspace::writing_view
