// Which previews the workspace reads for the pinned projects' cards, and what a card shows while a
// newer read is on its way.

#include <gtest/gtest.h>

#include <functional>

#include "document/document.h"
#include "testing/service/projects_area.h"
#include "util/utf8.h"
#include "workspace/previews/kept.h"
#include "workspace/previews/previews.h"
#include "workspace/previews/read_preview.h"
#include "workspace/tests/workspace_fixture.h"

namespace workspace::previews {
namespace {

api::projects::Project pinned(std::string id, std::optional<std::string> page, std::int64_t updated)
{
    api::projects::Project project;
    project.id = std::move(id);
    project.is_pinned = true;
    project.last_opened_page_id = std::move(page);
    project.updated_at = util::DateTime{std::chrono::sys_seconds(std::chrono::seconds(updated)), 0, {}};
    return project;
}

TEST(Previews, AReadStartsOnlyForANewPageOrTokenAndTheTextOfTheSamePageStays)
{
    auto const a = pinned("a", "a-1", 100);
    auto const never_opened = pinned("b", std::nullopt, 100);
    auto const wanted_now = wanted({&a, &never_opened});
    // 100 seconds become 100 * 1'000'000'000 nanoseconds, hence the token "100000000000".
    ASSERT_EQ(wanted_now, (std::vector<Wanted>{{"a", "a-1", "100000000000"}})) << "a project never opened gets no read";

    Previews previews;
    EXPECT_TRUE(previews.needs_read(wanted_now[0]));
    // An empty task is enough: `start` records the page and token, and that record is what
    // `needs_read` answers from, even before any text has arrived.
    previews.start(wanted_now[0], vorn::Task<void>());
    EXPECT_FALSE(previews.needs_read(wanted_now[0])) << "the same page and token: the read is running or done";
    EXPECT_TRUE(previews.show("a", util::SharedString("Chapter one")));
    EXPECT_FALSE(previews.show("z", util::SharedString("x"))) << "no card, no text";

    struct Case {
        char const* what;
        Wanted next;
        std::optional<std::string> text_meanwhile;
    };
    // An edit changes the token from 100 to 200 seconds and keeps the page, so the old text may
    // stay up. Another page with the same token must drop it, since the text belongs to the former
    // page.
    for (auto const& c : {Case{"edited", {"a", "a-1", "200000000000"}, "Chapter one"}, Case{"another page", {"a", "a-2", "100000000000"}, std::nullopt}}) {
        // A new holder for each case, so that the first case's start cannot influence the second.
        Previews held;
        held.start(wanted_now[0], vorn::Task<void>());
        held.show("a", util::SharedString("Chapter one"));
        EXPECT_TRUE(held.needs_read(c.next)) << c.what;
        held.start(c.next, vorn::Task<void>());
        auto const text = held.find("a")->text;
        EXPECT_EQ(text ? std::optional<std::string>(std::string(text->view())) : std::nullopt, c.text_meanwhile) << c.what;
    }
}

TEST(Previews, AllReadWhileEveryPinnedProjectHasThePreviewItWants)
{
    std::vector<api::projects::Project> projects{pinned("a", "a-1", 100), pinned("b", std::nullopt, 100), pinned("c", "c-1", 100)};
    projects[2].is_pinned = false;
    Previews previews;
    EXPECT_FALSE(previews.all_read(projects)) << "nothing read yet";
    // Project "a" is the one entry with both a pin and an opened page, so starting its read
    // satisfies the whole list.
    previews.start(wanted({&projects[0]})[0], vorn::Task<void>());
    EXPECT_TRUE(previews.all_read(projects)) << "an unpinned project and one never opened want nothing";
    // Each change touches one half of what identifies a read: one nanosecond more gives the token
    // 100000000001, and the other swaps the page id.
    for (auto const& [what, change] : std::vector<std::pair<char const*, std::function<void(api::projects::Project&)>>>{
             {"edited", [](api::projects::Project& p) { p.updated_at.nanosecond = 1; }},
             {"another page opened", [](api::projects::Project& p) { p.last_opened_page_id = "a-2"; }},
         }) {
        auto changed = projects;
        change(changed[0]);
        EXPECT_FALSE(previews.all_read(changed)) << what;
    }
    auto pinned_too = projects;
    pinned_too[2].is_pinned = true;
    EXPECT_FALSE(previews.all_read(pinned_too)) << "a project just pinned";
}

using testing::WorkspaceTest;

TEST_F(WorkspaceTest, ThePinnedProjectsPreviewIsReadOnceAndShownOnItsCard)
{
    open();
    auto const reads = [&] { return service->requests_to("GET", "/api/v1/pages/page-salt-road-2/content").size(); };
    ASSERT_TRUE(run_until([&] {
        return read([](Workspace const& w, vorn::App&) {
            auto const* preview = w.previews().find("project-salt-road");
            return preview && preview->text.has_value();
        });
    }));
    EXPECT_EQ(reads(), 1u);
    // Arriving at the library again and the library changing ask nothing more.
    update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
        w.load_previews(c);
        w.load_previews(c);
    });
    // Gives a request that should not have been made time to reach the service before the count is
    // compared.
    run_for(std::chrono::milliseconds(50));
    EXPECT_EQ(reads(), 1u);
    auto const preview = read([](Workspace const& w, vorn::App&) { return std::string(w.previews().find("project-salt-road")->text->view()); });
    EXPECT_FALSE(preview.empty());
}

TEST(Previews, ACardsPreviewIsTheStartOfThePageCutAtACharacter)
{
    EXPECT_EQ(card_preview("Short."), "Short.");
    // A text of exactly the limit must come back whole; cutting starts at one byte more.
    std::string const exact(card_preview_bytes, 'a');
    EXPECT_EQ(card_preview(exact), exact);
    // "é" is two bytes: one that would end past the bound is left out whole.
    std::string const accents = std::string(card_preview_bytes - 1, 'a') + "\u00e9" + "tail";
    EXPECT_EQ(card_preview(accents), std::string(card_preview_bytes - 1, 'a'));
    EXPECT_TRUE(util::utf8::is_valid(card_preview(std::string(5000, 'x') + std::string(3000, 'y'))));
}

TEST_F(WorkspaceTest, ALongPagesCardHoldsAndKeepsOnlyWhatACardShows)
{
    std::string whole;
    {
        // The lock covers the changes to the served library and ends with this block, before
        // `open` starts the workspace that will request the same data.
        auto lock = service->lock();
        auto& served = service->area<standin::ProjectsArea>().library();
        auto& project = *served.project("project-long-winter");
        project["is_pinned"] = true;
        project["pinned_at"] = "2025-03-14T08:30:00Z";
        whole = document::Document::from_page_content(served.content("page-long-winter-draft")->text)->preview_text();
    }
    // Guards the test's premise: with a short page the checks below would hold even if nothing
    // were cut.
    ASSERT_GT(whole.size(), 500'000u) << "the seeded draft holds 100,000 words";
    open();
    auto const shown = [&] {
        return read([](Workspace const& w, vorn::App&) -> std::optional<std::string> {
            auto const* preview = w.previews().find("project-long-winter");
            if (!preview || !preview->text) {
                return std::nullopt;
            }
            return std::string(preview->text->view());
        });
    };
    auto const key = preview_key("project-long-winter", "page-long-winter-draft");
    // Waits for both, because a read shows its text before it keeps it; waiting for the card alone
    // could look for the key too early.
    ASSERT_TRUE(run_until([&] { return shown() && store->settings()->contains(key); }));
    // The expected text is cut from the served page itself, so this also fixes that the preview
    // begins where the page begins.
    EXPECT_EQ(*shown(), card_preview(whole));
    EXPECT_LE(shown()->size(), card_preview_bytes);
    auto const kept = read_kept(store->settings()->at(key));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->text, *shown());
}

}  // namespace
}  // namespace workspace::previews
