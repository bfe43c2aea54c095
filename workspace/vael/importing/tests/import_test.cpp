// The companion's imports against the stand-in: the writer's file prepared, uploaded through the
// workspace's own import dialog and imported into the project, the dialog closed while the
// companion waits, and the words for the pages made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "testing/service/document_transfers_area.h"
#include "workspace/transfers/import/scratch.h"
#include "workspace/vael/importing/import.h"
#include "workspace/vael/tests/companion_fixture.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael::importing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace command = api::vael::command;
namespace run = api::vael::run;

class VaelImportTest : public fixture::CompanionTest {
protected:
    void SetUp() override
    {
        CompanionTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        home_ = fs::temp_directory_path() / ("vael-import-run-" + std::to_string(::getpid()));
        fs::create_directories(home_ / "Documents");
        std::ofstream(home_ / "Documents/Letters.rtf") << "{\\rtf1\\ansi Dear Maren,\\par the harbour is quiet.}";
        saved_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        ::setenv("HOME", home_.c_str(), 1);
        // The scratch folders are counted, and other test processes make and remove theirs in the
        // system's temporary folder at the same time: this process keeps its own.
        fs::create_directories(home_ / "tmp");
        // Copied into a string before setenv, which may invalidate what getenv returned. The
        // optional keeps "not set" apart from "set but empty", so that TearDown can unset the
        // variable again.
        saved_tmpdir_ = std::getenv("TMPDIR") ? std::optional<std::string>(std::getenv("TMPDIR")) : std::nullopt;
        ::setenv("TMPDIR", (home_ / "tmp").c_str(), 1);
    }
    // Puts the environment back before the folder it pointed into is deleted; the base fixture,
    // set up first, is taken down last.
    void TearDown() override
    {
        if (saved_tmpdir_) {
            ::setenv("TMPDIR", saved_tmpdir_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        ::setenv("HOME", saved_home_.c_str(), 1);
        fs::remove_all(home_);
        CompanionTest::TearDown();
    }

    // Turns on the consent without which every file import is refused as "reading_off". A failed
    // ASSERT leaves only this helper, not the test that called it.
    void let_read()
    {
        auto const local = read([](Workspace const& w, vorn::App&) { return w.local(); });
        ASSERT_TRUE(local.keep_setting("desktop:vael-reads-files", "on"));
    }

    // Starts the action; its answer lands in the returned slot.
    std::shared_ptr<std::optional<actions::Carried>> start(command::ImportFile asked)
    {
        // The slot is shared because the detached task writes to it after this method has
        // returned. Read it in layers: `*out` says whether an answer came, `**out` whether it
        // succeeded, and `***out` is the result itself.
        auto out = std::make_shared<std::optional<actions::Carried>>();
        run::Action action;
        action.command = command::Command::of(std::move(asked));
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            auto carried = w.carry_out_vael(action, window, c);
            c.spawn([carried = std::move(carried), out](vorn::WeakEntity<Workspace>, vorn::AsyncApp) mutable -> vorn::Task<void> {
                 *out = co_await std::move(carried);
             }).detach();
            return 0;
        });
        return out;
    }

    // Runs until `done` or `steps` turns of the clock by `step` have passed; the turns taken.
    template <typename P>
    int settle(P done, std::chrono::milliseconds step = 20ms, int steps = 3000)
    {
        // Two kinds of time pass here: the test clock moves by `step`, and a real millisecond of
        // sleep lets the service's socket traffic get through. The defaults allow 3000 turns of 20
        // ms, which is 60 s on the test clock.
        int taken = 0;
        for (; taken < steps && !done(); ++taken) {
            cx->run_until_parked();
            // Asked again after the tasks have run, so the clock is not moved past the moment the
            // condition came true.
            if (!done()) {
                cx->advance_clock(step);
                std::this_thread::sleep_for(1ms);
            }
        }
        return taken;
    }

    bool dialog_open()
    {
        return read([](Workspace const& w, vorn::App&) { return w.import_dialog() != nullptr; });
    }

    // An empty string stands for no spotlight, which is how the tests check that the pointing has
    // ended.
    std::string spotlight()
    {
        return cx->read_entity(*companion, [](Vael const& v, vorn::App&) { return VaelTestView::of(v).spotlight ? VaelTestView::of(v).spotlight->target : std::string(); });
    }
    std::string caption()
    {
        return cx->read_entity(*companion, [](Vael const& v, vorn::App&) { return VaelTestView::of(v).spotlight ? VaelTestView::of(v).spotlight->caption.str() : std::string(); });
    }

    // Accepts all three states of a slot, so it can be used in a failure message before the test
    // knows whether an answer arrived.
    static std::string summary(std::optional<actions::Carried> const& carried)
    {
        if (!carried) {
            return "(no answer)";
        }
        return *carried ? (*carried)->summary : carried->error()->result.summary;
    }

    // The import scratch folders left behind.
    static std::size_t scratch_folders()
    {
        // Follows the TMPDIR set in SetUp, so only this process's folders are counted. Until the
        // first import makes the root, opening it sets `error` and the count is 0.
        auto const root = fs::temp_directory_path() / "orlith-imports";
        std::error_code error;
        std::size_t count = 0;
        for (auto it = fs::directory_iterator(root, error); !error && it != fs::directory_iterator(); it.increment(error)) {
            ++count;
        }
        return count;
    }

    fs::path home_;
    std::string saved_home_;
    std::optional<std::string> saved_tmpdir_;
};

// The whole successful path, from an RTF file under "~/" to a page in an existing project.
TEST_F(VaelImportTest, AnRtfFileBecomesThePagesOfTheProject)
{
    open_on_page();
    let_read();
    auto const before = scratch_folders();
    auto out = start(command::ImportFile{"~/Documents/Letters.rtf", "project-salt-road"});
    // Stops as soon as the dialog is open, so the spotlight and its caption are checked while the
    // action is still waiting on the import.
    settle([&] { return dialog_open(); });
    EXPECT_EQ(spotlight(), "import.window");
    EXPECT_EQ(caption(), "Bringing in \u201CLetters.rtf\u201D from your computer");
    settle([&] { return out->has_value(); });
    ASSERT_TRUE(*out && **out) << summary(*out);
    auto const& result = ***out;
    EXPECT_EQ(result.summary, "Imported \u201CLetters.rtf\u201D into the project: 1 page, \u201CLetters\u201D.");
    EXPECT_EQ(result.project_id, "project-salt-road");
    ASSERT_EQ(result.import_ids.size(), 1u);
    EXPECT_TRUE(result.page_id && !result.page_id->empty());
    EXPECT_TRUE(result.context.has_value());
    EXPECT_EQ(spotlight(), "");

    auto const uploads = service->requests_to("POST", "/api/v1/projects/project-salt-road/document-imports");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_NE(uploads[0].body.find("filename=\"Letters.docx\""), std::string::npos) << "the Word copy made in the scratch folder";
    // The action starts the removal without awaiting it, so the answer can arrive while the folder
    // still exists; the count has to be waited for.
    settle([&] { return scratch_folders() == before; });
    EXPECT_EQ(scratch_folders(), before) << "the scratch folder is removed";
}

// Three refusals in a row: no consent, a path that is neither absolute nor under "~/", and the
// dialog closed by the writer. The first two must end before a dialog opens.
TEST_F(VaelImportTest, RefusalsBeforeTheDialogAndTheDialogClosedWhileWaiting)
{
    open_on_page();
    // Reading files is off until the writer said "on".
    auto off = start(command::ImportFile{"~/Documents/Letters.rtf", std::nullopt});
    settle([&] { return off->has_value(); });
    ASSERT_TRUE(*off && !**off);
    EXPECT_EQ((**off).error()->result.error_code, "reading_off");
    EXPECT_FALSE(dialog_open());

    let_read();
    // Counted before the two remaining imports, so a folder left by either the refused path or the
    // closed dialog would show at the end.
    auto const before = scratch_folders();
    auto relative = start(command::ImportFile{"Documents/Letters.rtf", std::nullopt});
    settle([&] { return relative->has_value(); });
    ASSERT_TRUE(*relative && !**relative);
    EXPECT_EQ((**relative).error()->result.error_code, "unreadable_file");

    auto out = start(command::ImportFile{"~/Documents/Letters.rtf", std::nullopt});
    settle([&] { return dialog_open(); });
    // Closes the dialog through the workspace while the action is still waiting on it, as the
    // writer would.
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.close_transfer_dialog(window, c);
        return 0;
    });
    settle([&] { return out->has_value(); });
    EXPECT_EQ(summary(*out), "Import was closed before the file was imported.");
    ASSERT_TRUE(*out && !**out);
    // Closing the dialog gives a refusal with a sentence but no code, unlike the refusals above.
    EXPECT_EQ((**out).error()->result.error_code, std::nullopt);
    EXPECT_EQ(spotlight(), "");
    // The upload may already have gone out when the dialog closes, so only the later request,
    // whose path ends in "/start", is ruled out.
    for (auto const& request : service->requests()) {
        EXPECT_FALSE(request.path.ends_with("/start")) << "nothing is imported once the writer closed the dialog: " << request.path;
    }
    settle([&] { return scratch_folders() == before; });
    EXPECT_EQ(scratch_folders(), before) << "the scratch folder is removed";
}

// First the capability check fails in four ways, then the check passes and the service turns down
// the uploaded file. The two stages give different codes, "transfers_unavailable" and
// "import_failed".
TEST_F(VaelImportTest, TheServiceRefusingOrAFileItCannotConvert)
{
    open_on_page();
    let_read();
    auto const capabilities = "/api/v1/document-transfers/capabilities";
    struct Case {
        char const* name;
        standin::Script script;
        std::string summary;  // empty: the request error's own sentence
    };
    Case const cases[] = {
        {"not on this account", standin::Script::respond(standin::Reply::refusal(503, "transfers_unavailable", "Not now.")),
         "Importing isn't available on this account."},
        {"a server error", standin::Script::respond(standin::Reply::refusal(500, "internal", "Broken.")), ""},
        {"a dropped connection", standin::Script::drop(), ""},
        {"garbage", standin::Script::respond(standin::Reply::json(200, "not json")), ""},
    };
    for (auto const& c : cases) {
        // A script must not outlast its case: the Broken.docx import after the loop counts on the
        // capability check succeeding again.
        service->script("GET", capabilities, c.script);
        auto out = start(command::ImportFile{"~/Documents/Letters.rtf", std::nullopt});
        settle([&] { return out->has_value(); });
        ASSERT_TRUE(*out && !**out) << c.name;
        // All four cases share one code; only the sentence tells a service that said no from a
        // request that failed.
        EXPECT_EQ((**out).error()->result.error_code, "transfers_unavailable") << c.name;
        if (!c.summary.empty()) {
            EXPECT_EQ(summary(*out), c.summary) << c.name;
        } else {
            EXPECT_FALSE(summary(*out).empty()) << c.name;
        }
        EXPECT_FALSE(dialog_open()) << c.name << ": nothing opens before the service said yes";
    }

    // A Word file that is none: the service turns the upload away, and the dialog says why.
    std::ofstream(home_ / "Documents/Broken.docx") << "not really a docx";
    // Taken after the loop, so it is the baseline for the Broken.docx import alone.
    auto const before = scratch_folders();
    auto out = start(command::ImportFile{"~/Documents/Broken.docx", std::nullopt});
    settle([&] { return out->has_value(); });
    ASSERT_TRUE(*out && !**out);
    EXPECT_EQ((**out).error()->result.error_code, "import_failed");
    EXPECT_FALSE(summary(*out).empty());
    EXPECT_EQ(spotlight(), "");
    settle([&] { return scratch_folders() == before; });
    EXPECT_EQ(scratch_folders(), before) << "the copy made for the upload is removed";
}

// The service never finishes adding the pages: Vael gives up once the dialog has shown the import
// running for the whole wait, and leaves the import to the dialog, which stays open.
TEST_F(VaelImportTest, AnImportThatNeverEndsIsLeftToTheDialog)
{
    // Measures the companion's wait on the test clock from both sides: still waiting at 850 s, and
    // given up by 901 s.
    open_on_page();
    let_read();
    {
        // The flag is read while the service handles requests, so it is set under the service's
        // lock. The inner block releases the lock before the import begins, as the service needs
        // it to answer.
        auto lock = service->lock();
        service->area<standin::DocumentTransfersArea>().imports_finish = false;
    }
    auto const before = scratch_folders();
    auto out = start(command::ImportFile{"~/Documents/Letters.rtf", "project-salt-road"});
    auto const started = [&] {
        for (auto const& request : service->requests()) {
            if (request.method == "POST" && request.path.ends_with("/start")) {
                return true;
            }
        }
        return false;
    };
    // The dialog's handle is copied out of the workspace read and its progress read in a second
    // step. With no dialog open this is false, so it can be polled from the start.
    auto const importing = [&] {
        auto const dialog = read([](Workspace const& w, vorn::App&) {
            return w.import_dialog() ? std::optional(*w.import_dialog()) : std::nullopt;
        });
        return dialog && std::holds_alternative<Progress::Importing>(
                             cx->read_entity(*dialog, [](transfers::import_::ImportDialog const& d, vorn::App&) { return d.progress(); }).value);
    };
    // The wait for the pages is 900 seconds, counted afresh at each change of the dialog's state,
    // the last of which is the start pressed. The upload before it goes over a real socket while
    // the test's clock is turned, so how far the clock has gone by then depends on the machine's
    // load: the wait is measured on the clock from the press.
    settle([&] { return importing() || out->has_value(); });
    ASSERT_TRUE(importing()) << summary(*out);
    auto const pressed = cx->dispatcher().now();
    auto const waited = [&] { return cx->dispatcher().now() - pressed; };
    // The dialog can show the import as running before its request has reached the service over
    // the socket, so the request is waited for separately.
    settle([&] { return started() || out->has_value(); });
    ASSERT_TRUE(started()) << summary(*out);

    // Steps of a whole second now, since 900 s in steps of 20 ms would take 45000 turns. Stopping
    // at 850 s leaves 50 s in which the action must still be waiting.
    settle([&] { return out->has_value() || waited() >= 850s; }, 1s, 1000);
    EXPECT_FALSE(out->has_value()) << "given up early, after "
                                   << std::chrono::duration_cast<std::chrono::seconds>(waited()).count()
                                   << " s: " << summary(*out);
    // About 50 s remain, so 200 turns of one second are ample, and the wait stops at the turn in
    // which the answer lands.
    settle([&] { return out->has_value(); }, 1s, 200);
    // One second over the limit of 900 s, because the clock moves in steps of 1 s and may pass the
    // limit by up to one step.
    EXPECT_LE(waited(), 901s) << "the wait ends at its limit";
    ASSERT_TRUE(*out && !**out) << summary(*out);
    EXPECT_EQ((**out).error()->result.error_code, "import_unfinished");
    EXPECT_EQ(summary(*out), "The import didn't finish while Vael waited. The import window keeps it.");
    EXPECT_TRUE(dialog_open()) << "the import goes on in the dialog";
    EXPECT_EQ(spotlight(), "");
    // Giving up still cleans up: the folder goes although the dialog stays open.
    settle([&] { return scratch_folders() == before; });
    EXPECT_EQ(scratch_folders(), before) << "the scratch folder is removed";
}

// A dialog that still shows an earlier import's pages would answer "finished" at every look; that
// answer is no change, so the wait still ends at its limit or when the writer closes the dialog.
TEST_F(VaelImportTest, AFinishedImportShownBeforeIsNoChange)
{
    using transfers::import_::ImportDialog;
    // Works on `follow` directly, with a dialog put into the finished state by hand, so no service
    // import is needed.
    open_on_page();
    // Nothing is prepared through the action here, so the test makes the scratch folder and
    // removes it itself.
    auto const folder = scratch();
    fs::create_directories(folder);
    std::ofstream(folder / "Tide.md") << "# Tide\n\nThe moon pulls the sea.\n";
    auto dialog = std::make_shared<std::optional<vorn::Entity<ImportDialog>>>();
    update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.open_import(std::nullopt, std::nullopt, window, c);
        *dialog = *w.import_dialog();
        return (*dialog)->update(c, [&](ImportDialog& d, vorn::Context<ImportDialog>& dc) {
            return transfers::import_::add_scratch_files(d, folder, {folder / "Tide.md"}, dc).has_value();
        });
    });
    auto const staged = [&] {
        return std::holds_alternative<Progress::Staged>(cx->read_entity(**dialog, [](ImportDialog const& d, vorn::App&) { return d.progress(); }).value);
    };
    // The file has to be staged before its stage can be replaced below, since `d.files().back()`
    // needs an entry to exist.
    settle(staged);
    ASSERT_TRUE(staged());
    ImportResult const earlier{"project-x", "x", {{"p-1", 1, "Tide"}}};
    cx->update_entity(**dialog, [&](ImportDialog& d, vorn::Context<ImportDialog>& dc) {
        // Sets the finished stage directly, which makes the dialog report the same progress as an
        // import that ended earlier.
        d.set_stage(d.files().back().id, transfers::import_::stage::Imported{earlier}, dc);
    });
    Progress const shown{Progress::Imported{earlier}};

    // Starts `follow` on the dialog with a chosen earlier progress and time limit. It returns at
    // once with a slot, so a test can close the dialog while the wait is running.
    auto follow_for = [&](std::optional<Progress> before, std::chrono::milliseconds limit) {
        auto out = std::make_shared<std::optional<std::expected<Progress, Refusal>>>();
        update([&](Workspace&, vorn::Window& window, vorn::Context<Workspace>& c) {
            c.spawn_in(window, [out, followed = Followed{**dialog, before}, limit](vorn::WeakEntity<Workspace> self,
                                                                                   vorn::AsyncWindowContext cx) -> vorn::Task<void> {
                 auto following = follow(self, cx, followed, limit);
                 *out = co_await std::move(following);
             }).detach();
            return 0;
        });
        return out;
    };
    // With no earlier progress to compare against, the finished import counts as news and is
    // returned as the answer.
    auto const fresh = follow_for(std::nullopt, 1s);
    settle([&] { return fresh->has_value(); });
    ASSERT_TRUE(*fresh && **fresh);
    EXPECT_EQ(***fresh, shown) << "a finished import is answered when it is not the one shown before";

    // The same dialog state now equals the earlier progress, so it is passed over and the limit of
    // 1 s ends the wait, after about 50 turns of 20 ms.
    auto const waited = follow_for(shown, 1s);
    settle([&] { return waited->has_value(); });
    ASSERT_TRUE(*waited && !**waited);
    EXPECT_EQ((**waited).error()->result.error_code, "import_unfinished");

    // The limit is raised to 60 s so that closing the dialog, and not the limit, is what ends this
    // wait.
    auto const closed = follow_for(shown, 60s);
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.close_transfer_dialog(window, c);
        return 0;
    });
    settle([&] { return closed->has_value(); });
    ASSERT_TRUE(*closed && !**closed);
    EXPECT_EQ((**closed).error()->result.summary, "Import was closed before the file was imported.");
    // Gives up the test's own handle on the dialog before the fixture is taken down.
    dialog->reset();
    fs::remove_all(folder);
}

TEST(VaelImportPages, TheWordsForThePagesMade)
{
    using api::document_transfers::operations::ImportedPage;
    struct Case {
        std::optional<ImportedPage> first;
        std::size_t count;
        std::string words;
    };
    // The count picks the wording and the first page supplies the name. A single page is just
    // named, while three give "starting with" and the first title. In the last row the title is
    // empty, so the page's number stands in: "starting with page 4".
    Case const cases[] = {
        {std::nullopt, 0, "no new pages"},
        {ImportedPage{"p-1", 1, "Arrival"}, 1, "1 page, \u201CArrival\u201D"},
        {ImportedPage{"p-1", 1, "Arrival"}, 3, "3 pages, starting with \u201CArrival\u201D"},
        {ImportedPage{"p-4", 4, ""}, 2, "2 pages, starting with page 4"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(pages(c.first, c.count), c.words) << c.words;
    }
}

}  // namespace
}  // namespace workspace::vael::importing
