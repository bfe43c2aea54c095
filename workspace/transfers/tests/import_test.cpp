// The import dialog against the stand-in: the checks a file passes, its upload, the import that
// opens the new pages, removals, and an import taken up again by its id.

#include <fstream>

#include <gtest/gtest.h>

#include "storage/tests/temp_folder.h"
#include "testing/service/document_transfers_area.h"
#include "workspace/transfers/tests/transfers_fixture.h"
#include "workspace/transfers/import/import.h"
#include "workspace/transfers/import/scratch.h"
#include "api/uuid.h"

namespace workspace::transfers::import_ {
namespace {

using namespace std::chrono_literals;
using commands::transfers::TransferRequest;

class ImportDialogTest : public testing::TransfersTest {
protected:
    // Transfers open with uploads of at most `limit` bytes, and the import dialog for a new project.
    void open_dialog(std::uint64_t limit = 100, std::optional<std::string> project = std::nullopt)
    {
        {
            // The inner block releases the lock before `open_available` runs, and the limit is
            // already in place when the transfers are asked about.
            auto lock = service->lock();
            service->area<standin::DocumentTransfersArea>().upload_limit = limit;
        }
        open_available();
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.guard_transfer({TransferRequest::Import{project}}, window, c);
        });
        ASSERT_TRUE(has_dialog());
    }
    bool has_dialog()
    {
        return read([](Workspace const& w, vorn::App&) { return w.import_dialog() != nullptr; });
    }
    vorn::Entity<ImportDialog> entity()
    {
        // Dereferences a pointer that is null while no dialog is open, so `dialog`, `act` and the
        // helpers on them need `has_dialog()` to hold.
        return read([](Workspace const& w, vorn::App&) { return *w.import_dialog(); });
    }
    ImportDialog const& dialog()
    {
        auto held = entity();
        // The return type is spelled out so that the lambda hands back the live dialog and not a
        // copy.
        return cx->update([&](vorn::App& app) -> ImportDialog const& { return app.read_entity(held); });
    }
    template <typename F>
    void act(F f)
    {
        cx->update_entity(entity(), [&](ImportDialog& d, vorn::Context<ImportDialog>& c) { f(d, c); });
    }
    void add(std::vector<std::filesystem::path> paths)
    {
        act([&](ImportDialog& d, vorn::Context<ImportDialog>& c) { d.add_files(std::move(paths), c); });
    }
    std::filesystem::path file(std::string const& name, std::string const& text)
    {
        auto path = files.path() / name;
        // Binary mode keeps the size on disk equal to `text.size()` on every platform, which the
        // limit tests count on. The stream is a temporary, closed at the end of the statement, so
        // the file is complete before its path is used.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    template <typename S>
    bool all_are()
    {
        // `all_of` is true of an empty list, so without the first test a wait would end before any
        // file had been taken.
        auto const& list = dialog().files();
        return !list.empty() && std::ranges::all_of(list, [](ImportFile const& f) { return std::holds_alternative<S>(f.stage); });
    }
    std::string notice()
    {
        // No notice reads as an empty string, which lets a test compare with "" for a file that
        // passed.
        auto const& held = dialog().notice();
        return held ? std::string(held->view()) : std::string();
    }

    storage::testing::TempFolder files;
};

TEST_F(ImportDialogTest, EachPathPassesTheChecksOrSaysWhyNot)
{
    open_dialog(100);
    struct Case {
        std::string name;
        std::filesystem::path path;
        std::string notice;
    };
    // Each row fails one check. With the limit at 100, the last file has 101 bytes, and its notice
    // names the limit, not the file's size.
    Case const cases[] = {
        {"not a manuscript", file("cover.png", "png"), "Choose a DOCX, PDF, Markdown, or plain-text manuscript."},
        {"no plain name", files.path() / "..", "Choose a DOCX, PDF, Markdown, or plain-text manuscript."},
        {"missing", files.path() / "gone.md", "The selected document is invalid or damaged."},
        {"empty", file("empty.txt", ""), "The selected file is empty."},
        {"a byte too many", file("long.md", std::string(101, 'a')), "The selected file is larger than 100 bytes."},
    };
    // The notice is read straight after `add`, with nothing run between, so these checks happen in
    // the call itself. A file turned away never enters the list, so each row starts from an empty
    // one.
    for (auto const& c : cases) {
        add({c.path});
        EXPECT_EQ(notice(), c.notice) << c.name;
        EXPECT_TRUE(dialog().files().empty()) << c.name;
    }
    // Exactly the limit passes, whatever the case of its extension.
    add({file("exact.MARKDOWN", std::string(100, 'a'))});
    // A file that passes also clears the notice left by the last row.
    EXPECT_EQ(notice(), "");
    ASSERT_EQ(dialog().files().size(), 1u);
    EXPECT_EQ(dialog().files()[0].name.view(), "exact.MARKDOWN");
    EXPECT_TRUE(dialog().busy()) << "preparing";
    // While it uploads, nothing more is taken, not even a word.
    add({file("more.md", "more")});
    // Still one file and not two: a busy dialog ignores additions, which is why other tests wait
    // for `Uploaded` before they add again.
    EXPECT_EQ(dialog().files().size(), 1u);
    ASSERT_TRUE(run_until([&] { return all_are<stage::Uploaded>(); }));
}

TEST_F(ImportDialogTest, AFileThatGrewPastTheLimitIsNotReadWhole)
{
    open_dialog(100);
    auto const path = file("growing.md", "short");
    add({path});
    // The file passes `add` with 5 bytes and grows to 205 before the upload has had a chance to
    // run. The limit must therefore hold again when the file is read, not only when it is chosen.
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(200, 'b');
    ASSERT_TRUE(run_until([&] { return all_are<stage::Failed>(); }));
    EXPECT_EQ(std::get<stage::Failed>(dialog().files()[0].stage).message.view(), "The selected file is larger than 100 bytes.");
    EXPECT_TRUE(service->requests_to("POST", "/api/v1/document-imports").empty()) << "nothing was sent";
}

TEST_F(ImportDialogTest, TheCompanionsFilesComeOnlyFromTheImportsScratchFolder)
{
    open_dialog(100);
    // A folder of its own under the scratch root, named by a new id, stands for one import's
    // scratch files.
    auto const scratch = scratch_root() / api::new_uuid();
    std::filesystem::create_directories(scratch);
    auto const made = scratch / "draft.md";
    std::ofstream(made) << "# Draft";
    auto add_scratch = [&](std::vector<std::filesystem::path> paths) {
        // Starts as a success and is overwritten inside `act`, which runs the lambda before it
        // returns, so the caller gets the real answer.
        util::Result<void> added = {};
        act([&](ImportDialog& d, vorn::Context<ImportDialog>& c) { added = add_scratch_files(d, scratch, paths, c); });
        return added;
    };
    // One path from elsewhere turns the whole list away.
    EXPECT_FALSE(add_scratch({made, file("outside.md", "mine")}));
    // `made` was acceptable by itself, yet it is not taken either: the paths are judged as a whole
    // before one is added.
    EXPECT_TRUE(dialog().files().empty());
    EXPECT_TRUE(add_scratch({made}));
    ASSERT_EQ(dialog().files().size(), 1u);
    ASSERT_TRUE(run_until([&] { return all_are<stage::Uploaded>(); }));
    // This folder was made by hand and not by a `TempFolder`, so the test removes it itself.
    std::filesystem::remove_all(scratch);
}

TEST_F(ImportDialogTest, OnlyTheRoomLeftIsTaken)
{
    open_dialog(100);
    std::vector<std::filesystem::path> twelve;
    for (int i = 0; i < 12; ++i) {
        twelve.push_back(file(fmt::format("part-{}.txt", i), "words"));
    }
    // The service's limit of ready imports (5 in the stand-in) bounds the dialog.
    auto const most = dialog().limits().max_files;
    // With a limit of twelve or more all the files would fit, and the test would show nothing.
    ASSERT_LT(most, twelve.size());
    add(twelve);
    // The list is filled up to the limit and the rest dropped: with a limit of 5, five of the
    // twelve go in and seven do not.
    EXPECT_EQ(dialog().files().size(), most);
    EXPECT_EQ(notice(), fmt::format("Only the first {0} files were added. You can import up to {0} at a time.", most));
    // The uploads must end first, since a busy dialog would ignore the next file without setting a
    // notice.
    ASSERT_TRUE(run_until([&] { return all_are<stage::Uploaded>(); }));
    add({twelve.back()});
    // With no room left the sentence differs from the one above, which is for a list taken in
    // part.
    EXPECT_EQ(notice(), fmt::format("You can import up to {} files at a time.", most));
}

TEST_F(ImportDialogTest, AnUploadedFileImportsAndItsNewProjectOpensAtItsFirstPage)
{
    open_dialog(1000);
    add({file("Harbour \"notes\".md", "# The harbour\n\nGulls over the quay.\n")});
    ASSERT_TRUE(run_until([&] { return all_are<stage::Uploaded>(); }));
    auto const sent = service->requests_to("POST", "/api/v1/document-imports");
    ASSERT_EQ(sent.size(), 1u);
    // The name stands between quotes in the form's header, so a quote inside it would end it
    // early. Each is sent as %22.
    EXPECT_NE(sent[0].body.find("filename=\"Harbour %22notes%22.md\""), std::string::npos);
    EXPECT_TRUE(std::get<stage::Uploaded>(dialog().files()[0].stage).ticked);
    // The tick is set when the upload ends and goes away by itself as time passes; the file stays
    // `Uploaded` throughout, or `std::get` would throw.
    ASSERT_TRUE(run_with_clock([&] { return !std::get<stage::Uploaded>(dialog().files()[0].stage).ticked; }));

    // Both presses come in one update, so the second finds the import already running.
    act([](ImportDialog& d, vorn::Context<ImportDialog>& c) {
        d.import(c);
        d.import(c);  // a second press while it runs does nothing
    });
    EXPECT_TRUE(dialog().importing());
    ASSERT_TRUE(run_with_clock([&] { return !has_dialog(); })) << "the Imported event closes the dialog";
    ASSERT_TRUE(run_until([&] { return current().is<navigation::Place::Page>(); }));
    auto const place = current();
    // `opened` points into `place`, so the place is kept in a local that lives as long as the
    // pointer is used.
    auto const* opened = place.as<navigation::Place::Page>();
    EXPECT_TRUE(run_until([&] { return project(opened->project) != nullptr; })) << "the library reads the new project";
    ASSERT_TRUE(run_until([&] { return open_page_id() == opened->page; }));
    EXPECT_FALSE(read([](Workspace const& w, vorn::App& app) { return app.read_entity(w.transfers()).dialog_open; }));
}

TEST_F(ImportDialogTest, TwoRemovalsUnderWayBothFinish)
{
    open_dialog(1000);
    add({file("one.md", "one"), file("two.md", "two")});
    ASSERT_TRUE(run_until([&] { return all_are<stage::Uploaded>(); }));
    ASSERT_TRUE(run_with_clock([&] {
        return std::ranges::none_of(dialog().files(), [](ImportFile const& f) { return std::get<stage::Uploaded>(f.stage).ticked; });
    }));
    // Both indexes refer to the list as it stands now. The first file keeps its slot while its
    // removal is under way; if it left at once, index 1 would no longer name `two.md`.
    act([](ImportDialog& d, vorn::Context<ImportDialog>& c) {
        d.remove(0, c);
        d.remove(1, c);
    });
    EXPECT_TRUE(dialog().busy());
    ASSERT_TRUE(run_until([&] { return dialog().files().empty(); })) << "the first removal is not stranded by the second";
    EXPECT_FALSE(dialog().busy());
}

TEST_F(ImportDialogTest, AnImportLeftUploadedIsTakenUpAgainAndStarted)
{
    open_dialog(1000);
    add({file("Lanterns.txt", "Lanterns on the water.\n\nA second paragraph.")});
    ASSERT_TRUE(run_until([&] { return all_are<stage::Uploaded>(); }));
    // Copied before the dialog closes, because it is all that is needed to find the upload again.
    std::string const id = std::get<stage::Uploaded>(dialog().files()[0].stage).operation.id;
    act([](ImportDialog&, vorn::Context<ImportDialog>& c) { c.emit(ImportEvent{ImportEvent::Closed{}}); });
    ASSERT_TRUE(run_until([&] { return !has_dialog(); }));

    update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.open_import(std::nullopt, id, window, c); });
    ASSERT_TRUE(dialog().resumed());
    // `resumed()` is there as soon as the dialog opens, but its operation only comes with the
    // service's answer.
    ASSERT_TRUE(run_until([&] { return dialog().resumed()->operation.has_value(); }));
    EXPECT_EQ(dialog().resumed()->operation->source_filename, "Lanterns.txt");
    EXPECT_FALSE(dialog().resumed()->failure());
    // `false` asks for the start and `true` for the deletion, as the requests counted below show:
    // one POST to `start` and no DELETE.
    act([](ImportDialog& d, vorn::Context<ImportDialog>& c) {
        d.request_resumed(false, c);
        d.request_resumed(true, c);  // refused while the start is in flight
    });
    ASSERT_TRUE(run_with_clock([&] { return !has_dialog(); }));
    EXPECT_EQ(service->requests_to("POST", "/api/v1/document-imports/" + id + "/start").size(), 1u);
    EXPECT_TRUE(service->requests_to("DELETE", "/api/v1/document-imports/" + id).empty());

    // One that cannot be read offers to choose files again.
    update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.open_import(std::nullopt, "no-such-import", window, c); });
    // An unknown id still gives a resumed import, but one with a failure in place of an operation.
    // Dropping it is what brings the dialog back to choosing files.
    ASSERT_TRUE(run_until([&] { return dialog().resumed() && dialog().resumed()->failure(); }));
    act([](ImportDialog& d, vorn::Context<ImportDialog>& c) { d.drop_resumed(c); });
    EXPECT_FALSE(dialog().resumed());
}

}  // namespace
}  // namespace workspace::transfers::import_
