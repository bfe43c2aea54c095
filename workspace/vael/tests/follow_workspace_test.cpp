// The workspace hooks the page it shows into reading along, and lets it go with the page.

#include <gtest/gtest.h>

#include "workspace/vael/tests/companion_fixture.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael::follow_workspace_tests {

// Opens the workspace on a page, polls the companion until it holds that page as the one it
// follows, then navigates to the library and polls until it holds none. Both changes are waited
// for with run_until, so the test does not depend on them landing in the same turn as their cause.
class FollowWorkspaceTest : public fixture::CompanionTest {
protected:
    std::optional<std::pair<std::string, std::string>> followed()
    {
        return cx->read_entity(*companion, [](Vael const& v, vorn::App&) -> std::optional<std::pair<std::string, std::string>> {
            if (!VaelTestView::of(v).following.page) {
                return std::nullopt;
            }
            // The ids are copied out as strings, so the answer outlives the read and the followed
            // page itself.
            return std::pair{VaelTestView::of(v).following.page->project_id, VaelTestView::of(v).following.page->page_id};
        });
    }
};

TEST_F(FollowWorkspaceTest, TheShownPageIsFollowedUntilTheWriterLeavesIt)
{
    open_on_page();
    ASSERT_TRUE(run_until([&] { return followed().has_value(); }));
    EXPECT_EQ(followed(), (std::pair<std::string, std::string>{"project-salt-road", "page-salt-road-1"}));
    EXPECT_TRUE(cx->read_entity(*companion, [](Vael const& v, vorn::App&) {
        return VaelTestView::of(v).following.page->seen.has_value() && !VaelTestView::of(v).following.page->blocks.empty();
    })) << "the first look takes the page's blocks";

    // Navigation goes through the workspace, not the companion: letting go has to follow from the
    // page leaving the screen.
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(navigation::Place::Library{}, window, c); });
    ASSERT_TRUE(run_until([&] { return !followed().has_value(); }));
}

}  // namespace workspace::vael::follow_workspace_tests
