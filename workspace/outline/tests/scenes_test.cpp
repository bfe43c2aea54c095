// The outline's scene records and the rules that number, place, show and draw them: display
// texts, renumbering, insertion, moved sort orders, a re-read keeping unsaved scenes, page groups,
// committed values, rewrite texts, footer states, the stepper and the drafting card's numbers.

#include <gtest/gtest.h>

#include "realtime/tessaline/requests.h"
#include "vorn/element/element_id.h"
#include "workspace/outline/editing.h"
#include "workspace/outline/footer.h"
#include "workspace/outline/insert_slot.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/rewriting.h"
#include "workspace/outline/scenes.h"

namespace workspace::outline::scenes {
namespace {

// Checks the outline's rules mostly as plain functions over scene values, with no service or
// window behind them. The helpers make saved and local scenes and reduce a list to its ids, and
// the tests feed these to the rules for numbering, inserting, merging and grouping. The later
// tests move on to editing, rewriting, the footer and the insert slot, often as tables of cases
// whose first text is printed when a check fails. Orders count from 0 while shown numbers count
// from 1, which explains most of the expected values.
OutlineScene saved(std::string id, std::optional<std::uint32_t> page, std::uint32_t order, std::string title = "", std::string summary = "")
{
    return OutlineScene{.title = std::move(title), .summary = std::move(summary), .key = Saved{std::move(id)}, .page_number = page, .sort_order = order};
}

// Both texts hold the placeholders, as in a scene nobody has written in yet. No sort order is
// given, so a test that needs a number relies on the page being numbered again.
OutlineScene local(std::uint64_t n, std::optional<std::uint32_t> page)
{
    return OutlineScene{.title = std::string(title_placeholder), .summary = std::string(description_placeholder), .key = Local{n}, .page_number = page};
}

std::vector<std::string> ids(std::vector<OutlineScene> const& scenes)
{
    std::vector<std::string> out;
    for (auto const& s : scenes) {
        out.push_back(s.key.saved() ? s.key.saved()->id : "local");
    }
    return out;
}

TEST(OutlineScenes, DisplayTitlesAndNumbers)
{
    // This text and the next have the same length and differ only in word count, so the pair shows
    // that length alone does not shorten a summary. The asserts below guard that, since a small
    // edit to either text would quietly change what the cases prove.
    std::string const nine_words_sixty = "Alpha bravo charlie delta echo foxtrot golf hotel indiaindia";  // 60 scalars, 9 words
    std::string const eight_words_sixty = "Alphaalpha bravo charlie delta echo foxtrot golfgolf hotelxy";
    ASSERT_EQ(nine_words_sixty.size(), 60u);
    ASSERT_EQ(eight_words_sixty.size(), 60u);
    struct Case {
        char const* what;
        OutlineScene scene;
        std::string title;
        std::string number;
    };
    // Takes the scene by value and returns the changed copy, so a case can set a field that the
    // helper has no parameter for.
    auto with = [](OutlineScene s, auto f) {
        f(s);
        return s;
    };
    // The number comes from the label if there is one, then from the page and position, and last
    // from the page and sort order plus one. With position 4 and order 5 on page 2 the result is
    // 2.4, not 2.6. The title falls back from the trimmed title to the summary and then to "Scene"
    // with the label or position. The accented case has far more than eight words but stays whole
    // because it is short, and each é takes two bytes in UTF-8. The last case needs the addition
    // done in a type wider than 32 bits.
    std::vector<Case> const cases{
        {"no texts, no label", saved("a", 3, 0), "Scene", "3.1"},
        {"no page", saved("a", std::nullopt, 0), "Scene", "1"},
        {"a label names it", with(saved("a", 2, 2), [](auto& s) { s.label = "2.3"; }), "Scene 2.3", "2.3"},
        {"a position without a label", with(saved("a", 2, 5), [](auto& s) { s.position = 4; }), "Scene 4", "2.4"},
        {"a title of spaces counts as empty", saved("a", 1, 0, "   ", "A summary."), "A summary.", "1.1"},
        {"a title is trimmed", saved("a", 1, 0, "  Arrival \n"), "Arrival", "1.1"},
        {"sixty characters in nine words: eight words and dots", saved("a", 1, 0, "", nine_words_sixty),
         "Alpha bravo charlie delta echo foxtrot golf hotel...", "1.1"},
        {"sixty characters in eight words: the whole summary", saved("a", 1, 0, "", eight_words_sixty), eight_words_sixty, "1.1"},
        {"characters, not bytes, are counted", saved("a", 1, 0, "", "é é é é é é é é é é é é é é é é é é é é é é é é é"),
         "é é é é é é é é é é é é é é é é é é é é é é é é é", "1.1"},
        {"the largest sort order does not wrap", saved("a", std::nullopt, 4294967295u), "Scene", "4294967296"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.scene.display_title(), c.title) << c.what;
        EXPECT_EQ(c.scene.display_number(), c.number) << c.what;
    }
}

TEST(OutlineScenes, RenumberingAndInsertingTouchOnlyTheirPage)
{
    // "a" and "c" share page 2 with "b" of page 1 between them. Their orders 7 and 9 close up to 0
    // and 1, so scenes of one page need not be neighbours in the list to be numbered together.
    std::vector<OutlineScene> list{saved("a", 2, 7), saved("b", 1, 0), saved("c", 2, 9)};
    renumber_page(list, 2);
    EXPECT_EQ(list[0].label, "2.1");
    EXPECT_EQ(list[2].label, "2.2");
    EXPECT_EQ(list[0].sort_order, 0u);
    EXPECT_EQ(list[2].sort_order, 1u);
    // The position counts from 1, one above the sort order set in the same pass.
    EXPECT_EQ(list[2].position, 2u);
    EXPECT_FALSE(list[1].label) << "another page is left alone";

    std::vector<OutlineScene> none{saved("x", std::nullopt, 4), saved("y", 1, 0), saved("z", std::nullopt, 8)};
    // Scenes without a page form a group of their own, and their labels have no page part: "1",
    // not "0.1".
    renumber_page(none, std::nullopt);
    EXPECT_EQ(none[0].label, "1");
    EXPECT_EQ(none[2].label, "2");

    // The number is an index into the whole list, not an order on a page. With three scenes the
    // valid indices are 0 to 2, and a refused insertion leaves the list as it was.
    EXPECT_FALSE(insert_after(list, 1, {})) << "nothing to insert";
    EXPECT_FALSE(insert_after(list, 3, {local(0, 2)})) << "out of range";
    EXPECT_EQ(list.size(), 3u);
    // The new scene lands on page 2 behind "a" and "c", so its label is 2.3 although it is fourth
    // in the list.
    EXPECT_TRUE(insert_after(list, 2, {local(0, 2)})) << "after the last appends";
    EXPECT_EQ(ids(list), (std::vector<std::string>{"a", "b", "c", "local"}));
    EXPECT_EQ(list[3].label, "2.3");
}

TEST(OutlineScenes, ShiftedOrdersAreTheMovedSavedScenesHighestFirst)
{
    std::vector<OutlineScene> before{saved("a", 1, 0), saved("b", 1, 1), saved("c", 1, 2), saved("d", 1, 3)};
    auto after = before;
    // Here 1 is the index of "b", while in the call to shifted_orders below 1 is the page. Two
    // scenes enter after "b", so "c" moves from order 2 to 4 and "d" from 3 to 5.
    insert_after(after, 1, {local(0, 1), local(1, 1)});
    EXPECT_EQ(ids(after), (std::vector<std::string>{"a", "b", "local", "local", "c", "d"}));
    auto const moved = shifted_orders(after, 1, before);
    ASSERT_EQ(moved.size(), 2u);
    // Applied one by one in this sequence, a scene moving down does not land on an order that a
    // later scene still holds: "d" has left 3 before "c" is written.
    EXPECT_EQ(moved[0], (std::pair<api::scenes::SceneId, std::uint32_t>{"d", 5}));
    EXPECT_EQ(moved[1], (std::pair<api::scenes::SceneId, std::uint32_t>{"c", 4}));
    // A scene absent before, a local one and an unmoved one are not listed.
    after.push_back(saved("new", 1, 9));
    EXPECT_EQ(shifted_orders(after, 1, before).size(), 2u) << "a scene absent before is not listed";
    EXPECT_TRUE(shifted_orders(before, 1, before).empty());
}

TEST(OutlineScenes, AReReadKeepsTheScenesThatExistOnlyHere)
{
    // Each local scene covers one rule. The first follows "a", which is read again. The second
    // followed "gone", which is not, so it goes last on page 2 behind the new "c". The third has
    // no page and ends the list.
    std::vector<OutlineScene> held{saved("a", 1, 0), local(0, 1), saved("b", 1, 1), saved("gone", 2, 0), local(1, 2), local(2, std::nullopt)};
    std::vector<OutlineScene> read{saved("a", 1, 0), saved("b", 1, 1), saved("c", 2, 0)};
    auto const kept = with_local_scenes(read, held);
    EXPECT_EQ(ids(kept), (std::vector<std::string>{"a", "local", "b", "c", "local", "local"}))
        << "after the scene before it; last on its page when that scene is gone; last of all without a page";
    EXPECT_EQ(kept[1].label, "1.2");
    // "b" was read with order 1, but the kept local scene now holds that place, so "b" moves to 2.
    EXPECT_EQ(kept[2].sort_order, 2u) << "its page is numbered again";
    EXPECT_EQ(kept[4].label, "2.2");
    EXPECT_TRUE(with_local_scenes({}, {saved("a", 1, 0)}).empty()) << "an empty reply empties the saved scenes";
}

// Groups appear in the order in which their page is first met, not by page number. "c" joins the
// group of page 3 although page 5 was met in between, and the indices point into the list passed
// in, so they hold only while that list is unchanged.
TEST(OutlineScenes, PageGroupsFollowEachPagesFirstScene)
{
    std::vector<OutlineScene> list{saved("a", 3, 0), saved("b", 5, 0), saved("c", 3, 1), saved("d", std::nullopt, 0), saved("e", std::nullopt, 1)};
    auto const groups = page_groups(list);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].page_number, 3u);
    EXPECT_EQ(groups[0].indices, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(groups[1].page_number, 5u);
    EXPECT_FALSE(groups[2].page_number);
    EXPECT_EQ(groups[2].indices, (std::vector<std::size_t>{3, 4}));
}

// The two kinds of key use different prefixes, so a saved scene whose id is "4" and the local
// scene 4 get different element ids as well as unequal keys.
TEST(OutlineScenes, KeysNameTheirElementsAndCompareByKind)
{
    EXPECT_EQ(SceneKey(Saved{"s1"}).element_id("title"), vorn::ElementId(util::SharedString("scene-s1-title")));
    EXPECT_EQ(SceneKey(Local{4}).element_id("title"), vorn::ElementId(util::SharedString("blank-scene-4-title")));
    EXPECT_NE(SceneKey(Saved{"4"}), SceneKey(Local{4}));
    EXPECT_EQ(SceneKey(Local{4}), SceneKey(Local{4}));
}

// The id in the plan decides the kind of key. Without one the scene is local under the number
// passed in; with one it is saved and the number 7 is ignored.
TEST(OutlineScenes, APlannedSceneFallsBackToItsDescription)
{
    realtime::tessaline::PlannedScene planned{.scene_number = "2.1", .title = "T", .summary = "", .description = "D"};
    auto const made = OutlineScene::planned(planned, 7);
    EXPECT_EQ(made.summary, "D");
    EXPECT_EQ(made.key, SceneKey(Local{7}));
    EXPECT_EQ(made.label, "2.1");
    planned.id = "kept";
    EXPECT_EQ(OutlineScene::planned(planned, 7).key, SceneKey(Saved{"kept"}));
}

}  // namespace
}  // namespace workspace::outline::scenes

namespace workspace::outline {
namespace {

using scenes::Local;
using scenes::OutlineScene;
using scenes::Saved;

TEST(OutlineEditing, CommittedValuesAndTheTextAnEditStartsFrom)
{
    // The placeholders are written out here, so a change to their wording elsewhere makes this
    // test fail.
    OutlineScene const blank{.title = "What happens next?", .summary = "Describe your scene", .key = Local{0}};
    OutlineScene const stored{.title = "Arrival", .summary = "", .key = Saved{"s"}};
    struct Case {
        char const* what;
        // The scene is held by reference, so the scenes above must outlive the table.
        OutlineScene const& scene;
        editing::SceneField field;
        std::string typed;
        std::string value;
    };
    std::vector<Case> const cases{
        {"a blank scene's cleared title gets the placeholder back", blank, editing::SceneField::Title, "  ", "What happens next?"},
        {"a saved scene's cleared title is sent empty", stored, editing::SceneField::Title, "", ""},
        {"white space around a saved title stays", stored, editing::SceneField::Title, " Dawn ", " Dawn "},
        {"a line break is kept as typed", blank, editing::SceneField::Description, "one\ntwo", "one\ntwo"},
    };
    for (auto const& c : cases) {
        // Blankness is judged with white space ignored, but a value that is kept goes through
        // untrimmed. Only the local scene gets its placeholder back; for a saved one an empty
        // title is a real value.
        EXPECT_EQ(editing::committed_value(c.scene, c.field, c.typed), c.value) << c.what;
    }
    EXPECT_EQ(editing::initial_text(blank, editing::SceneField::Description), "") << "the placeholder shows as the hint";
    EXPECT_EQ(editing::initial_text(stored, editing::SceneField::Title), "Arrival");
}

TEST(OutlineRewriting, TheNewTextsOfARewrite)
{
    OutlineScene const before{.title = "Old title", .summary = "Old description", .key = Saved{"s"}};
    using Planned = realtime::tessaline::PlannedScene;
    // Defaults to a successful result without a message, so a case names only what departs from
    // that.
    auto result = [](std::vector<Planned> scenes, bool ok = true, std::optional<std::string> message = std::nullopt) {
        return realtime::tessaline::SceneResult{.scenes = std::move(scenes), .message = std::move(message), .succeeded = ok};
    };
    struct Case {
        char const* what;
        realtime::tessaline::SceneResult result;
        std::expected<std::pair<std::string, std::string>, std::string> texts;
    };
    // The summary falls back to the description only if it is empty before trimming. A single
    // space therefore wins over "Desc", is trimmed to nothing, and leaves the old description in
    // place. One blank text keeps its old value, but two blank ones are an error. A result without
    // success is an error even if it carries a scene, and its own message is preferred to the
    // general one.
    std::vector<Case> const cases{
        {"the first of two scenes", result({Planned{.title = " New ", .summary = " Fresh. "}, Planned{.title = "Second"}}), std::pair{"New", "Fresh."}},
        {"a blank title keeps the old one", result({Planned{.title = "  ", .summary = "Fresh."}}), std::pair{"Old title", "Fresh."}},
        {"an empty summary falls back to the description", result({Planned{.title = "New", .summary = "", .description = " Desc "}}),
         std::pair{"New", "Desc"}},
        {"a blank summary is chosen, then trimmed to nothing", result({Planned{.title = "New", .summary = " ", .description = "Desc"}}),
         std::pair{"New", "Old description"}},
        {"both blank", result({Planned{.title = " ", .summary = ""}}), std::unexpected(std::string("The rewrite returned an empty scene."))},
        {"no scene", result({}), std::unexpected(std::string("The rewrite did not return a scene."))},
        {"no success, no message", result({Planned{.title = "x"}}, false), std::unexpected(std::string("Failed to rewrite scene."))},
        {"no success, its message", result({}, false, "Busy elsewhere."), std::unexpected(std::string("Busy elsewhere."))},
    };
    for (auto const& c : cases) {
        auto const made = rewriting::rewritten(c.result, before);
        // This has to be an assert: the branches below read the value or the error of the expected
        // texts, and reading the one it does not hold is undefined.
        ASSERT_EQ(made.has_value(), c.texts.has_value()) << c.what;
        if (made) {
            EXPECT_EQ(made->title, c.texts->first) << c.what;
            EXPECT_EQ(made->summary, c.texts->second) << c.what;
        } else {
            EXPECT_EQ(made.error(), c.texts.error()) << c.what;
        }
    }
    realtime::RealtimeError const service = realtime::RealtimeError::service({"quota", "Try tomorrow.", std::nullopt});
    EXPECT_EQ(rewriting::realtime_message(service), "Try tomorrow.");
    EXPECT_EQ(rewriting::realtime_message(realtime::RealtimeError(realtime::RealtimeError::Kind::Busy)), "Orlith is busy. Try again in a moment.");
    // Page 1 and order 1 give the number 1.2, the same one the outline shows.
    auto const brief = rewriting::brief(OutlineScene{.title = "T", .summary = "S", .key = Local{2}, .page_number = 1, .sort_order = 1});
    EXPECT_EQ(brief.id, "") << "a local scene has no id";
    EXPECT_EQ(brief.scene_number, "1.2");
}

// Regenerating needs at least 100 words and no planning run, while drafting a page is blocked only
// by a run of either kind. Planning sets the tooltip even below the limit, though the context line
// stays.
TEST(OutlineFooter, StatesByReadinessAndRuns)
{
    struct Case {
        char const* what;
        std::uint64_t readiness;
        bool planning;
        bool drafting;
        float progress;
        bool line;
        std::string_view tooltip;
        bool regenerate_off;
        std::string label;
        bool draft_off;
    };
    // The halves fix the rounding: 42.5 shows as 43% and 99.5 as 100%, so the label can read 100%
    // while the draft is still running.
    std::vector<Case> const cases{
        {"99 words", 99, false, false, 0, true, needs_context, true, "Draft Page", false},
        {"100 words", 100, false, false, 0, false, "Regenerate scenes", false, "Draft Page", false},
        {"planning, even with little story", 10, true, false, 0, true, "Generating scenes", true, "Draft Page", true},
        {"drafting at 42.5", 500, false, true, 42.5f, false, "Regenerate scenes", false, "Drafting page... 43%", true},
        {"drafting at 0", 500, false, true, 0.0f, false, "Regenerate scenes", false, "Drafting page... 0%", true},
        {"drafting at 99.5", 500, false, true, 99.5f, false, "Regenerate scenes", false, "Drafting page... 100%", true},
    };
    for (auto const& c : cases) {
        auto const state = footer::footer_state(c.readiness, c.planning, c.drafting, c.progress);
        EXPECT_EQ(state.context_line, c.line) << c.what;
        EXPECT_EQ(state.regenerate_tooltip, c.tooltip) << c.what;
        EXPECT_EQ(state.regenerate_disabled, c.regenerate_off) << c.what;
        EXPECT_EQ(state.draft_label, c.label) << c.what;
        EXPECT_EQ(state.draft_disabled, c.draft_off) << c.what;
    }
}

TEST(OutlineInsertSlot, StepperBoundsAndDraftingNumbers)
{
    namespace cf = insert_slot::continue_form;
    std::uint32_t count = 1;
    EXPECT_EQ(cf::fewer(count), 1u);
    // From 1, twenty unbounded presses would give 21, so ending at 20 proves the upper bound.
    for (int i = 0; i < 20; ++i) {
        count = cf::more(count);
    }
    EXPECT_EQ(count, 20u) << "twenty presses from 1 end at 20";
    EXPECT_EQ(cf::fewer(20), 19u);
    EXPECT_EQ(insert_slot::drafting_text(1), "Drafting 1 scene");
    EXPECT_EQ(insert_slot::drafting_text(3), "Drafting 3 scenes");
    // The row follows the scene with order 1 on page 1, shown as 1.2. The first drafted scene is
    // therefore 1.3, and the one at index 2 is 1.5. Without a page, the row after order 0 starts
    // at plain "2".
    insert_slot::Row const after_second{1, 1, false};
    EXPECT_EQ(insert_slot::drafting_number(after_second, 0), "1.3");
    EXPECT_EQ(insert_slot::drafting_number(after_second, 2), "1.5");
    EXPECT_EQ(insert_slot::drafting_number(insert_slot::Row{std::nullopt, 0, false}, 0), "2");
    // The curve must end at 1, or the revealed slot would stop short of its final state.
    EXPECT_FLOAT_EQ(insert_slot::reveal_easing.ease(1.0f), 1.0f);
    EXPECT_GT(insert_slot::reveal_easing.ease(0.5f), 0.9f) << "the enter curve rises fast";
}

}  // namespace
}  // namespace workspace::outline
