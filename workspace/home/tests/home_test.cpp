// The library home as a pointer and assistive technology meet it: which blocks show for each state
// of the library, what the cards' and rows' controls ask of the workspace, and that a long library
// builds only the rows in view.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/init.h"
#include "ui/tests/kit_fixture.h"
#include "ui/vael_target.h"
#include "workspace/home/home.h"

namespace workspace::home {
namespace {

using vorn::px;

// Renders the home with hand-filled facts in a test window and checks it through the accessibility
// tree and the companion targets. HomeFixture's root closure shares `facts` and `asked` with the
// test by pointer, so a test changes the facts, draws a frame, finds a node by its label and
// clicks its centre. The handlers passed to render_home do no work of their own: they append a
// short text to `asked`, and the tests compare that list exactly. Queries such as nodes(), node()
// and shows() draw a frame on each call, so they see facts changed just before.
api::projects::Project project(std::string id, std::string title, bool is_pinned = false)
{
    api::projects::Project p;
    p.id = std::move(id);
    p.title = std::move(title);
    p.is_pinned = is_pinned;
    // Two hours before the `now` that the fixture sets, so ages come out the same whatever the
    // machine's clock says.
    p.updated_at = util::DateTime{std::chrono::sys_seconds(std::chrono::seconds(1'800'000'000)), 0, {}};
    return p;
}

struct HomeFixture {
    // Declared before `f`, whose closure copies both pointers: members are initialised in
    // declaration order. Sharing by pointer lets a later change to the facts reach the next frame.
    std::shared_ptr<HomeFacts> facts = std::make_shared<HomeFacts>();
    std::shared_ptr<std::vector<std::string>> asked = std::make_shared<std::vector<std::string>>();
    // Owns the records that the facts point into. Growing or replacing this list without refilling
    // `facts` would leave dangling pointers, so tests go through show().
    std::vector<api::projects::Project> projects;
    ui::testing::KitFixture f{[facts = facts, asked = asked](vorn::Window& window, vorn::App& app) {
        auto note = [asked](std::string what) { return [asked, what](vorn::Window&, vorn::App&) { asked->push_back(what); }; };
        auto note_project = [asked](std::string what) {
            return [asked, what](ProjectId const& id, vorn::Window&, vorn::App&) { asked->push_back(what + " " + id); };
        };
        // Filled by position, so the order has to match the fields of HomeHandlers. Swapping two
        // entries of the same signature, such as "open" and "ahead", would still compile and
        // record the wrong text.
        HomeHandlers handlers{note("dismiss"),           note("retry"),        note("new project"),         note("import"),
                              note_project("open"),      note_project("ahead"), note_project("toggle pin"), note_project("menu button"),
                              [asked](ProjectId const& id, vorn::Point<vorn::Pixels>, vorn::Window&, vorn::App&) { asked->push_back("menu at " + id); }};
        return vorn::into_any_element(ui::testing::page().flex().flex_col().child(render_home(*facts, handlers, window, app)));
    }};

    HomeFixture()
    {
        f.cx.update([](vorn::App& app) { ui::init(app); });
        // At a scale of 1 centre() can use node bounds as pixels unconverted. The height of 800 is
        // what the limits in the thousand-row test rest on.
        f.platform->simulate_resize({px(1200.0f), px(800.0f)}, 1.0f);
        // nodes() takes the last accessibility update with back(), which needs one to exist, so
        // accessibility is switched on before any test draws.
        f.platform->simulate_a11y_activation();
        f.cx.run_until_parked();
        facts->greeting = "Good morning, Ada";
        facts->now = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000 + 7'200));
    }

    // The library's projects, the pinned ones as cards with their previews.
    void show(std::vector<api::projects::Project> list)
    {
        // The list is moved into place before any address is taken; the pointers pushed below
        // refer to elements of the member, not of the argument.
        projects = std::move(list);
        // Set for an empty list too: this is what tells an empty library from one not read yet.
        facts->projects_known = true;
        facts->recent.clear();
        facts->pinned.clear();
        for (auto const& p : projects) {
            // A pinned project goes into both lists, so it appears as a card and again as a row.
            facts->recent.push_back(&p);
            if (p.is_pinned) {
                facts->pinned.push_back({&p, nullptr, util::SharedString("No pages yet.")});
            }
        }
    }

    std::vector<vorn::A11yNode> nodes()
    {
        f.draw();
        std::vector<vorn::A11yNode> out;
        for (auto const& [id, node] : f.platform->a11y_updates.back().nodes) {
            out.push_back(node);
        }
        return out;
    }
    std::optional<vorn::A11yNode> node(std::string_view label)
    {
        // The first match wins and duplicates go unnoticed, so a label passed to click() should
        // belong to one control.
        for (auto const& n : nodes()) {
            if (n.label == label) {
                return n;
            }
        }
        return std::nullopt;
    }
    // A control or block by its accessibility label, or a companion target by its id.
    bool shows(std::string_view label)
    {
        // The prefix picks the lookup: "library.projects" is sought among the targets on screen,
        // anything else among the accessibility labels by exact match.
        if (label.starts_with("library.")) {
            f.draw();
            return !f.with_window([&](vorn::Window& w, vorn::App& app) { return ui::vael_target::VaelTargets::all_on_screen(label, w, app); }).empty();
        }
        return node(label).has_value();
    }
    std::size_t count_starting(std::string_view prefix)
    {
        std::size_t count = 0;
        for (auto const& n : nodes()) {
            count += n.label.view().starts_with(prefix) ? 1 : 0;
        }
        return count;
    }
    static vorn::Point<vorn::Pixels> centre(vorn::A11yNode const& n)
    {
        return {px(static_cast<float>((n.bounds.x0 + n.bounds.x1) / 2)), px(static_cast<float>((n.bounds.y0 + n.bounds.y1) / 2))};
    }
    void click(std::string_view label)
    {
        auto const found = node(label);
        // A failed ASSERT returns from click() alone. The calling test records the failure and
        // carries on with its next step.
        ASSERT_TRUE(found) << label;
        f.click(centre(*found));
    }
};

TEST(Home, WhatShowsForEachStateOfTheLibrary)
{
    struct Case {
        char const* what;
        bool known;
        bool with_projects;
        bool problem;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    std::string const refused = "The library could not be read.";
    // Ends with the same words as `refused`, yet labels are compared whole, so the table can
    // expect one text and rule out the other.
    std::string const kept = "Showing your library as this computer last kept it. " + refused;
    std::string const import = "Import manuscript \u2014 Document transfers temporarily unavailable";
    std::vector<Case> const cases{
        {"not read yet", false, false, false, {}, {"Retry", "New project", "library.projects"}},
        {"not read and refused", false, false, true, {"Retry", refused}, {kept, "New project"}},
        {"empty", true, false, false, {"New project", import, "library.create_project_card"}, {"library.projects", "Retry"}},
        {"kept and refused", true, true, true, {kept, "Retry", "library.projects", "Open Draft"}, {"New project", refused}},
        {"none pinned", true, true, false, {"library.projects", "Open Draft"}, {"Unpin Draft", "Retry"}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, since a problem or a list left in the facts would leak into
        // the next row.
        HomeFixture h;
        if (c.known) {
            // When the list is not known show() is skipped altogether, because even an empty list
            // passed to it would count as read.
            h.show(c.with_projects ? std::vector{project("p1", "Draft")} : std::vector<api::projects::Project>{});
        }
        if (c.problem) {
            h.facts->problem = refused;
        }
        for (auto const& label : c.shown) {
            EXPECT_TRUE(h.shows(label)) << label;
        }
        for (auto const& label : c.hidden) {
            EXPECT_FALSE(h.shows(label)) << label;
        }
    }
}

TEST(Home, TheControlsAskTheWorkspace)
{
    HomeFixture h;
    h.facts->notice = util::SharedString("The pin change could not be confirmed. Reload the Library and try again.");
    h.facts->problem = "The library could not be read.";
    // The first title is two spaces, to reach the Untitled fallback. The second project is
    // unpinned, so "Open Second" can match its row alone and not a card as well.
    h.show({project("p1", "  ", true), project("p2", "Second")});
    ASSERT_TRUE(h.shows("Open Untitled"));
    ASSERT_TRUE(h.shows("Unpin Untitled")) << "a blank title reads Untitled in the labels too";

    // The handlers only record, so the notice and the problem block stay up and the next control
    // is still there to click.
    h.click("Dismiss");
    h.click("Retry");
    h.click("Unpin Untitled");
    std::erase(*h.asked, "ahead p1");  // the pointer passed over the card on its way
    EXPECT_EQ(*h.asked, (std::vector<std::string>{"dismiss", "retry", "toggle pin p1"})) << "unpinning opens nothing";

    h.asked->clear();
    // The bounds are taken once and reused for the moves and presses below, which works because no
    // fact changes in between.
    auto const row = *h.node("Open Second");
    h.f.move_to(HomeFixture::centre(row));
    h.f.move_to(HomeFixture::centre(row) + vorn::point(px(4.0f), px(0.0f)));
    EXPECT_EQ(*h.asked, (std::vector<std::string>{"ahead p2"})) << "one read-ahead per entering, none for moving inside";
    h.asked->clear();
    h.f.click(HomeFixture::centre(row));
    // The exact list below also shows that a right press asks for the menu without opening the
    // project a second time.
    h.f.press(HomeFixture::centre(row), vorn::MouseButton::right());
    std::erase(*h.asked, "ahead p2");
    EXPECT_EQ(*h.asked, (std::vector<std::string>{"open p2", "menu at p2"}));
}

TEST(Home, StartCardsNameTheLockOnlyWhileTransfersAreNotKnownAvailable)
{
    HomeFixture h;
    // An empty list that is known brings up the start cards; without this call neither card would
    // be there to click.
    h.show({});
    h.click("New project");
    h.click("Import manuscript \u2014 Document transfers temporarily unavailable");
    h.facts->transfers_available = true;
    EXPECT_TRUE(h.shows("Import manuscript"));
    // The import click was made under the locked label and is still passed on: the lock changes
    // what the card says, not whether it asks.
    EXPECT_EQ(*h.asked, (std::vector<std::string>{"new project", "import"}));
}

TEST(Home, AThousandRowsBuildOnlyThoseInView)
{
    HomeFixture h;
    std::vector<api::projects::Project> many;
    for (int i = 0; i < 1000; ++i) {
        // The first 100 are pinned, which makes 100 cards on top of 1,000 rows.
        many.push_back(project("p" + std::to_string(i), "Project " + std::to_string(i), i < 100));
    }
    h.show(std::move(many));
    // The first frame, before the grids are placed, builds no more than the window could show,
    // and nothing a placed frame shows is missing from it.
    auto const built = [](std::vector<vorn::A11yNode> const& nodes) {
        std::vector<std::string> labels;
        for (auto const& n : nodes) {
            if (n.label.view().starts_with("Open ") || n.label.view().starts_with("Unpin ")) {
                labels.emplace_back(n.label.view());
            }
        }
        // std::ranges::includes needs both ranges sorted, and the nodes come in the order of the
        // update.
        std::ranges::sort(labels);
        return labels;
    };
    // These two calls must stay in this order with no draw before them: the first result has to
    // come from the first frame after show(), the second from a frame that knows where the grids
    // are.
    auto const first = built(h.nodes());
    auto const placed = built(h.nodes());
    EXPECT_LT(first.size(), 60u) << "the first frame builds only what an 800-pixel view could show";
    EXPECT_FALSE(placed.empty());
    EXPECT_TRUE(std::ranges::includes(first, placed));
    auto const cards = h.count_starting("Unpin ");
    auto const rows = h.count_starting("Open ");
    EXPECT_GT(cards, 0u);
    EXPECT_LT(rows, 60u) << "only the rows in the 800-pixel view, not all 1,100";
    // Scrolled to the far end, the last rows are built and the first are not.
    h.facts->scroll.set_offset({px(0.0f), -h.facts->scroll.max_offset().height});
    // shows() draws again below, so these checks look at a settled frame; the case of a single
    // frame comes last.
    h.f.draw();
    EXPECT_TRUE(h.shows("Open Project 999"));
    EXPECT_FALSE(h.shows("Open Project 0"));
    EXPECT_GT(h.facts->scroll.max_offset().height.value, 30'000.0f) << "the rows not built keep their height";
    // A wheel leaves the offset past the end until the frame clamps it; the rows that frame shows
    // at the end are built in it, not in a later one.
    h.facts->scroll.set_offset({px(0.0f), -h.facts->scroll.max_offset().height - px(5'000.0f)});
    // One call is one draw, and both labels are looked up in its result. Using shows() here would
    // draw again for each label and hide rows built a frame late.
    auto const one_frame = h.nodes();
    for (std::string const label : {"Open Project 999", "Open Project 990"}) {
        EXPECT_TRUE(std::ranges::any_of(one_frame, [&](vorn::A11yNode const& n) { return n.label == label; })) << label;
    }
}

}  // namespace
}  // namespace workspace::home
