// A run's page text typed as the live draft of the page the companion follows, on a real editor:
// only the texts meant for that page, into the editor the workspace hooked in, and cleared from it.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/agent/draft.h"
#include "workspace/vael/tests/follow_fixture.h"

namespace workspace::vael {
namespace {

using namespace document::testing;
using fixture::FollowTest;

turn::PageText text_for(std::string page_id, std::string text, std::uint32_t part = 0)
{
    api::vael::run::DariVuzar page;
    page.page_id = api::pages::PageId{std::move(page_id)};
    page.part = part;
    page.placement = api::vael::command::Placement::end;
    return turn::PageText{std::move(text), std::move(page)};
}

class VaelDraftsTest : public FollowTest {
protected:
    void show(std::vector<turn::PageText> texts)
    {
        update([&](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.show_drafts(std::move(texts), "t1", c); });
    }
    // The live draft's id and its typed parts, as the editor holds it.
    std::optional<std::pair<std::string, std::vector<std::string>>> drafted()
    {
        return cx->read_entity(*editor, [](editor::Editor const& e, vorn::App&) -> std::optional<std::pair<std::string, std::vector<std::string>>> {
            auto const& live = e.draft();
            if (!live) {
                return std::nullopt;
            }
            std::vector<std::string> parts;
            for (auto const& part : live->parts) {
                parts.push_back(part.arrivals.text);
            }
            return std::pair{live->id, parts};
        });
    }
};

TEST_F(VaelDraftsTest, ThePageTextOfTheFollowedPageIsTypedThereAndClearedFromIt)
{
    follow(doc(p("The harbour was quiet.")));
    show({text_for("p1", "The boats came in."), text_for("p2", "Meant for another page.")});
    auto const shown = drafted();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->first, "t1:0");
    ASSERT_EQ(shown->second.size(), 1u);
    EXPECT_TRUE(shown->second[0].ends_with("The boats came in.")) << shown->second[0];

    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.clear_drafts(c); });
    EXPECT_FALSE(drafted());
}

TEST_F(VaelDraftsTest, TextForAPageNoLongerFollowedIsDropped)
{
    follow(doc(p("The harbour was quiet.")));
    // The workspace now shows p2 in the same editor: p1's text has no place there.
    open("p2");
    show({text_for("p1", "The boats came in.")});
    EXPECT_FALSE(drafted());

    // With no page shown at all nothing is typed, and clearing is harmless.
    update([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.follow_page(std::nullopt, w, c); });
    show({text_for("p2", "The boats came in.")});
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.clear_drafts(c); });
    EXPECT_FALSE(drafted());
}

}  // namespace
}  // namespace workspace::vael
