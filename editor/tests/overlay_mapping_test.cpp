// Overlays carried through edits: which side of typed text each end keeps, when a proposal is
// withdrawn or moves with the writer's typing, and what Escape dismisses first.

#include "editor/overlay_mapping.h"

#include <gtest/gtest.h>

#include "editor/annotation.h"
#include "editor/commands/text.h"
#include "editor/passage.h"
#include "editor/tests/view_fixture.h"

namespace editor {
namespace {

using testing::ViewFixture;

// The page "<p>The quiet harbour.</p>": "quiet" is 5..10 (text starts at 1).
constexpr std::string_view page = "<p>The quiet harbour.</p>";
constexpr document::Range quiet{5, 10};


// Applies `edit` to the editor's document the way the edit door does: overlays first, then the
// new document.
void apply(ViewFixture& f, commands::Edit const& edit)
{
    f.update([&](Editor& e, vorn::Context<Editor>& cx) {
        // The overlays get both the steps and the document those steps lead to, while the editor
        // still holds the old one.
        e.map_overlays(edit.transaction.steps(), edit.transaction.doc(), cx);
        e.set_document(edit.transaction.doc(), cx);
        cx.notify();
    });
}

// Builds an edit that replaces from..to with the text but does not apply it. With from equal to to
// it is plain typing.
commands::Edit typed(ViewFixture& f, document::Position from, document::Position to, std::string_view text)
{
    auto edit = commands::insert_text(f.read().document(), from, to, text, {});
    EXPECT_TRUE(edit);
    return *edit;
}

TEST(OverlayMapping, PositionsKeepTheirSideOfTypedText)
{
    ViewFixture f(page);
    auto const steps = typed(f, 5, 5, "very ").transaction.steps();  // typing at "quiet"'s start
    using mapping::Rule;
    // Five characters are typed exactly at 5. A start moves behind them to 10 and an end stays
    // before them at 5, so a range never takes in text typed at its edges.
    EXPECT_EQ(mapping::map(steps, 5, Rule::Start), 10u);
    EXPECT_EQ(mapping::map(steps, 5, Rule::End), 5u);
    EXPECT_EQ(mapping::map(steps, 4, Rule::Start), 4u);
    // Inside the word the rule makes no difference to typing before it: 9 + 5 = 14.
    EXPECT_EQ(mapping::map(steps, 9, Rule::End), 14u);
    // Replacing a word deletes it and types at its start: an end inside it falls to the start.
    auto const replaced = typed(f, 5, 10, "still").transaction.steps();
    EXPECT_EQ(mapping::map(replaced, 7, Rule::End), 5u);
    // Behind the replaced word five characters go and five come, so 12 stays 12.
    EXPECT_EQ(mapping::map(replaced, 12, Rule::Start), 12u);
}

TEST(OverlayMapping, HighlightsProposalsAndAnnotationsThroughEdits)
{
    struct Case {
        char const* name;
        document::Range edit;
        std::string_view text;
        // What is left: the passage, the proposal over "quiet", an insertion-point proposal at 10.
        std::optional<document::Range> passage;
        // Each case runs with two proposals, one over "quiet" and one that only marks the point
        // 10, and they react differently. A change inside the word withdraws the first, as its
        // text is no longer the same. The second holds no text and so survives: it moves to 11
        // when "x" is typed at 7, and falls to 5 when the word is deleted.
        std::optional<document::Range> over_text;
        std::optional<document::Range> at_point;
        // An annotation lasts only while its own text is untouched. Typing at its edges moves or
        // keeps it; typing inside drops it, although the passage then grows to 5..11.
        bool annotation_kept;
    } const cases[] = {
        {"typing at the highlight's end", {10, 10}, "er", quiet, quiet, document::Range{12, 12}, true},
        {"typing at its start", {5, 5}, "so ", document::Range{8, 13}, document::Range{8, 13}, document::Range{13, 13}, true},
        {"typing inside", {7, 7}, "x", document::Range{5, 11}, std::nullopt, document::Range{11, 11}, false},
        {"deleting it all", {5, 10}, "", std::nullopt, std::nullopt, document::Range{5, 5}, false},
        {"typing elsewhere", {15, 15}, "!", quiet, quiet, document::Range{10, 10}, true},
    };
    for (Case const& c : cases) {
        for (bool point : {false, true}) {
            ViewFixture f(page);
            // Shared with the callback, which adds to the list while the test goes on to read it.
            auto events = std::make_shared<std::vector<EditorEvent>>();
            auto subscription = f.cx.update([&](vorn::App& app) {
                return app.subscribe<EditorEvent>(f.editor, [events](vorn::Entity<Editor>, EditorEvent const& e, vorn::App&) { events->push_back(e); });
            });
            f.update([&](Editor& e, vorn::Context<Editor>& cx) {
                e.hold_passage(quiet.from, quiet.to, nullptr, cx);
                proposal::Proposal p;
                p.text = "calm";
                // An insertion point is a range with both ends at 10; the other form covers 5..10.
                p.from = point ? 10 : quiet.from;
                p.to = 10;
                e.show_proposal(p, cx);
                e.set_annotations({annotation::Annotation{3, quiet.from, quiet.to, "quiet", std::nullopt, 1}}, cx);
                e.set_annotations_shown(true, cx);
                e.set_open_annotation(3, cx);
            });
            // A case without text is a deletion and uses its own command.
            commands::Edit const edit = c.text.empty() ? *commands::delete_range(f.read().document(), c.edit.from, c.edit.to)
                                                       : typed(f, c.edit.from, c.edit.to, c.text);
            apply(f, edit);
            // Lets pending work finish before the state and the events are read.
            f.cx.run_until_parked();
            Editor const& e = f.read();
            std::optional<document::Range> const passage =
                e.passage() ? std::optional(document::Range{e.passage()->from, e.passage()->to}) : std::nullopt;
            EXPECT_EQ(passage, c.passage) << c.name;
            std::optional<document::Range> const proposal =
                e.proposal() ? std::optional(document::Range{e.proposal()->from, e.proposal()->to}) : std::nullopt;
            EXPECT_EQ(proposal, point ? c.at_point : c.over_text) << c.name << (point ? " (at a point)" : "");
            bool const withdrawn = std::ranges::find(*events, EditorEvent::ProposalWithdrawn) != events->end();
            // The event must come exactly when the proposal is gone: a missing one fails, and so
            // does one sent for a proposal that only moved.
            EXPECT_EQ(withdrawn, !proposal) << c.name;
            EXPECT_EQ(e.annotations().size(), c.annotation_kept ? 1u : 0u) << c.name;
            EXPECT_EQ(e.open_annotation().has_value(), c.annotation_kept) << c.name << ": the card closes with it";
        }
    }
}

TEST(OverlayMapping, EscapeDismissesTheProposalThenTheCardThenThePassage)
{
    ViewFixture f(page);
    f.update([&](Editor& e, vorn::Context<Editor>& cx) {
        e.hold_passage(quiet.from, quiet.to, nullptr, cx);
        // A default proposal is enough here, since only its presence is checked.
        e.show_proposal(proposal::Proposal{}, cx);
        e.set_annotations({annotation::Annotation{3, quiet.from, quiet.to, "quiet", std::nullopt, 1}}, cx);
        e.set_annotations_shown(true, cx);
        e.set_open_annotation(3, cx);
    });
    // One call stands for one press of Escape and tells whether there was something to dismiss.
    auto escape = [&] { return f.update([](Editor& e, vorn::Context<Editor>& cx) { return e.dismiss_passage(cx); }); };
    // The state after each press. A press removes one overlay at most, and the fourth finds
    // nothing left and reports false.
    struct Step {
        bool handled;
        bool proposal, card, passage;
    } const steps[] = {{true, false, true, true}, {true, false, false, true}, {true, false, false, false}, {false, false, false, false}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(escape(), steps[i].handled) << "escape " << i + 1;
        EXPECT_EQ(f.read().proposal().has_value(), steps[i].proposal) << i;
        EXPECT_EQ(f.read().open_annotation().has_value(), steps[i].card) << i;
        EXPECT_EQ(f.read().passage().has_value(), steps[i].passage) << i;
    }
}

TEST(OverlayMapping, ReviewOpensTheAnnotationHoldingTheCaretEvenAtItsEdges)
{
    ViewFixture f(page);
    f.update([&](Editor& e, vorn::Context<Editor>& cx) {
        e.set_annotations({annotation::Annotation{3, quiet.from, quiet.to, "quiet", std::nullopt, 1}}, cx);
        e.set_annotations_shown(true, cx);
    });
    // Both ends count as inside, so the carets at 5 and at 10 each find the annotation.
    for (document::Position caret : {quiet.from, quiet.to}) {
        f.update([&](Editor& e, vorn::Context<Editor>& cx) {
            // Closes the card first, or the second round would pass on the one left open by the
            // first.
            e.set_open_annotation(std::nullopt, cx);
            e.select(caret, caret, cx);
            EXPECT_TRUE(e.review_annotation(cx)) << caret;
        });
        EXPECT_EQ(f.read().open_annotation(), 3u);
    }
    f.update([&](Editor& e, vorn::Context<Editor>& cx) {
        // Position 2 is inside "The", outside 5..10, so no annotation is found and the call
        // reports false.
        e.select(2, 2, cx);
        EXPECT_FALSE(e.review_annotation(cx));
    });
}

}  // namespace
}  // namespace editor
