// Search in the workspace.

#include <gtest/gtest.h>

#include "workspace/tests/workspace_fixture.h"

namespace workspace {
namespace {

using navigation::Place;

// Drives search through the workspace's own command and the palette's events, and reads back the
// palette and the focus that result.
class WorkspaceSearch : public testing::WorkspaceTest {
protected:
    std::optional<vorn::Entity<search::palette::SearchPalette>> palette()
    {
        return read([](Workspace const& w, vorn::App&) { return w.search_palette(); });
    }
    void search_writing()
    {
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.search_writing(window, c); });
    }
    std::optional<vorn::FocusId> focused()
    {
        return in_window([](vorn::Window& window, vorn::App&) { return window.focused(); });
    }
    // Emits the event from the palette entity as if a hit had been picked, so the query field and
    // its results play no part. The palette must be open, since the optional is dereferenced
    // unchecked.
    void choose(api::search::SearchHit hit)
    {
        cx->update_entity(*palette(), [&](search::palette::SearchPalette&, vorn::Context<search::palette::SearchPalette>& c) {
            c.emit(search::palette::PaletteEvent{search::palette::Open{std::move(hit)}});
        });
    }
};

TEST_F(WorkspaceSearch, TheCommandTogglesThePaletteOnlyWhenSearchIsOffered)
{
    open();
    // The prompt is recorded in asked_prompts only for this first part; the flag is cleared again
    // below, once the refusal has been seen.
    platform->answers_prompts = true;
    search_writing();
    EXPECT_FALSE(palette()) << "without search offered the command opens no palette";
    ASSERT_EQ(platform->asked_prompts.size(), 1u) << "but says why, and keeps what is typed next out of the page";
    EXPECT_EQ(platform->asked_prompts[0].message, util::SharedString("Search is turned off for this deployment"));
    platform->answers_prompts = false;

    // Set after the workspace is open, which shows that the command looks up the setting when it
    // runs and not when the workspace is built.
    cx->update([](vorn::App& app) { app.set_global(search::ShowSearch{}); });
    // Remembered so that closing can be checked to restore this very focus, not just to move it
    // away from the query field.
    auto const before = focused();
    search_writing();
    ASSERT_TRUE(palette());
    EXPECT_NE(focused(), before) << "the query field takes the focus";
    search_writing();
    EXPECT_FALSE(palette());
    EXPECT_EQ(focused(), before) << "closing gives the focus back";

    // Never over a dialog.
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.open_feedback(window, c); });
    search_writing();
    EXPECT_FALSE(palette());
}

// The project comes from the hit itself, as a Found::Project carries no id. A chat hit therefore
// arrives at the same place as a project hit, and differs only in leaving a reveal behind for the
// chat to be shown.
TEST_F(WorkspaceSearch, AChosenHitClosesThePaletteAndGoesWhereItPoints)
{
    cx->update([](vorn::App& app) { app.set_global(search::ShowSearch{}); });
    open();
    struct Case {
        char const* name;
        api::search::Found found;
        Place arrives;
        bool reveal;
    };
    for (auto const& c : std::vector<Case>{
             {"project", {api::search::Found::Project{}}, Place::Project{"project-salt-road"}, false},
             {"page with an anchor",
              {api::search::Found::Page{"page-salt-road-1", 1, api::search::PageAnchor{"tide", "the ", " came"}}},
              Place::Page{"project-salt-road", "page-salt-road-1"},
              true},
             {"chat", {api::search::Found::Chat{"chat-1", "message-1"}}, Place::Project{"project-salt-road"}, true},
         }) {
        SCOPED_TRACE(c.name);
        // Starts each case from the library, so the arrival is a real move and a reveal left by
        // the case before is dropped on the way.
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) { w.navigate(Place::Library{}, window, cx); });
        search_writing();
        ASSERT_TRUE(palette());
        choose(api::search::SearchHit{"Title", {}, "project-salt-road", "The Salt Road", c.found});
        EXPECT_FALSE(palette());
        EXPECT_EQ(current(), c.arrives);
        // Read straight after choosing, before the page has had time to load and use up its
        // reveal.
        EXPECT_EQ(read([](Workspace const& w, vorn::App&) { return w.reveal().has_value(); }), c.reveal);
    }
}

TEST_F(WorkspaceSearch, APageHitSelectsItsPassageOnceThePageIsLoaded)
{
    cx->update([](vorn::App& app) { app.set_global(search::ShowSearch{}); });
    open();
    // An anchor is the passage, then the text before it and the text after it. In the second case
    // both neighbours still match but the passage between them does not, and that must not select
    // whatever stands there now.
    struct Case {
        char const* name;
        api::search::PageAnchor anchor;
        std::optional<std::string> selected;
    };
    for (auto const& c : std::vector<Case>{
             {"found between its neighbours", {"salt memory", "a smell her master called ", ". He said it"}, "salt memory"},
             {"edited away since", {"sea memory", "a smell her master called ", ". He said it"}, std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) { w.navigate(Place::Library{}, window, cx); });
        search_writing();
        choose(api::search::SearchHit{"Chapter One", {}, "project-salt-road", "The Salt Road",
                                      {api::search::Found::Page{"page-salt-road-1", 1, c.anchor}}});
        // The reveal is cleared once it has been dealt with, whether or not the passage was found,
        // so this wait ends in both cases.
        ASSERT_TRUE(run_until([&] { return !read([](Workspace const& w, vorn::App&) { return w.reveal().has_value(); }); }));
        auto view = *read([](Workspace const& w, vorn::App&) { return w.open_view(); });
        auto const [moved, selected] = cx->read_entity(view, [](writing_view::WritingView const& v, vorn::App& app) {
            auto const& editor = app.read_entity(v.draft()->editor);
            // A selection's head may lie before its anchor; ordering the two gives input_text() a
            // forward range. A collapsed selection gives the empty string that the second case
            // expects.
            auto const from = std::min(editor.selection().anchor, editor.selection().head);
            auto const to = std::max(editor.selection().anchor, editor.selection().head);
            return std::pair(v.passage_moved(), editor.document().input_text(from, to).value_or(""));
        });
        EXPECT_EQ(moved, !c.selected.has_value());
        if (c.selected) {
            EXPECT_EQ(selected, *c.selected);
        } else {
            EXPECT_EQ(selected, "") << "nothing is selected for a passage that is gone";
        }
    }
}

}  // namespace
}  // namespace workspace
