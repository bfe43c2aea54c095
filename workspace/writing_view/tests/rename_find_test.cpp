// Renaming the page in place and finding text in it, driven by keys through the window as the
// writer would, against the stand-in.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "workspace/writing_view/tests/view_fixture.h"

#include "editor/find.h"
#include "vorn/window_input/window_input.h"

namespace workspace::writing_view {
namespace {

using testing::page_text;

class RenameFind : public testing::ViewTest {
protected:
    // Replaces the stored page before it is opened. "tide" stands in all three paragraphs, once
    // capitalised and as part of "Tidewater", so one search covers letter case and matches inside
    // words.
    void SetUp() override
    {
        ViewTest::SetUp();
        {
            auto lock = service->lock();
            pages().library().contents[record.id] = standin::StoredContent{
                R"({"content":{"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Salt and tide."}]},)"
                R"({"type":"paragraph","content":[{"type":"text","text":"The tide turns."}]},)"
                R"({"type":"paragraph","content":[{"type":"text","text":"Tidewater."}]}]}})",
                3};
        }
        open();
        ASSERT_TRUE(run_until([&] { return draft() != nullptr; }));
        draw();
    }

    template <typename F>
    void act(F f)
    {
        // Draws after the change, so the keys and focus checks that follow meet the view as it now
        // stands.
        update([&](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { f(v, w, c); });
        draw();
    }

    std::vector<standin::RecordedRequest> renames() const { return service->requests_to("PATCH", "/api/v1/pages/" + record.id); }
    bool renaming() { return std::holds_alternative<title::Renaming>(read().title()); }
    bool showing() { return std::holds_alternative<title::Showing>(read().title()); }
    // Needs an open draft, since it reads through `draft()` without a check. The lambda spells out
    // its reference return type because a deduced one would drop the reference and try to copy the
    // editor.
    editor::Editor const& editor()
    {
        return cx->read_entity(draft()->editor, [](editor::Editor const& e, vorn::App&) -> editor::Editor const& { return e; });
    }
    vorn::FocusId editor_focus() { return editor().focus_handle().id(); }
    std::optional<editor::find::Matches> matches() { return editor().find_matches(); }
    int bells() const { return platform->bells; }
};

TEST_F(RenameFind, EnterSavesATrimmedTitleShowsItAtOnceAndFocusesTheEditor)
{
    act([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.start_rename(w, c); });
    ASSERT_TRUE(renaming());
    // Trimmed of white space by its Unicode meaning, as every other title is: no-break and em
    // spaces too.
    commit("\u2003 The Long Winter\u00a0 ");
    // Nothing runs the loop between this key and the next two checks, so they show what Enter does
    // by itself, before any reply.
    key("enter");
    EXPECT_EQ(read().shown_title(), "The Long Winter") << "shown before the service answers";
    EXPECT_EQ(focused(), editor_focus());
    ASSERT_TRUE(run_until([&] { return showing(); }));
    ASSERT_EQ(renames().size(), 1U);
    // Compares the whole body, so a rename that sent anything besides the title would fail here.
    EXPECT_EQ(nlohmann::json::parse(renames().front().body), (nlohmann::json{{"title", "The Long Winter"}}));
    EXPECT_EQ(read().page().title, "The Long Winter");
    EXPECT_TRUE(saw(8)) << "Renamed";
}

TEST_F(RenameFind, BlankOrUnchangedTitlesAndEscapeSendNothing)
{
    // The three inputs are plain spaces, a no-break with an ideographic space, and the present
    // title with padding around it. The first two trim to nothing and the third to the title
    // already held, so none is worth a request.
    for (std::string const& typed : std::vector<std::string>{"   ", "\u00a0\u3000", "  " + record.title + "\u00a0"}) {
        act([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.start_rename(w, c); });
        commit(typed);
        key("enter");
        EXPECT_TRUE(showing()) << '"' << typed << '"';
    }
    act([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.start_rename(w, c); });
    commit("Something else");
    key("escape");
    EXPECT_TRUE(showing());
    EXPECT_EQ(read().shown_title(), record.title);
    EXPECT_EQ(focused(), editor_focus());
    run_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(renames().empty());
}

TEST_F(RenameFind, LosingFocusCommitsWithoutTakingTheFocusBack)
{
    act([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.start_rename(w, c); });
    commit("Elsewhere");
    // Moves the focus to the view itself, which stands for any place outside the title field.
    act([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { w.input()->focus(v.focus_handle(), c); });
    cx->run_until_parked();
    draw();
    ASSERT_TRUE(run_until([&] { return showing(); }));
    EXPECT_EQ(renames().size(), 1U);
    // The focus stays where the writer put it. This differs from Enter and Escape, which hand it
    // to the editor.
    EXPECT_EQ(focused(), read().focus_handle().id());
}

TEST_F(RenameFind, ARefusedRenamePutsTheFormerTitleBackAndAClickWhileSavingDoesNothing)
{
    script("PATCH", "/api/v1/pages/" + record.id, 500, R"({"error":{"code":"internal","message":"down"}})");
    act([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.start_rename(w, c); });
    commit("Refused");
    {
        // The stand-in answers with its lock held: holding it keeps the rename unanswered while
        // the title is clicked, however quickly the loopback would otherwise reply.
        auto held = service->lock();
        key("enter");
        ASSERT_TRUE(std::holds_alternative<title::Saving>(read().title()));
        act([](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) { v.start_rename(w, c); });
        EXPECT_TRUE(std::holds_alternative<title::Saving>(read().title())) << "no field while saving";
    }
    // The lock is released by now, so the scripted 500 can arrive and end the saving state.
    ASSERT_TRUE(run_until([&] { return showing(); }));
    // Both titles are checked because they can differ: the shown one changes as soon as Enter is
    // pressed, the page's own holds what the service accepted.
    EXPECT_EQ(read().shown_title(), record.title);
    EXPECT_EQ(read().page().title, record.title);
}

TEST_F(RenameFind, FindStepsWrapBothWaysAndClosingSelectsTheMatch)
{
    key("ctrl-f");
    ASSERT_TRUE(read().find_bar().has_value());
    commit("tide");
    ASSERT_TRUE(matches());
    ASSERT_EQ(matches()->matches.size(), 3U) << "letter case does not matter";
    // `current` counts from zero, so with three matches the steps below go 0, back to 2, on to 0,
    // on to 1, back to 0, and on to 1.
    EXPECT_EQ(matches()->current, 0U);

    key("shift-enter");
    EXPECT_EQ(matches()->current, 2U) << "back from the first goes to the last";
    key("ctrl-g");
    EXPECT_EQ(matches()->current, 0U) << "on from the last goes to the first";
    key("enter");
    EXPECT_EQ(matches()->current, 1U);
    key("ctrl-shift-g");
    EXPECT_EQ(matches()->current, 0U);
    key("ctrl-g");
    // Copied before the bar closes, because closing drops the matches and there would be nothing
    // left to compare the selection with.
    auto const current = matches()->matches[1];

    key("escape");
    EXPECT_FALSE(read().find_bar().has_value());
    EXPECT_FALSE(matches().has_value());
    auto const selection = editor().selection();
    EXPECT_EQ((document::Range{selection.anchor, selection.head}), current) << "the match stays selected";
    EXPECT_EQ(focused(), editor_focus());

    // The search text outlives the bar, so opening it again searches without any typing.
    key("ctrl-f");
    ASSERT_TRUE(read().find_bar().has_value());
    EXPECT_EQ(read().find_text(), "tide") << "offered again";
    ASSERT_TRUE(matches());
    EXPECT_EQ(matches()->query, "tide") << "and searched at once";
}

TEST_F(RenameFind, FindKeysWithNothingToActOnOnlyBeep)
{
    EXPECT_EQ(bells(), 0);
    // With no bar open, both find keys beep once each and neither opens it.
    key("ctrl-g");
    key("ctrl-shift-g");
    EXPECT_EQ(bells(), 2) << "no bar open";
    EXPECT_FALSE(read().find_bar().has_value());

    key("ctrl-f");
    commit("nowhere");
    key("ctrl-g");
    EXPECT_EQ(bells(), 2) << "an open bar without matches is silent";
    EXPECT_EQ(find_bar::status(0, 0, true, read().find_text()), "No matches");
}

TEST(FindStatus, ReadsTheCurrentMatchOrWhyThereIsNone)
{
    // The third and fourth rows show the two main outcomes: a search without matches says so, and
    // index 2 of 12 reads "3 of 12" because people count from one. Empty search text gives an
    // empty status even when `searched` is true.
    struct Case {
        std::size_t matches, current;
        bool searched;
        char const* text;
        char const* shown;
    } const cases[] = {
        {0, 0, false, "", ""}, {0, 0, true, "", ""}, {0, 0, true, "x", "No matches"}, {12, 2, true, "x", "3 of 12"}, {1, 0, true, "x", "1 of 1"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(find_bar::status(c.matches, c.current, c.searched, c.text), c.shown);
    }
}

}  // namespace
}  // namespace workspace::writing_view
