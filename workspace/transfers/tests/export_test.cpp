// The export dialog against the stand-in: opened by the guard, its choices, the export started,
// followed to its file, downloaded, cancelled and taken up again.

#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "storage/tests/temp_folder.h"
#include "workspace/transfers/tests/transfers_fixture.h"
#include "workspace/transfers/export/export.h"

namespace workspace::transfers::export_ {
namespace {

using namespace std::chrono_literals;
using api::document_transfers::operations::TransferStatus;
using commands::transfers::TransferRequest;

// The collection itself takes the POST that starts an export. An export's own reads and its
// download lie under it, so a prefix match on this path counts them all.
constexpr std::string_view exports_path = "/api/v1/projects/project-letters/document-exports";

class ExportDialogTest : public testing::TransfersTest {
protected:
    // The exports whose file the workspace's transfers know as saved.
    std::vector<std::string> saved_exports()
    {
        auto transfers = read([](Workspace const& w, vorn::App&) { return w.transfers(); });
        // The lambda has no reference in its return type, so the ids leave the update as a copy
        // that later changes to the entity cannot touch.
        return cx->update([&](vorn::App& app) { return app.read_entity(transfers).saved_exports().ids(); });
    }
    // The library read, transfers known to be open, and the export dialog of Letters to Maren.
    void open_dialog()
    {
        open_available();
        // Goes in by the guard with a request, not by `open_export`, so the guard's own way to the
        // dialog is tested as well.
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.guard_transfer({TransferRequest::Export{"project-letters"}}, window, c);
        });
        ASSERT_TRUE(has_dialog());
    }
    bool has_dialog()
    {
        return read([](Workspace const& w, vorn::App&) { return w.export_dialog() != nullptr; });
    }
    vorn::Entity<ExportDialog> entity()
    {
        // `export_dialog()` is null while no dialog is open and is dereferenced here, so this and
        // the helpers built on it (`dialog`, `act`, `status`, `pages_loaded`) may be called only
        // while `has_dialog()` holds.
        return read([](Workspace const& w, vorn::App&) { return *w.export_dialog(); });
    }
    ExportDialog const& dialog()
    {
        auto held = entity();
        // The written return type matters: without it the lambda would return the dialog by value.
        // The reference points at the live entity, so ask again after a close instead of keeping
        // it.
        return cx->update([&](vorn::App& app) -> ExportDialog const& { return app.read_entity(held); });
    }
    template <typename F>
    void act(F f)
    {
        cx->update_entity(entity(), [&](ExportDialog& d, vorn::Context<ExportDialog>& c) { f(d, c); });
    }
    std::optional<TransferStatus> status()
    {
        // Empty until the dialog has an operation. An empty optional equals no status, so a wait
        // for `Ready` can start polling before the service has answered.
        auto const& operation = dialog().operation();
        return operation ? std::optional(operation->status) : std::nullopt;
    }
    nlohmann::ordered_json sent_body(std::size_t index = 0)
    {
        // The ordered parser keeps the members as they were sent, so comparing `dump()` checks
        // their order too. `at` throws when there is no request of that index.
        return nlohmann::ordered_json::parse(service->requests_to("POST", exports_path).at(index).body);
    }
    bool pages_loaded() { return std::holds_alternative<std::vector<ExportPage>>(dialog().pages()); }

    storage::testing::TempFolder downloads;
};

TEST_F(ExportDialogTest, TheWholeManuscriptIsExportedFollowedToItsFileAndDownloaded)
{
    open_dialog();
    EXPECT_TRUE(dialog_open()) << "the banners hide while the dialog is open";
    EXPECT_EQ(dialog().scope(), TransferScope::All) << "no page of the project was open";
    EXPECT_EQ(dialog().format(), TransferFormat::Docx);
    ASSERT_TRUE(run_until([&] { return pages_loaded(); }));

    // Both presses fall in one update, before anything else can run, so the second meets an export
    // still starting. The single POST counted below is the proof that it was refused.
    act([](ExportDialog& d, vorn::Context<ExportDialog>& c) {
        d.choose_format(TransferFormat::Md, c);
        d.start_export(c);
        d.start_export(c);  // a second press while it starts does nothing
    });
    EXPECT_TRUE(dialog().starting());
    ASSERT_TRUE(run_with_clock([&] { return status() == TransferStatus::Ready; }));
    ASSERT_EQ(service->requests_to("POST", exports_path).size(), 1u);
    EXPECT_EQ(sent_body().dump(), R"({"format":"md","scope":"all","page_ids":[]})");
    EXPECT_FALSE(dialog().following()) << "a ready export is not read again";
    // Only the export's own reads: the transfers' list of imports may still be on its way.
    auto const export_reads = [&] {
        // Kept in a local so that `begin` and `end` belong to the same list.
        auto const all = service->requests();
        return std::count_if(all.begin(), all.end(), [](auto const& r) { return r.path.starts_with(exports_path); });
    };
    // Counted after `Ready` and again after a pause: a read still repeating would raise the second
    // count.
    auto const reads = export_reads();
    run_for(30ms);
    EXPECT_EQ(export_reads(), reads);

    auto const chosen = downloads.path() / "Letters.md";
    // The answer must be scripted before the download asks where to save; with none waiting, the
    // panel counts as dismissed.
    cx->platform().script_new_path_answer(chosen);
    act([](ExportDialog& d, vorn::Context<ExportDialog>& c) { d.download(c); });
    EXPECT_EQ(dialog().request(), Request::Download);
    // The request clears whether the download worked, failed or was dismissed, so its end alone
    // says nothing of the outcome. The problem, the saved ids and the file are checked for that.
    ASSERT_TRUE(run_until([&] { return !dialog().request(); }));
    EXPECT_FALSE(dialog().problem());
    EXPECT_EQ(saved_exports(), std::vector<std::string>{dialog().operation()->id}) << "a saved file puts the banner away";
    std::stringstream written;
    written << std::ifstream(chosen).rdbuf();
    EXPECT_NE(written.str().find("# January"), std::string::npos) << written.str();
    EXPECT_LT(written.str().find("# January"), written.str().find("# February")) << "pages in project order";

    // The dialog only emits the event; the workspace is what lets go of it, and the wait gives it
    // time to.
    act([](ExportDialog&, vorn::Context<ExportDialog>& c) { c.emit(ExportEvent::Closed); });
    ASSERT_TRUE(run_until([&] { return !has_dialog(); }));
    EXPECT_FALSE(dialog_open());
}

TEST_F(ExportDialogTest, SelectedPagesGoInProjectOrderAndNothingTickedSendsNothing)
{
    open_dialog();
    ASSERT_TRUE(run_until([&] { return pages_loaded(); }));
    auto const& listed = std::get<std::vector<ExportPage>>(dialog().pages());
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].number, 1u);

    // The scope is changed with no page ticked, so the press has nothing to send and `starting`
    // stays false.
    act([](ExportDialog& d, vorn::Context<ExportDialog>& c) {
        d.choose_scope(TransferScope::SelectedPages, c);
        d.start_export(c);
    });
    EXPECT_FALSE(dialog().can_export());
    EXPECT_FALSE(dialog().starting()) << "nothing ticked: refused without a word";

    // February is ticked before January, and March is not among the two pages listed. Three
    // toggles therefore leave two ids, in the order of the list and not of the ticks.
    act([](ExportDialog& d, vorn::Context<ExportDialog>& c) {
        d.choose_format(TransferFormat::Txt, c);
        d.toggle_page("page-letters-february", c);
        d.toggle_page("page-letters-january", c);
        d.toggle_page("page-letters-march", c);  // no longer listed: left out
    });
    EXPECT_EQ(dialog().page_ids(), (std::vector<std::string>{"page-letters-january", "page-letters-february"}));
    act([](ExportDialog& d, vorn::Context<ExportDialog>& c) { d.start_export(c); });
    ASSERT_TRUE(run_with_clock([&] { return status() == TransferStatus::Ready; }));
    // `sent_body()` reads the first POST. Had the refused press sent anything, its body would
    // stand here instead, so this also shows that it sent nothing.
    EXPECT_EQ(sent_body().dump(),
              R"({"format":"txt","scope":"selected_pages","page_ids":["page-letters-january","page-letters-february"]})");
}

TEST_F(ExportDialogTest, FailuresShowTheirSentenceAndAPressAfterOneIsANewExport)
{
    open_dialog();
    service->script("POST", std::string(exports_path),
                    standin::Script::respond(standin::Reply::refusal(413, "export_output_too_large", "Too big.")));
    act([](ExportDialog& d, vorn::Context<ExportDialog>& c) {
        d.choose_format(TransferFormat::Md, c);
        d.start_export(c);
    });
    ASSERT_TRUE(run_until([&] { return dialog().problem().has_value(); }));
    // The sentence is the application's own, chosen for the refusal; the service's "Too big." is
    // not shown.
    EXPECT_EQ(dialog().problem()->view(), "The generated file exceeds the export limit.");
    EXPECT_FALSE(dialog().starting());
    EXPECT_FALSE(dialog().operation());

    act([](ExportDialog& d, vorn::Context<ExportDialog>& c) { d.start_export(c); });
    // Checked before anything runs, so the press itself clears the sentence, not the reply to it.
    EXPECT_FALSE(dialog().problem()) << "a new press clears the sentence";
    ASSERT_TRUE(run_with_clock([&] { return status() == TransferStatus::Ready; }));
    auto const sent = service->requests_to("POST", exports_path);
    ASSERT_EQ(sent.size(), 2u);
    // A repeated key would let a service take the second press for a retry of the first. Each
    // press is a new export, so each needs its own key.
    EXPECT_NE(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));

    // The download: refused, then the panel dismissed, then a place that cannot be written.
    std::string const download = std::string(exports_path) + "/" + dialog().operation()->id + "/download";
    // The path carries the id of the export that succeeded, so it can only be scripted once that
    // export exists.
    service->script("GET", download, standin::Script::respond(standin::Reply::refusal(404, "not_found", "Gone.")));
    cx->platform().script_new_path_answer(downloads.path() / "never.md");
    act([](ExportDialog& d, vorn::Context<ExportDialog>& c) { d.download(c); });
    ASSERT_TRUE(run_until([&] { return !dialog().request(); }));
    // Bounded by the file's size, the download reads no refusal's body: the general sentence.
    EXPECT_EQ(dialog().problem()->view(), "The document operation could not be completed. Please try again.");
    // A refused download must not leave even an empty file at the chosen place.
    EXPECT_FALSE(std::filesystem::exists(downloads.path() / "never.md"));

    act([](ExportDialog& d, vorn::Context<ExportDialog>& c) { d.download(c); });  // no scripted answer: dismissed
    ASSERT_TRUE(run_until([&] { return !dialog().request(); }));
    // Dismissing the panel is the writer's choice and not a failure, so it ends the request
    // without a sentence.
    EXPECT_FALSE(dialog().problem());

    // A place that cannot take the file (a folder of that name): nothing half-written is left.
    auto const taken = downloads.path() / "taken";
    std::filesystem::create_directory(taken);
    cx->platform().script_new_path_answer(taken);
    act([](ExportDialog& d, vorn::Context<ExportDialog>& c) { d.download(c); });
    ASSERT_TRUE(run_until([&] { return !dialog().request(); }));
    ASSERT_TRUE(dialog().problem());
    EXPECT_EQ(dialog().problem()->view(), not_saved);
    // The one entry is the folder `taken` made above. A leftover partial file beside it, or
    // `never.md` from the refused download, would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(downloads.path()), std::filesystem::directory_iterator()), 1);
    EXPECT_EQ(saved_exports(), std::vector<std::string>{}) << "a download that reached no file leaves the export ready";
}

TEST_F(ExportDialogTest, CancelWhileQueuedAndResumeAnExportStartedEarlier)
{
    open_dialog();
    // Slow reads keep the export queued while it is cancelled.
    act([](ExportDialog& d, vorn::Context<ExportDialog>& c) {
        d.choose_format(TransferFormat::Md, c);
        d.start_export(c);
    });
    // The wait ends as soon as the export is seen queued, so the cancel goes out while there is
    // still something to cancel.
    ASSERT_TRUE(run_until([&] { return status() == TransferStatus::Queued; }));
    EXPECT_TRUE(dialog().following());
    act([](ExportDialog& d, vorn::Context<ExportDialog>& c) { d.cancel(c); });
    ASSERT_TRUE(run_until([&] { return status() == TransferStatus::Cancelled; }));
    EXPECT_FALSE(dialog().following());
    // Copied out because `reset` drops the operation, and the id is needed to open the same export
    // again.
    std::string const cancelled = dialog().operation()->id;

    act([](ExportDialog& d, vorn::Context<ExportDialog>& c) { d.reset(c); });
    EXPECT_FALSE(dialog().operation());
    EXPECT_EQ(dialog().format(), TransferFormat::Md) << "the form keeps the earlier choices";

    // Closed, then opened again on the same export: it is read before anything is shown.
    act([](ExportDialog&, vorn::Context<ExportDialog>& c) { c.emit(ExportEvent::Closed); });
    // The old dialog must be gone first: `dialog()` reads whichever one the workspace holds, and
    // the checks below are about the new one.
    ASSERT_TRUE(run_until([&] { return !has_dialog(); }));
    update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.open_export("project-letters", cancelled, window, c); });
    // True straight after opening, before the read has had a chance to run. It turns false once
    // the operation has arrived, here with the status `Cancelled`.
    EXPECT_TRUE(dialog().resuming());
    ASSERT_TRUE(run_until([&] { return status() == TransferStatus::Cancelled; }));
    EXPECT_FALSE(dialog().resuming());
    EXPECT_TRUE(dialog_open());

    // A resumed read that fails keeps it resuming, with the sentence.
    act([](ExportDialog&, vorn::Context<ExportDialog>& c) { c.emit(ExportEvent::Closed); });
    ASSERT_TRUE(run_until([&] { return !has_dialog(); }));
    update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.open_export("project-letters", "no-such-export", window, c); });
    ASSERT_TRUE(run_until([&] { return dialog().problem().has_value(); }));
    // No operation was ever read, so there is nothing to show or follow: the dialog stays resuming
    // and carries the problem.
    EXPECT_TRUE(dialog().resuming());
    EXPECT_FALSE(dialog().following());
}

}  // namespace
}  // namespace workspace::transfers::export_
