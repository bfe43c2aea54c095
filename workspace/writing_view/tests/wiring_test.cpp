// What the workspace and the chat hand the view, and what the view hands its editor: framing,
// quoting, a revealed passage, an accepted proposal saved with its proof, and the header's buttons.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "vorn/window/frame.h"
#include "workspace/writing_view/header.h"
#include "workspace/writing_view/tests/view_fixture.h"

namespace workspace::writing_view {
namespace {

using proposal::Proposal;
using proposal::ProposalRefused;
using testing::page_text;

api::pages::ProposalProof proof()
{
    return {"proposal-7", "hash-7", 3, "proposal:proposal-7:accept"};
}

// "Saved" sits at positions 1 to 6 of the page.
TEST(ProposalPlacement, ChecksTheTargetAndPlacesTheText)
{
    auto const page = document::Document::from_page_content(page_text("Saved")).value();
    struct Case {
        char const* name;
        Proposal proposal;
        std::expected<document::Range, ProposalRefused> placed;
    } const cases[] = {
        {"replaces", {"page-1", 1, 6, "Saved", "Kept", std::nullopt, proof()}, document::Range{1, 6}},
        {"before", {"page-1", 1, 6, "Saved", "Now ", "before", proof()}, document::Range{1, 1}},
        {"after", {"page-1", 1, 6, "Saved", "!", "after", proof()}, document::Range{6, 6}},
        {"no proof", {"page-1", 1, 6, "Saved", "Kept", std::nullopt, std::nullopt}, std::unexpected(ProposalRefused::NoProof)},
        {"another page", {"page-2", 1, 6, "Saved", "Kept", std::nullopt, proof()}, std::unexpected(ProposalRefused::TargetMoved)},
        {"text moved", {"page-1", 1, 6, "Saves", "Kept", std::nullopt, proof()}, std::unexpected(ProposalRefused::TargetMoved)},
        {"outside the page", {"page-1", 1, 60, "Saved", "Kept", std::nullopt, proof()}, std::unexpected(ProposalRefused::TargetMoved)},
        {"empty text", {"page-1", 1, 6, "Saved", "", std::nullopt, proof()}, std::unexpected(ProposalRefused::TargetMoved)},
        {"other placement", {"page-1", 1, 6, "Saved", "x", "inside", proof()}, std::unexpected(ProposalRefused::TargetMoved)},
        {"same text", {"page-1", 1, 6, "Saved", "Saved", std::nullopt, proof()}, std::unexpected(ProposalRefused::NoChange)},
        {"empty range", {"page-1", 1, 1, "", "x", std::nullopt, proof()}, std::unexpected(ProposalRefused::NoChange)},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the whole expected value checks the range on success and the exact reason on
        // refusal.
        EXPECT_EQ(proposal::placed(c.proposal, "page-1", page), c.placed);
    }
    EXPECT_EQ(proposal::message(ProposalRefused::TargetMoved), "the proposal's target no longer matches the page");
}

class Wiring : public testing::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        open();
        // No found content was handed to open, so the draft appears only later. The helpers below
        // dereference draft(), so no test may start before it exists.
        ASSERT_TRUE(run_until([&] { return draft() != nullptr; }));
    }
    std::string text()
    {
        auto const& document = editor().document();
        // The edges of the paragraph read as line breaks, so a page of one paragraph "Kept" gives
        // "\nKept\n". A failed reading gives "?", which shows up as a mismatch.
        return document.input_text(0, document.content_size()).value_or("?");
    }
    editor::Editor const& editor()
    {
        // The editor is looked up through the draft on each call, so after a reset this reads the
        // new editor and not the old one.
        return cx->read_entity(draft()->editor, [](editor::Editor const& e, vorn::App&) -> editor::Editor const& { return e; });
    }
};

TEST_F(Wiring, AnAcceptedProposalIsAppliedAndSavedWithItsProof)
{
    {
        // The service records a proof only of an edit its assistant proposed.
        auto lock = service->lock();
        // The hash and revision repeat those in proof(), and 3 is also the revision the page was
        // opened at. The enclosing block lets go of the service's lock before the proposal is
        // accepted and saved.
        pages().library().proposals["proposal-7"] = standin::IssuedProposal{
            standin::IssuedProposal::Kind::EditorChange, "", record.project_id,
            standin::Json{{"page_id", record.id}, {"payload_hash", "hash-7"}, {"base_revision", 3}},
            standin::IssuedProposal::Status::Open};
    }
    Proposal accepted{record.id, 1, 6, "Saved", "Kept", std::nullopt, proof()};
    // A refusal comes back at once as an error. On success the result is a handle whose answer
    // arrives later, when the save is done.
    auto report = update([&](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { return v.accept_proposal(accepted, w, c); });
    ASSERT_TRUE(report.has_value());
    // The text has changed before the save's answer is waited for.
    EXPECT_EQ(text(), "\nKept\n");
    std::optional<draft::SaveReport> answer;
    ASSERT_TRUE(run_until([&] {
        // The answer is taken from the handle once and then held, since the condition runs again
        // and again until it is true.
        if (!answer) {
            answer = report->try_take();
        }
        return answer.has_value();
    }));
    EXPECT_EQ(*answer, (draft::SaveReport{draft::SaveReport::Saved{true}}));
    // One request shows that the edit and its proof travelled together, with no plain save beside
    // them.
    ASSERT_EQ(saves().size(), 1U);
    auto const body = nlohmann::json::parse(saves().front().body);
    EXPECT_EQ(body["proposal"]["idempotency_key"], "proposal:proposal-7:accept");

    // The page now reads "Kept", which spans 1 to 5, so "Saved" is no longer found at 1 to 6. The
    // proof is present, so the reason is the moved target.
    Proposal stale{record.id, 1, 6, "Saved", "Again", std::nullopt, proof()};
    auto refused = update([&](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { return v.accept_proposal(stale, w, c); });
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), ProposalRefused::TargetMoved);
    EXPECT_EQ(text(), "\nKept\n") << "a refused proposal changes nothing";
}

TEST_F(Wiring, FramingAndQuotingReachTheEditorAndANewEditorGetsThem)
{
    update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) {
        v.set_framing(Framing::Framed, c);
        v.set_quoting(4, c);
    });
    EXPECT_TRUE(editor().framing());
    EXPECT_EQ(editor().quoting(), 4U);
    EXPECT_TRUE(editor().header()) << "the editor draws the page title";

    // This puts another editor in the draft. Nothing sets framing or quoting again, so the values
    // checked next must come from the view.
    update([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.reset_to_blank(w, c); });
    EXPECT_TRUE(editor().framing()) << "a new editor is dressed with the view's values";
    EXPECT_EQ(editor().quoting(), 4U);
    // The view's framing has several values while the editor's is a plain yes or no; a closed
    // sidebar turns it off.
    update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) { v.set_framing(Framing::SidebarClosed, c); });
    EXPECT_FALSE(editor().framing());
}

// The page reads its title rather than the view: what else the view shows (the save status, the
// word count) changes without drawing the page again, and a title the library renames shows there.
TEST_F(Wiring, ThePageReadsItsTitleRatherThanTheView)
{
    // Accessibility is switched on before the frames are drawn, so that the heading can be looked
    // up in the tree further down.
    platform->simulate_a11y_activation();
    draw();
    vorn::EntityId const page = draft()->editor.entity_id();
    auto page_reads = [&] {
        return in_window([&](vorn::Window& w, vorn::App&) {
            for (vorn::CachedViewPlace const& place : w.rendered_frame().cached_views) {
                // The reads are those recorded when the page was drawn as a cached view; the
                // pointer may be null, so it is tested before use.
                if (place.view->entity_id() == page && place.all_reads) {
                    return *place.all_reads;
                }
            }
            // The empty set returned below would satisfy both checks that the view is absent, so a
            // page that isn't found has to fail here.
            ADD_FAILURE() << "the page is drawn as a view of its own";
            return std::unordered_set<vorn::EntityId>{};
        });
    };
    EXPECT_FALSE(page_reads().contains(view->entity_id()));

    update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) {
        v.set_listed_titles("Novel", util::SharedString("The Long Winter"), c);
    });
    draw();
    auto const heading = platform->a11y_node_with_role(vorn::A11yRole::Heading);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->label, "The Long Winter");
    // Checked again because the new title caused another drawing, which could have recorded other
    // reads.
    EXPECT_FALSE(page_reads().contains(view->entity_id()));
}

TEST_F(Wiring, ARevealedPassageBecomesTheSelection)
{
    // In "Saved", with its first letter starting at 1, positions 2 to 5 hold "ave".
    update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) { v.reveal_passage(2, 5, c); });
    EXPECT_EQ(editor().selection().anchor, 2U);
    EXPECT_EQ(editor().selection().head, 5U);
}

// The header shows the page's words without reading the editor as it draws: the count it keeps
// follows every change to the page, typed or taken back.
TEST_F(Wiring, TheHeadersWordCountFollowsThePage)
{
    EXPECT_EQ(draft()->words, 1U);
    struct Step {
        char const* typed;
        std::size_t words;
    } const steps[] = {{"s", 1}, {" and more", 3}, {"words", 3}, {" ", 3}, {"x y z", 6}};
    for (Step const& step : steps) {
        SCOPED_TRACE(step.typed);
        type(step.typed);
        cx->run_until_parked();
        EXPECT_EQ(draft()->words, step.words);
    }
    auto const page = draft()->editor;
    cx->update([&](vorn::App& app) {
        // How much one undo takes back isn't fixed here, so the checks ask only that the count
        // agrees with the editor's own and has dropped below 6.
        app.update_entity(page, [](editor::Editor& e, vorn::Context<editor::Editor>& c) { (void)e.undo_latest(c); });
    });
    cx->run_until_parked();
    EXPECT_EQ(draft()->words, editor().blocks().words());
    EXPECT_LT(draft()->words, 6U);
}

// A new count draws its label alone while the label keeps its size; a label of another size moves
// what is beside it, so the band above the page is laid out again, alone: the writing view, whose
// notice draws the window from its root, is not told. Either way the label says the count.
TEST_F(Wiring, ANewCountDrawsTheLabelAloneUnlessItsSizeChanges)
{
    draw();
    auto const page = *view;
    auto const count = draft()->word_count;
    auto const band = cx->read_entity(page, [](WritingView const& v, vorn::App&) { return v.header_view(); });
    auto view_notified = std::make_shared<int>(0);
    auto band_notified = std::make_shared<int>(0);
    auto count_notified = std::make_shared<int>(0);
    // The observers' handles are kept for the whole test so that the counters go on counting. Each
    // callback holds its counter by shared pointer.
    auto watches = cx->update([&](vorn::App& app) {
        return std::tuple{app.observe(page, [view_notified](vorn::Entity<WritingView> const&, vorn::App&) { ++*view_notified; }),
                          app.observe(band, [band_notified](vorn::Entity<header_view::HeaderView> const&, vorn::App&) { ++*band_notified; }),
                          app.observe(count, [count_notified](vorn::Entity<word_count::WordCount> const&, vorn::App&) { ++*count_notified; })};
    });
    // The size is measured in the window because it depends on the font: the test can't assume
    // which counts have labels of equal width.
    auto size_of = [&](std::size_t words) {
        return in_window([&](vorn::Window& w, vorn::App& app) { return word_count::label_size(words, w, app); });
    };
    // The first edit tells the view that the page is no longer saved.
    type("a");
    draw();
    bool kept_size = false;
    bool resized = false;
    // Each entry is a space and a letter, so it adds exactly one word. Starting from "Saveda", the
    // count runs from 1 to 12 and passes both the change to a plural and the step from 9 to 10.
    for (char const* typed : {" b", " c", " d", " e", " f", " g", " h", " i", " j", " k", " l"}) {
        SCOPED_TRACE(typed);
        std::size_t const before = draft()->words;
        *view_notified = 0;
        *band_notified = 0;
        *count_notified = 0;
        type(typed);
        std::size_t const after = draft()->words;
        ASSERT_EQ(after, before + 1);
        bool const same = size_of(after) == size_of(before);
        (same ? kept_size : resized) = true;
        // The label hears of the new count exactly once, whether or not its size changes.
        EXPECT_EQ(*count_notified, 1);
        // The band may be told more than once when the size changes, but not at all when it stays
        // the same.
        EXPECT_EQ(*band_notified > 0, !same);
        EXPECT_EQ(*view_notified, 0);
        EXPECT_EQ(cx->read_entity(count, [](word_count::WordCount const& c, vorn::App&) { return c.words(); }), after);
        // The laid-out size is compared after a frame, once the band has had its chance to lay the
        // label out.
        draw();
        EXPECT_EQ(draft()->word_count_size, size_of(after)) << "the band lays the label out at its size";
    }
    // Both kinds of step must have occurred, or half of the rule would have gone unchecked.
    EXPECT_TRUE(resized) << "\"1 word\" to \"2 words\" at least";
    EXPECT_TRUE(kept_size) << "figures of one width, or two digits alike";
}

TEST_F(Wiring, TheHeaderButtonsTellTheWorkspaceAndShowWhatIsBeside)
{
    auto targets = [&] {
        // Targets are known only from a drawn frame, so each lookup draws first. The result is
        // copied, so it stays usable after later frames.
        draw();
        return in_window([](vorn::Window& w, vorn::App& app) {
            auto const drawn = ui::vael_target::VaelTargets::on_screen(w, app);
            return std::vector<ui::vael_target::Drawn>(drawn.begin(), drawn.end());
        });
    };
    auto find = [](std::vector<ui::vael_target::Drawn> const& drawn, std::string_view id) {
        auto const at = std::ranges::find(drawn, id, &ui::vael_target::Drawn::id);
        return at == drawn.end() ? std::nullopt : std::optional(*at);
    };
    auto click = [&](vorn::Bounds<vorn::Pixels> bounds) {
        auto const centre = bounds.center();
        // The pointer moves to the button before pressing, as a real mouse would; press and
        // release share one point so that they make a click.
        platform->simulate_input(vorn::MouseMoveEvent{centre, std::nullopt, {}});
        platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), centre, {}, 1, false});
        platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), centre, {}, 1});
        cx->run_until_parked();
    };

    auto drawn = targets();
    ASSERT_TRUE(find(drawn, "editor.outline"));
    EXPECT_EQ(find(drawn, "editor.outline")->label, "Open the page outline");
    ASSERT_TRUE(find(drawn, "editor.chat"));
    ASSERT_TRUE(find(drawn, "editor.options"));
    click(find(drawn, "editor.outline")->bounds);
    click(find(drawn, "editor.chat")->bounds);
    click(find(drawn, "editor.options")->bounds);
    // Events are counted by their place in the WritingEvent variant, so reordering its
    // alternatives would break these numbers.
    EXPECT_EQ(count(3), 1U) << "ToggleOutline";
    EXPECT_EQ(count(2), 1U) << "ToggleChat";
    EXPECT_EQ(count(1), 1U) << "OpenOptions, at the bounds the button was drawn at";

    update([](WritingView& v, vorn::Window&, vorn::Context<WritingView>& c) {
        v.set_side_panel(SidePanel::Outline, c);
        v.set_options_open(true, c);
    });
    drawn = targets();
    // The button takes another id while the outline is shown, so a lookup by the old id must find
    // nothing.
    EXPECT_FALSE(find(drawn, "editor.outline"));
    ASSERT_TRUE(find(drawn, "editor.outline.open"));
    EXPECT_FALSE(find(drawn, "editor.outline.open")->label) << "no label while the outline is shown";
    EXPECT_EQ(find(drawn, "editor.options")->on, true);
}

TEST_F(Wiring, TheHeaderButtonsStayClearOfTheWindowsOwnButtons)
{
    auto options_right = [&] {
        draw();
        return in_window([](vorn::Window& w, vorn::App& app) {
            auto const drawn = ui::vael_target::VaelTargets::on_screen(w, app);
            auto const at = std::ranges::find(drawn, std::string_view("editor.options"), &ui::vael_target::Drawn::id);
            // A missing button gives -1, which fails the lower bounds below instead of passing for
            // a position.
            return at == drawn.end() ? -1.0f : at->bounds.right().value;
        });
    };
    float const width = 800;
    float const rem = 16;
    float const own = options_right();
    // One rem is 16 pixels, so the button's right edge lies between 784 and 800 in this 800 pixel
    // window.
    EXPECT_GE(own, width - 1.0f * rem) << "without window buttons the band's end is its own";
    EXPECT_LE(own, width);

    // Three buttons of the window's own at the right: the band's buttons move clear of them.
    float const reach = 6.75f;
    // The reach is given in rems: 6.75 times 16 is 108 pixels, so the edge must come no further
    // right than 692 and, with one more rem allowed, no further left than 676.
    cx->update([&](vorn::App& app) { app.set_global(header::WindowButtonsReach{reach}); });
    float const clear = options_right();
    EXPECT_LE(clear, width - reach * rem) << "the options button ends before the window's buttons begin";
    EXPECT_GE(clear, width - (reach + 1.0f) * rem) << "and no further off than the band's own air";
}

}  // namespace
}  // namespace workspace::writing_view
