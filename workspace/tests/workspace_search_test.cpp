#include <gtest/gtest.h>

#include "workspace/tests/workspace_fixture.h"

namespace workspace {
namespace {

using navigation::Place;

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
    search_writing();
    EXPECT_FALSE(palette()) << "without search offered the command does nothing";

    cx->update([](vorn::App& app) { app.set_global(search::ShowSearch{}); });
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
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& cx) { w.navigate(Place::Library{}, window, cx); });
        search_writing();
        ASSERT_TRUE(palette());
        choose(api::search::SearchHit{"Title", {}, "project-salt-road", "The Salt Road", c.found});
        EXPECT_FALSE(palette());
        EXPECT_EQ(current(), c.arrives);
        EXPECT_EQ(read([](Workspace const& w, vorn::App&) { return w.reveal().has_value(); }), c.reveal);
    }
}

}  // namespace
}  // namespace workspace
