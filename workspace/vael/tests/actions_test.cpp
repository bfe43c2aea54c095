// The dispatcher's rows against the stand-in: the inline page rows, navigation, deletions that
// wait for the writer's own answer, and the computer-use tool policy.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "editor/editor.h"
#include "ui/vael_target.h"
#include "util/utf8.h"
#include "workspace/settings/section.h"
#include "workspace/vael/actions/tool_checks.h"
#include "workspace/vael/commands/app.h"
#include "workspace/vael/commands/deletion.h"
#include "workspace/vael/commands/opening.h"
#include "workspace/vael/commands/transfers.h"
#include "workspace/vael/tests/companion_fixture.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael::actions_tests {

using namespace std::chrono_literals;
using navigation::Place;
namespace command = api::vael::command;
namespace run = api::vael::run;

// Hands commands to the workspace's dispatcher as a run would and waits for the answer on the test
// clock. The readers below look at the document and the companion's spotlight afterwards, so a
// test can compare what an action reported with what it did.
class VaelActionsTest : public fixture::CompanionTest {
protected:
    // Wraps one command's argument in an action with the fixed id "act-1". The export test relies
    // on that id, because it expects to find it again as the request's idempotency key.
    template <typename A>
    std::optional<actions::Carried> carry(A argument)
    {
        run::Action action;
        action.id = api::vael::ActionId{{"act-1"}};
        action.command = command::Command::of(std::move(argument));
        return carry_command(std::move(action));
    }

    // Returns nothing when no answer came before settle gave up, which the helpers below report as
    // such instead of failing. Tests that must act while an action is still waiting can't use
    // this, and start the action themselves.
    std::optional<actions::Carried> carry_command(run::Action action)
    {
        // Shared with the spawned task, because settle may give up first and the task would then
        // write its answer after this function has returned. The task is detached, since dropping
        // its handle at the end of the update would cancel it.
        auto out = std::make_shared<std::optional<actions::Carried>>();
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            auto carried = w.carry_out_vael(action, window, c);
            c.spawn([carried = std::move(carried), out](vorn::WeakEntity<Workspace>, vorn::AsyncApp) mutable -> vorn::Task<void> {
                 *out = co_await std::move(carried);
             }).detach();
            return 0;
        });
        settle([&] { return out->has_value(); });
        return std::move(*out);
    }

    // Runs with the clock moving until `done`, for the waits of the executors.
    template <typename P>
    void settle(P done)
    {
        // At most 3000 steps of 20 ms, so 60 s of test clock. The condition is tried again after
        // the parked work has run, so the clock stands still when that alone was enough. The real
        // sleep of 1 ms lets work on other threads get on. Running out of steps is not a failure
        // here: the caller has to check the condition itself.
        for (int step = 0; step < 3000 && !done(); ++step) {
            cx->run_until_parked();
            if (!done()) {
                cx->advance_clock(20ms);
                std::this_thread::sleep_for(1ms);
            }
        }
    }

    // Needs an open page, since the document is dereferenced unchecked; call open_on_page first.
    // Ask again after each edit, because a command carrying the revision from before it is refused
    // as out of date.
    std::string revision()
    {
        return read([](Workspace const& w, vorn::App& app) { return w.vael_document(app)->revision; });
    }

    // The target the companion points at, or nothing.
    std::string read_vael_spotlight()
    {
        // The empty string stands for no spotlight, so comparing with "" checks that the companion
        // has stopped pointing.
        return cx->read_entity(*companion, [](Vael const& v, vorn::App&) { return VaelTestView::of(v).spotlight ? VaelTestView::of(v).spotlight->target : std::string(); });
    }

    // Reads the live document of the open page, not what the service has saved, and needs an open
    // page as revision does.
    std::string page_text()
    {
        return read([](Workspace const& w, vorn::App& app) { return w.vael_document(app)->text; });
    }
};

// The answer has two layers: the optional is empty when the action never finished, and the value
// inside holds either a result or an error that carries a result of its own. All three give a
// text, so a failed comparison shows which one it was.
std::string summary_of(std::optional<actions::Carried> const& carried)
{
    if (!carried) {
        return "(no answer)";
    }
    return *carried ? (*carried)->summary : (*carried).error()->result.summary;
}

// Gives "" for a success, for a missing answer and for a failure without a code alike. An expected
// "" therefore says little by itself, and the tests compare the summary beside it.
std::string code_of(std::optional<actions::Carried> const& carried)
{
    if (!carried || *carried || !(*carried).error()->result.error_code) {
        return "";
    }
    return *(*carried).error()->result.error_code;
}

// Looks for the context in whichever result the answer holds, since refusals can carry one too. A
// missing answer counts as having none.
bool has_context(std::optional<actions::Carried> const& carried)
{
    return carried && (*carried ? (*carried)->context.has_value() : (*carried).error()->result.context.has_value());
}

// Each row is a command that leaves the page as it was, with the summary, the error code and the
// presence of a context it must answer with. An empty code marks a row that is not checked as a
// coded refusal, such as the journey step or the undo without history.
TEST_F(VaelActionsTest, InlineRowsReportOrRefuseAsTheirTablesSay)
{
    open_on_page();
    // Differs from the revision the open page has, so a row that carries it asks about a page that
    // has since changed.
    auto const stale = std::string("stale:1");
    struct Case {
        char const* name;
        // Held as a function so that the command runs when the loop reaches its row. Called while
        // the table is built, all of them would run before the first check.
        std::function<std::optional<actions::Carried>()> run;
        std::string summary;
        std::string code;
        bool context;
    };
    // A caret at the page's first text position.
    update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
        w.vael_editor(c)->update(c, [](editor::Editor& e, vorn::Context<editor::Editor>& ec) { e.select_text(1, 1, ec); });
        return 0;
    });
    // Rows that must get past the selection check give this position as both ends of their range,
    // which names exactly the caret set above.
    auto const caret = read([](Workspace const& w, vorn::App& app) { return static_cast<std::uint32_t>(w.vael_editor(app)->read(app).selection().head); });
    // Read once for the whole table. It stays current because no row changes the page, which the
    // last check of this test confirms.
    auto const fresh = revision();
    // The editor rows part the two reasons for a refusal. The insert has the fresh revision but
    // names 5 to 9 where only a caret stands, while the first checks row has a stale revision.
    // Both get the same answer. The second checks row has revision and caret right, so it gets
    // further and is refused as unsupported instead.
    Case const cases[] = {
        {"a later kind", [&] { return carry_command({api::vael::ActionId{{"a"}}, {}, 0, command::Command::bare(command::Kind::remember)}); },
         "This version of Orlith can't do that yet. Nothing was changed.", "unsupported_action", false},
        {"highlight of a control not drawn", [&] { return carry(command::Highlight{"no.such.control", "Here"}); },
         "That control is not currently available on screen. No app change was made.", "target_unavailable", false},
        {"journey", [&] { return carry(command::JourneyStep{command::JourneyAction::show, command::Teaching::demonstrate, command::Milestone::page_draft}); },
         "Adventure milestone: page_draft. Interaction mode: demonstrate.", "", true},
        {"clear of another page", [&] { return carry(command::ClearPage{"page-salt-road-2", fresh}); },
         "Open the page before asking Vael to clear it.", "editor_unavailable", true},
        {"clear of a changed page", [&] { return carry(command::ClearPage{"page-salt-road-1", stale}); },
         "The page changed after you asked Vael to clear it. Nothing changed.", "document_changed", true},
        {"replace with a stale revision", [&] {
             return carry(command::ReplaceText{"page-salt-road-1", "harbour", "port", command::TextMatching::literal,
                                               command::Occurrence{command::Occurrence::Case::all, 0}, stale});
         },
         "The page changed after Vael found the text. No edit was made; ask again to use the current text.", "document_changed", true},
        {"insert over a range", [&] { return carry(command::EditorCommand{command::EditorOperation::insert, "page-salt-road-1", fresh, 5, 9, "x"}); },
         "The page or selection changed after Vael observed it. No new edit was applied; ask Vael to use the current text.",
         "document_changed", true},
        {"checks with a stale revision", [&] { return carry(command::EditorCommand{command::EditorOperation::checks, "page-salt-road-1", stale, 0, 0, ""}); },
         "The page or selection changed after Vael observed it. No new edit was applied; ask Vael to use the current text.",
         "document_changed", true},
        {"checks on the current selection", [&] { return carry(command::EditorCommand{command::EditorOperation::checks, "page-salt-road-1", fresh, caret, caret, ""}); },
         "This version of Orlith can't do that yet. Nothing was changed.", "unsupported_action", false},
        {"undo with no history", [&] { return carry(command::EditorCommand{command::EditorOperation::undo, "page-salt-road-1", fresh, caret, caret, ""}); },
         "There is no editor change to undo.", "", true},
        {"a project without its id", [&] { return carry(command::Navigation{command::Destination::project, {}, {}, {}, {}}); },
         "Select an existing project before navigating.", "", false},
    };
    // Compared once after the loop: a row that altered the text would fail there, whatever it had
    // reported.
    auto const before = page_text();
    for (auto const& c : cases) {
        auto const carried = c.run();
        EXPECT_EQ(summary_of(carried), c.summary) << c.name;
        EXPECT_EQ(code_of(carried), c.code) << c.name;
        EXPECT_EQ(has_context(carried), c.context) << c.name;
    }
    EXPECT_EQ(page_text(), before) << "no refused row changed the page";
}

// A replacement without a revision goes through, where the table above shows that one with a stale
// revision is refused. The selection that follows carries the new revision.
TEST_F(VaelActionsTest, ReplacingAndSelectingChangeThePageAsAskedAndSave)
{
    open_on_page();
    auto const text = page_text();
    // Falls back on the page's first word when its text has no "harbour", so the replacement finds
    // something either way. With no space in the text, substr takes all of it.
    auto const first = text.find("harbour") != std::string::npos ? std::string("harbour") : text.substr(0, text.find(' '));
    auto replaced = carry(command::ReplaceText{"page-salt-road-1", first, "QUAYSIDE", command::TextMatching::literal,
                                               command::Occurrence{command::Occurrence::Case::first, 0}, std::nullopt});
    // Both layers are checked before the result is dereferenced: that an answer came, and that it
    // was a success.
    ASSERT_TRUE(replaced && *replaced) << summary_of(replaced);
    EXPECT_EQ((*replaced)->summary, fmt::format("Replaced 1 occurrence of \u201c{}\u201d with \u201cQUAYSIDE\u201d and saved the page. "
                                                "You can use Undo to reverse it.",
                                                first));
    EXPECT_EQ((*replaced)->replaced, 1u);
    EXPECT_NE(page_text().find("QUAYSIDE"), std::string::npos);

    // The revision is asked for again because the replacement above has changed the page.
    auto selected = carry(command::EditorCommand{command::EditorOperation::select, "page-salt-road-1", revision(), 1, 4, ""});
    ASSERT_TRUE(selected && *selected) << summary_of(selected);
    EXPECT_EQ((*selected)->summary, "Selected the requested text.");
    auto const selection = read([](Workspace const& w, vorn::App& app) { return w.vael_editor(app)->read(app).selection(); });
    // Taken through min and max, so it doesn't matter which end of the selection is the anchor and
    // which the head.
    EXPECT_EQ(std::min(selection.anchor, selection.head), 1u);
    EXPECT_EQ(std::max(selection.anchor, selection.head), 4u);
}

// The steps build on one another on a single page: a highlight, a format, three edits of the title
// and a clearing. Moving one changes the text and the positions that the later ones count on.
TEST_F(VaelActionsTest, PageChangesThatGoThroughAreSavedAndSaySo)
{
    open_on_page();
    // A control drawn once in the last frame is what the companion may point at.
    in_window([](vorn::Window& window, vorn::App& app) {
        // Recording alone is not enough: next_frame then turns the page, so that the control
        // counts as drawn in the last frame. The highlight of a control that was never recorded is
        // refused in the first table.
        ui::vael_target::Drawn drawn;
        drawn.id = "page.title";
        drawn.bounds = {{vorn::Pixels(40), vorn::Pixels(40)}, {vorn::Pixels(200), vorn::Pixels(24)}};
        app.default_global<ui::vael_target::VaelTargets>().record(window, drawn);
        ui::vael_target::VaelTargets::next_frame(window, app);
    });
    auto pointed = carry(command::Highlight{"page.title", "The title is here."});
    EXPECT_EQ(summary_of(pointed), "The title is here.");
    EXPECT_TRUE(has_context(pointed));
    EXPECT_EQ(read_vael_spotlight(), "page.title");

    // Fetches the blocks anew on each call, so the same question can be put before and after the
    // formatting. A passage that isn't found gives "(none)", which the tests can tell from a real
    // kind.
    auto const block_kind = [&](std::string_view starting) {
        auto const blocks = read([](Workspace const& w, vorn::App& app) { return w.vael_document(app)->blocks; });
        auto const found = std::ranges::find_if(blocks, [&](auto const& b) { return b.text.starts_with(starting); });
        return found == blocks.end() ? std::string("(none)") : found->kind;
    };
    auto const heading = block_kind("The Harbour");
    // The two kinds must differ at first, or the comparison after the formatting would hold
    // without anything having been formatted.
    ASSERT_NE(block_kind("Ships rode"), heading);
    // The expected kind is taken from the page's own title, so the test needn't know how the
    // document names a first-level heading.
    command::FormatText format{.page_id = "page-salt-road-1", .passages = {"Ships rode at anchor"}, .add = {command::TextMark::bold},
                               .block = command::TextBlock::heading_1};
    auto formatted = carry(format);
    EXPECT_EQ(summary_of(formatted), "Formatted the passage and saved the page. You can use Undo to reverse it.");
    EXPECT_EQ(block_kind("Ships rode"), heading);

    // The editor's own operations act on the selection the companion saw: "The" of the title.
    auto selected = carry(command::EditorCommand{command::EditorOperation::select, "page-salt-road-1", revision(), 1, 4, ""});
    // Positions begin at 1 and the end is exclusive, so 1 to 4 covers the three letters of "The".
    ASSERT_EQ(summary_of(selected), "Selected the requested text.");
    struct Case {
        char const* name;
        command::EditorCommand asked;
        std::string summary;
        std::string contains;
    };
    std::string const applied = "Applied the edit and saved the page. You can use Undo to reverse it.";
    // The rows run in order on the same title. Replacing 1 to 4 turns "The Harbour" into "A
    // Harbour"; replacing 1 to 2 with "A" again finds nothing to change; inserting " Tide" at 2,
    // just after the "A", gives "A Tide Harbour". The revisions are left empty here, because each
    // is known only once the row before has run.
    Case const edits[] = {
        {"replace the selection", {command::EditorOperation::replace, "page-salt-road-1", "", 1, 4, "A"}, applied, "A Harbour"},
        {"the same text again", {command::EditorOperation::replace, "page-salt-road-1", "", 1, 2, "A"},
         "The requested text already matches the document; no change was made.", "A Harbour"},
        {"insert at the caret", {command::EditorOperation::insert, "page-salt-road-1", "", 2, 2, " Tide"}, applied, "A Tide Harbour"},
    };
    for (auto const& c : edits) {
        // The selection the next case names, and the revision the companion saw just before.
        update([&](Workspace& w, vorn::Window&, vorn::Context<Workspace>& wc) {
            // An edit is refused unless its range is the editor's current selection, so the
            // selection is put where the row says before the command goes out.
            w.vael_editor(wc)->update(wc, [&](editor::Editor& e, vorn::Context<editor::Editor>& ec) { e.select_text(c.asked.from, c.asked.to, ec); });
            return 0;
        });
        auto asked = c.asked;
        // Filled in after the selection is set and just before the command, so that it matches
        // what the previous row left.
        asked.revision = revision();
        auto const carried = carry(asked);
        EXPECT_EQ(summary_of(carried), c.summary) << c.name;
        EXPECT_NE(page_text().find(c.contains), std::string::npos) << c.name << ": " << page_text().substr(0, 40);
    }

    // Uses the revision after the last edit. The text is trimmed before it is compared, so white
    // space left over in the emptied page does not count.
    auto cleared = carry(command::ClearPage{"page-salt-road-1", revision()});
    EXPECT_EQ(summary_of(cleared), "Cleared the page and saved it. You can use Undo to reverse it.");
    EXPECT_EQ(util::utf8::trim_white_space(page_text()), "");
}

// The same navigation to a page that doesn't exist ends in two ways: failed when the wait runs
// out, cancelled when the window closes first.
TEST_F(VaelActionsTest, ThePageWaitEndsInTheEditorsRefusalOrTheWindowClosed)
{
    open_on_page();
    // No such page: the page wait looks for 20 s and then says the editor is not ready.
    command::Navigation const missing{command::Destination::project, std::string("project-salt-road"), std::string("page-nowhere"), {}, {}};
    // The 20 s wait runs out within the 60 s of test clock that settle allows, after about 1000 of
    // its steps.
    auto waited = carry(missing);
    EXPECT_EQ(summary_of(waited), app::not_ready);
    ASSERT_TRUE(waited && !*waited);
    EXPECT_EQ((*waited).error()->outcome, run::Outcome::failed);
    EXPECT_EQ((*waited).error()->result.stage, run::Stage::shown);

    // The window closes while it waits: the action was cancelled, not an editor that failed.
    auto out = std::make_shared<std::optional<actions::Carried>>();
    // Started by hand, because carry would go on until there was an answer, and the window has to
    // close before that.
    run::Action action;
    action.command = command::Command::of(missing);
    update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        auto carried = w.carry_out_vael(action, window, c);
        c.spawn([carried = std::move(carried), out](vorn::WeakEntity<Workspace>, vorn::AsyncApp) mutable -> vorn::Task<void> {
             *out = co_await std::move(carried);
         }).detach();
        return 0;
    });
    // One second is well short of the 20 s wait, so the action must still be pending. The check
    // below makes sure of it; otherwise the closing of the window would have had nothing to
    // interrupt.
    cx->advance_clock(1s);
    cx->run_until_parked();
    ASSERT_FALSE(out->has_value());
    platform->simulate_close();
    settle([&] { return out->has_value(); });
    EXPECT_EQ(summary_of(*out), deletion::window_closed);
    ASSERT_TRUE(*out && !**out);
    EXPECT_EQ((**out).error()->outcome, run::Outcome::cancelled);
    // A cancelled wait carries no error code, which sets it apart from coded refusals such as
    // "editor_unavailable".
    EXPECT_FALSE((**out).error()->result.error_code);
}

// Compares the place the history stands at, as well as the summary, since three of the four rows
// answer with the same words.
TEST_F(VaelActionsTest, NavigationGoesToThePlaceAndWaitsForTheOpenedPage)
{
    open_on_page();
    struct Case {
        char const* name;
        command::Navigation asked;
        Place arrived;
        std::string summary;
    };
    // The order matters: "back" is expected at the settings only because the row before it went
    // from there to a page. The settings row asks for "account" and must arrive at the Profile
    // section.
    Case const cases[] = {
        {"library", {command::Destination::library, {}, {}, {}, {}}, Place::Library{}, "Opened the requested app destination."},
        {"settings by another name", {command::Destination::settings, {}, {}, std::string("account"), {}},
         Place::Settings{static_cast<std::uint8_t>(settings::SettingsSection::Profile)}, "Opened the requested app destination."},
        {"a page", {command::Destination::project, std::string("project-salt-road"), std::string("page-salt-road-2"), {}, {}},
         Place::Page{"project-salt-road", "page-salt-road-2"}, "Opened the requested app destination."},
        {"back", {command::Destination::back, {}, {}, {}, {}}, Place::Settings{static_cast<std::uint8_t>(settings::SettingsSection::Profile)},
         "Went back."},
    };
    for (auto const& c : cases) {
        auto const carried = carry(c.asked);
        EXPECT_EQ(summary_of(carried), c.summary) << c.name;
        EXPECT_EQ(read([](Workspace const& w, vorn::App&) { return w.history().current; }), c.arrived) << c.name;
    }
    // Back through every earlier place, then nothing is left.
    std::optional<actions::Carried> backed;
    // With no answer yet, the summary is "(no answer)", so the loop goes back at least once. It
    // stops at the first refusal; the bound of 8 ends it if that refusal never comes, and the code
    // check below then fails.
    for (int step = 0; step < 8 && summary_of(backed) != "There's no earlier screen in this window."; ++step) {
        backed = carry(command::Navigation{command::Destination::back, {}, {}, {}, {}});
    }
    EXPECT_EQ(code_of(backed), "no_history");
    EXPECT_FALSE(has_context(backed));
    // A name that isn't known and no name at all both fall back to section 0.
    EXPECT_EQ(app::settings_section(std::string("nothing known")), 0u);
    EXPECT_EQ(app::settings_section(std::nullopt), 0u);
}

// Checks the two halves of opening by pointing: whether a wanted control can be used on screen,
// and which controls lead from one place to another.
TEST_F(VaelActionsTest, OpenersSkipControlsOnlyTheWriterMayPress)
{
    using ui::vael_target::Drawn;
    vorn::Size<vorn::Pixels> const viewport{vorn::Pixels(800), vorn::Pixels(600)};
    // Builds a control 40 wide and 20 high with its top at 10. Its centre therefore lies at x + 20
    // and 20 down, well inside the viewport for the rows that put it at x = 10.
    auto drawn = [](std::string_view id, std::optional<std::string> of, float x, bool writer_only = false) {
        Drawn d;
        d.id = id;
        if (of) {
            d.of = util::SharedString(*of);
        }
        d.bounds = {{vorn::Pixels(x), vorn::Pixels(10)}, {vorn::Pixels(40), vorn::Pixels(20)}};
        d.writer_only = writer_only;
        return d;
    };
    struct Case {
        char const* name;
        std::vector<Drawn> targets;
        opening::Opener asked;
        bool found;
    };
    // The target at 790 has its centre at 810, past the viewport's 800, and is not found although
    // its left edge still shows. A key must match on both sides: an opener without one does not
    // take a target that has one. The last row differs from a usable target only in being for the
    // writer alone.
    Case const cases[] = {
        {"keyed match", {drawn("library.project", "p1", 10)}, {"library.project", "p1"}, true},
        {"another key", {drawn("library.project", "p2", 10)}, {"library.project", "p1"}, false},
        {"keyless opener takes a keyless target only", {drawn("app.library", "x", 10)}, {"app.library", {}}, false},
        {"centre past the right edge", {drawn("app.library", {}, 790)}, {"app.library", {}}, false},
        {"the writer's own button", {drawn("confirmation.accept", {}, 10, true)}, {"confirmation.accept", {}}, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(opening::on_screen(c.targets, c.asked, viewport).has_value(), c.found) << c.name;
    }
    auto const choice = opening::choose(Place::Page{"p1", "a"}, Place::Project{"p2"});
    // Both are needed before the dereferences below. Going to another project offers its entry in
    // the library first and the recent one as the fallback.
    ASSERT_TRUE(choice.first && choice.fallback);
    EXPECT_EQ(choice.first->id, "library.project");
    EXPECT_EQ(choice.fallback->id, "library.recent");
    // Another project's canvas has no control that leads there from this page, while the page's
    // own project does.
    EXPECT_FALSE(opening::choose(Place::Page{"p1", "a"}, Place::Canvas{"p2"}).first);
    EXPECT_EQ(opening::choose(Place::Page{"p1", "a"}, Place::Canvas{"p1"}).first->id, "app.canvas");
    EXPECT_EQ(opening::choose(Place::Page{"p1", "a"}, Place::Page{"p1", "b"}).first->key, "b");
    // A page's own project gives no opener either, so an empty choice does not mean that the place
    // is unknown.
    EXPECT_FALSE(opening::choose(Place::Page{"p1", "a"}, Place::Project{"p1"}).first);
}

// The action stays open while the dialog waits, and what the writer does with the dialog decides
// its outcome. In each case the companion points at the accept button meanwhile and stops once the
// action has ended.
TEST_F(VaelActionsTest, OnlyTheWritersAnswerDeletesAPage)
{
    open_on_page();
    struct Case {
        char const* name;
        std::optional<bool> answer;  // none: nobody answers
        std::string summary;
        run::Outcome outcome;
    };
    // Deleting comes last, because the two cases before it need the page still to be there.
    Case const cases[] = {
        {"cancel", false, "The page was kept.", run::Outcome::cancelled},
        {"nobody answers", std::nullopt, "The deletion wasn't confirmed while I waited.", run::Outcome::failed},
        {"delete", true, "Deleted the page.", run::Outcome::succeeded},
    };
    for (auto const& c : cases) {
        auto out = std::make_shared<std::optional<actions::Carried>>();
        run::Action action;
        action.command = command::Command::of(command::PageDeletion{"project-salt-road", "page-salt-road-3"});
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) {
            auto carried = w.carry_out_vael(action, window, cx);
            cx.spawn([carried = std::move(carried), out](vorn::WeakEntity<Workspace>, vorn::AsyncApp) mutable -> vorn::Task<void> {
                  *out = co_await std::move(carried);
              }).detach();
            return 0;
        });
        // The answer can't be given before the dialog is up, so this waits for it; the assertion
        // below catches a settle that ran out.
        settle([&] { return read([](Workspace const& w, vorn::App&) { return w.confirmation().has_value(); }); });
        ASSERT_TRUE(read([](Workspace const& w, vorn::App&) { return w.confirmation().has_value(); })) << c.name;
        EXPECT_EQ(read_vael_spotlight(), "confirmation.accept") << c.name;
        if (c.answer) {
            update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) {
                w.answer_confirmation(*c.answer, window, cx);
                return 0;
            });
        } else {
            // Advanced in one go, because the wait for the writer is longer than the 60 s that
            // settle could cover with its small steps.
            cx->advance_clock(601s);
        }
        settle([&] { return out->has_value(); });
        ASSERT_TRUE(out->has_value()) << c.name;
        EXPECT_EQ(summary_of(*out), c.summary) << c.name;
        // A success has no outcome to read as an error does, so it is mapped to succeeded here and
        // compared with the table in the same way.
        auto const outcome = **out ? run::Outcome::succeeded : (**out).error()->outcome;
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_EQ(read_vael_spotlight(), "") << c.name << ": the pointer is down";
        if (!c.answer) {
            // The dialog stays for the writer; it is answered now so the next case starts clean.
            EXPECT_TRUE(read([](Workspace const& w, vorn::App&) { return w.confirmation().has_value(); }));
            update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) {
                w.answer_confirmation(false, window, cx);
                return 0;
            });
            // Waits until the workspace has finished with the declined deletion, so that the next
            // case does not meet the tail of this one.
            settle([&] { return !read([](Workspace const& w, vorn::App&) { return w.deleting(); }); });
        }
    }
    // The service got the request too, so the success reported above rests on more than the
    // closing of a dialog.
    EXPECT_FALSE(service->requests_to("DELETE", "/api/v1/pages/page-salt-road-3").empty());
}

// Covers the outcome that is neither success nor failure: the request was refused and the project
// list that could settle the matter is no longer the open one.
TEST_F(VaelActionsTest, ADeletionAnsweredWhileAnotherProjectIsOpenIsNotCalledDone)
{
    open_on_page();
    // The service refuses the deletion; the writer has opened another project meanwhile, whose
    // list cannot say whether the page went.
    service->script("DELETE", "/api/v1/pages/page-salt-road-3",
                    standin::Script::respond(standin::Reply::refusal(500, "internal", "Broken.")));
    auto out = std::make_shared<std::optional<actions::Carried>>();
    run::Action action;
    action.command = command::Command::of(command::PageDeletion{"project-salt-road", "page-salt-road-3"});
    update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) {
        auto carried = w.carry_out_vael(action, window, cx);
        cx.spawn([carried = std::move(carried), out](vorn::WeakEntity<Workspace>, vorn::AsyncApp) mutable -> vorn::Task<void> {
              *out = co_await std::move(carried);
          }).detach();
        return 0;
    });
    settle([&] { return read([](Workspace const& w, vorn::App&) { return w.confirmation().has_value(); }); });
    ASSERT_TRUE(read([](Workspace const& w, vorn::App&) { return w.confirmation().has_value(); }));
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) {
        // Happens while the dialog is still open and unanswered, so the confirmation that follows
        // is given with a different project on screen.
        w.navigate(Place::Page{"project-letters", "page-letters-january"}, window, cx);
        return 0;
    });
    // Waits for the other project's page list to be loaded, so that the missing answer comes from
    // its being the wrong list and not from a list that hasn't arrived.
    settle([&] {
        return read([](Workspace const& w, vorn::App& app) {
            auto const& open = w.library().read(app).open();
            return open && open->project == "project-letters" && open->pages.known();
        });
    });
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) {
        w.answer_confirmation(true, window, cx);
        return 0;
    });
    settle([&] { return out->has_value(); });
    ASSERT_TRUE(out->has_value());
    EXPECT_EQ(summary_of(*out), "I couldn't tell whether the page was deleted. Check the project's pages.");
    // Kept apart from a plain failure, so that the page is called neither deleted nor kept; the
    // summary sends the writer to look.
    EXPECT_EQ(code_of(*out), "outcome_unknown");
    ASSERT_TRUE(*out && !**out);
    EXPECT_EQ((**out).error()->outcome, run::Outcome::unknown);
    // Exactly one request: a deletion with an unclear outcome is not sent a second time.
    EXPECT_EQ(service->requests_to("DELETE", "/api/v1/pages/page-salt-road-3").size(), 1u);
}

// The two transfers end differently: the export is done when its file is generated, while the
// import hangs on a choice only the writer can make, so that closing its dialog cancels it.
TEST_F(VaelActionsTest, AnExportIsFollowedToItsDialogAndAnImportWaitsForTheWritersFiles)
{
    open_on_page();
    // Markdown: the stand-in's PDF goes through Pango, whose font caches are never freed.
    auto exported = carry(command::ExportDocument{"project-salt-road", command::ExportFormat::md, command::ExportScope::all, std::nullopt});
    ASSERT_TRUE(exported && *exported) << summary_of(exported);
    EXPECT_EQ((*exported)->summary, "The export is ready to download.");
    EXPECT_EQ((*exported)->stage, run::Stage::generated);
    EXPECT_EQ((*exported)->project_id, "project-salt-road");
    // Checks that there is an id and that it isn't blank; its value is the service's to choose, so
    // none is expected here.
    EXPECT_TRUE((*exported)->export_id && !(*exported)->export_id->empty());
    EXPECT_TRUE(read([](Workspace const& w, vorn::App&) { return w.export_dialog() != nullptr; }));
    // Asked for by the exact path, and the count is checked before the first entry is read.
    auto const posted = service->requests_to("POST", "/api/v1/projects/project-salt-road/document-exports");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].header("Idempotency-Key"), "act-1") << "the action's id keys the export";
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        // Clears the export's dialog away before the import begins. The same call closes the
        // import's dialog further down.
        w.close_transfer_dialog(window, c);
        return 0;
    });

    // The writer closes the import dialog without choosing a file.
    auto out = std::make_shared<std::optional<actions::Carried>>();
    run::Action action;
    action.command = command::Command::of(command::ImportDocument{"project-salt-road"});
    update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        auto carried = w.carry_out_vael(action, window, c);
        c.spawn([carried = std::move(carried), out](vorn::WeakEntity<Workspace>, vorn::AsyncApp) mutable -> vorn::Task<void> {
             *out = co_await std::move(carried);
         }).detach();
        return 0;
    });
    settle([&] { return read([](Workspace const& w, vorn::App&) { return w.import_dialog() != nullptr; }); });
    ASSERT_TRUE(read([](Workspace const& w, vorn::App&) { return w.import_dialog() != nullptr; }));
    // The companion points at the file control while it waits, and the check after the dialog has
    // closed shows that it lets go again.
    EXPECT_EQ(read_vael_spotlight(), "import.file");
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.close_transfer_dialog(window, c);
        return 0;
    });
    settle([&] { return out->has_value(); });
    EXPECT_EQ(summary_of(*out), "The import window closed before anything was imported.");
    ASSERT_TRUE(*out && !**out);
    EXPECT_EQ((**out).error()->outcome, run::Outcome::cancelled);
    EXPECT_EQ(read_vael_spotlight(), "");

    // One row for the pause between two looks at an export: the milliseconds advised, the time
    // left, and the pause that must come out.
    struct Wait {
        std::uint64_t advised;
        std::chrono::milliseconds left;
        std::chrono::milliseconds waited;
    };
    // An advice of 100 ms is raised to 500 ms and one of 2000 ms is kept. 900,000 ms is cut to the
    // 3 s left. The value of 2^60 ms would overflow 64 bits if turned into nanoseconds, and must
    // still give the 180 s left. With no time left the pause is 0, so the limit wins over the 500
    // ms minimum.
    Wait const waits[] = {{100, 180s, 500ms}, {2000, 180s, 2000ms}, {std::uint64_t{1} << 60, 180s, 180s}, {900'000, 3s, 3s}, {0, 0ms, 0ms}};
    for (auto const& w : waits) {
        EXPECT_EQ(transfers::export_wait(w.advised, w.left), w.waited) << w.advised;
    }
}

// First the refusals with their exact words, together with two calls that pass, then what the
// check makes of accepted arguments: which are rewritten, and which app or process the call is
// about.
TEST(VaelToolChecks, OnlyListedToolsWithSafeArgumentsPass)
{
    namespace tools = actions::tools;
    struct Case {
        char const* name;
        char const* tool;
        char const* arguments;
        std::string refusal;  // empty: passes
    };
    std::string const not_object = "The tool's arguments must be a JSON object.";
    std::string const files = "Vael doesn't have the driver write files; leave out screenshot_out_file and debug_image_out.";
    std::string const launch = "Vael opens only an installed app and the files or pages to open in it; extra launch arguments are not allowed.";
    std::string const no_app = "Pass the pid of the app the tool is for, as list_apps or launch_app gives it.";
    Case const cases[] = {
        {"letter case", "List_apps", "{}", "Vael isn't given that tool."},
        {"an array", "list_apps", "[]", not_object},
        {"a number", "list_apps", "3", not_object},
        {"not JSON", "list_apps", "{", not_object},
        {"nested file", "run_steps", R"({"pid":1,"steps":[{"a":{"debug_image_out":"/tmp/x"}}]})", files},
        {"file key written with an escape", "click", R"({"pid":1,"a":[{"screenshot\u005fout_file":"/tmp/x"}]})", files},
        {"nested file, a tool for no app", "list_windows", R"({"a":[1,{"b":{"debug_image_out":"/tmp/x"}}]})", files},
        {"launch by path", "launch_app", R"({"bundle_id":"org.gnome.gedit","path":"/bin/sh"})", launch},
        {"launch path", "launch_app", R"({"bundle_id":"org.gnome.gedit","launch_path":"/bin/sh"})", launch},
        {"launch with other keys", "launch_app", R"({"bundle_id":"org.gnome.gedit","args":["-x"]})", launch},
        {"launch without id", "launch_app", R"({"name":"gedit"})", "Open one installed app by its identifier from list_apps."},
        {"launch id not text", "launch_app", R"({"bundle_id":4})", "Open one installed app by its identifier from list_apps."},
        {"click naming nothing", "click", R"({"x":1})", no_app},
        {"pid not whole", "click", R"({"pid":1.5})", "A pid is a whole number."},
        {"window without its app", "click", R"({"window_id":3})", "Pass the pid of the window's app with window_id."},
        {"empty listing", "list_apps", "{}", ""},
        {"click by pid", "click", R"({"pid":41,"x":1})", ""},
    };
    for (auto const& c : cases) {
        auto const checked = tools::checked({c.tool, c.arguments}, "/home/writer");
        // A passing call gives the empty string, which is what the last two rows expect.
        EXPECT_EQ(checked ? std::string() : checked.error()->result.summary, c.refusal) << c.name;
        if (!checked) {
            EXPECT_EQ(checked.error()->outcome, run::Outcome::failed) << c.name;
            EXPECT_FALSE(checked.error()->result.context) << c.name;
        }
    }
    // Nested past the reader's bound: refused, where writing it back once recursed a level at a
    // time and overflowed the stack.
    std::string const deep = R"({"pid":1,"steps":)" + std::string(200'000, '[') + std::string(200'000, ']') + "}";
    // The brackets are balanced, 200,000 each way, so it is the depth and not broken JSON that
    // gets this refused. The answer is the same as for text that isn't an object.
    auto const too_deep = tools::checked({"run_steps", deep}, std::nullopt);
    ASSERT_FALSE(too_deep);
    EXPECT_EQ(too_deep.error()->result.summary, not_object);

    // Values the checks do not change go on as they were written; a repeated key goes once, with
    // the last value, which is the one the checks read.
    auto kept = tools::checked({"click", R"({"pid":1,"x": 1.50 ,"note":"caf\u00e9","pid":41})"}, std::nullopt);
    ASSERT_TRUE(kept);
    // The first pid is gone and 41 stands where the second was. 1.50 keeps its last zero and the
    // escaped letter stays escaped, while the loose spaces around the number are dropped.
    EXPECT_EQ(kept->arguments, R"({"x":1.50,"note":"caf\u00e9","pid":41})");
    // The subject comes from the same value that is passed on, 41, so the check and the tool speak
    // of the same process.
    EXPECT_EQ(kept->subjects, (std::vector<tools::Subject>{{tools::Subject::Pid{41}}}));

    auto zoom = tools::checked({"zoom", R"({"pid":7,"max_image_dimension":4000})"}, std::nullopt);
    ASSERT_TRUE(zoom);
    EXPECT_TRUE(zoom->screenshot);
    // The 4000 asked for becomes 1280. A zoom counts as a screenshot without having asked for one.
    EXPECT_EQ(nlohmann::json::parse(zoom->arguments)["max_image_dimension"], 1280);
    auto state = tools::checked({"get_window_state", R"({"pid":7})"}, std::nullopt);
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->screenshot);
    // The caller said nothing about a screenshot, so the refusal of one is written into the
    // arguments instead of leaving it to the tool's default.
    EXPECT_EQ(nlohmann::json::parse(state->arguments)["include_screenshot"], false);
    auto steps = tools::checked({"run_steps", R"({"pid":7,"observe":{"include_screenshot":true,"max_image_dimension":99}})"}, std::nullopt);
    ASSERT_TRUE(steps);
    EXPECT_TRUE(steps->screenshot);
    // Here 99 becomes 1280, so the size is set and not merely capped. It is also found inside
    // "observe", where this tool keeps its screenshot options.
    EXPECT_EQ(nlohmann::json::parse(steps->arguments)["observe"]["max_image_dimension"], 1280);
    auto launched = tools::checked({"launch_app", R"({"bundle_id":"org.gnome.gedit","urls":["~/a.txt","b.txt","/c","https://x.org"]})"},
                                   "/home/writer");
    ASSERT_TRUE(launched);
    // Both the path under ~ and the bare relative name are resolved against the home folder given
    // as the second argument. The absolute path and the web address go through as they were, and
    // the order is kept.
    EXPECT_EQ(nlohmann::json::parse(launched->arguments)["urls"],
              (nlohmann::json{"/home/writer/a.txt", "/home/writer/b.txt", "/c", "https://x.org"}));
    // One subject for the whole call: the app that is opened. The four things to open in it add
    // none of their own.
    ASSERT_EQ(launched->subjects.size(), 1u);
    EXPECT_EQ(launched->subjects[0], (tools::Subject{tools::Subject::Bundle{"org.gnome.gedit"}}));
}

}  // namespace workspace::vael::actions_tests
