// The shell's pieces: where the title bar's group goes, which content takes the window, the rows'
// colours, the account control's names and menu, and the controls as a pointer and the companion
// meet them on screen.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/init.h"
#include "ui/popup_opening.h"
#include "ui/tests/kit_fixture.h"
#include "ui/vael_target.h"
#include "workspace/commands/actions.h"
#include "workspace/menus/actions.h"
#include "workspace/settings/nav/actions.h"
#include "workspace/shell/account_control.h"
#include "workspace/shell/content.h"
#include "workspace/shell/frame.h"
#include "workspace/shell/minimal_exit.h"
#include "workspace/shell/modes.h"
#include "workspace/shell/nav_row.h"
#include "workspace/shell/root.h"
#include "workspace/shell/title_bar.h"
#include "workspace/writing_view/header.h"

namespace workspace::shell {
namespace {

using ui::testing::KitFixture;
using vorn::point;
using vorn::px;

// Expected values are written as rems times the rem size, so a case shows the layout sum behind
// it. With the toggle the group is three 1.75 rem buttons and two 0.375 rem gaps, 6 rem in all;
// without it, two buttons and one gap make 3.875 rem.
TEST(TitleBar, GeometryFollowsTheButtonsAndTheSidebar)
{
    struct Case {
        bool toggle;
        float progress;
        float rem;
        float left;
        float width;
    };
    // The first four cases cross toggle and no toggle with a fully open and a fully closed
    // sidebar. Half way, the left edge is the mean of 5.5 and 11.375 rem, 135 px at a rem of 16.
    // The last case repeats an open one at a rem of 20, to show that left and width scale.
    Case const cases[] = {
        {false, 1.0f, 16.0f, 13.5f * 16, 3.875f * 16},
        {true, 1.0f, 16.0f, 11.375f * 16, 6.0f * 16},
        {true, 0.0f, 16.0f, 5.5f * 16, 6.0f * 16},
        {false, 0.0f, 16.0f, 5.5f * 16, 3.875f * 16},
        {true, 0.5f, 16.0f, (5.5f + 11.375f) / 2 * 16, 6.0f * 16},
        {true, 1.0f, 20.0f, 11.375f * 20, 6.0f * 20},
    };
    for (auto const& c : cases) {
        auto const g = title_bar::geometry(c.toggle, c.progress, c.rem);
        EXPECT_FLOAT_EQ(g.left, c.left) << c.toggle << " " << c.progress << " " << c.rem;
        EXPECT_FLOAT_EQ(g.width, c.width);
        // The top needs no column in the table because neither the toggle nor the progress moves
        // it. Only its first part scales: 6 + 4 = 10 px at a rem of 16, and 7.5 + 4 = 11.5 px at
        // 20.
        EXPECT_FLOAT_EQ(g.top, (2.5f - 1.75f) / 2 * c.rem + 4.0f);
    }
}

TEST(Frame, TheSearchStandsInTheBandBetweenTheWindowsControlsAndItsNavigation)
{
    using writing_view::header::WindowButtonsReach;
    float const rem = 16.0f;
    struct Case {
        char const* what;
        std::optional<WindowButtonsReach> reach;
        float left;
    };
    // Without a reach the search starts 0.75 rem in. With one it starts 0.375 rem after the
    // reach's second number, and the first number does not enter the expected value. The widest
    // case is 0.75 + 7 + 1.5 = 9.25 rem, or 148 px.
    Case const cases[] = {
        {"no controls of the window's own", std::nullopt, 0.75f * rem},
        {"the menu button alone at the left", WindowButtonsReach{5.5f, 2.5f}, (2.5f + 0.375f) * rem},
        {"the menu and three buttons at the left", WindowButtonsReach{0.0f, 0.75f + 4 * 1.75f + 3 * 0.375f},
         (0.75f + 4 * 1.75f + 4 * 0.375f) * rem},
    };
    // The group with the toggle is the stricter one to clear: beside an open sidebar it starts at
    // 11.375 rem, 182 px, where the narrower group would start at 13.5 rem.
    float const navigation = title_bar::geometry(true, 1.0f, rem).left;
    for (auto const& c : cases) {
        float const left = search_left(rem, c.reach ? &*c.reach : nullptr);
        EXPECT_FLOAT_EQ(left, c.left) << c.what;
        // The search's own 1.75 rem is added to compare its right edge. The widest case ends at
        // 148 + 28 = 176 px, 6 px before the navigation, so a small change to either side's sizes
        // can make them meet.
        EXPECT_LE(left + 1.75f * rem, navigation) << c.what << ": clear of the open sidebar's navigation";
    }
}

TEST(Content, TheFirstThatHoldsWins)
{
    using unopened::Opening;
    using unopened::Unopened;
    // The facts point at these two values, so they are declared before the table and outlive the
    // loop that reads it.
    Unopened const project{Unopened::Project{"p1"}};
    Unopened const page{Unopened::Page{"p1", "g1"}};
    struct Case {
        char const* what;
        ContentFacts facts;
        Content expected;
    };
    // The order is the record, a recovering page, the unopened project or page, then the plain
    // frame; the second and third cases make several facts hold at once to fix it. A missing
    // project covers its bare opening and page g7 alike, while a missing page needs both ids to
    // match: p1 with g1 matches, p1 with g2 or with no page falls back to the frame.
    Case const cases[] = {
        {"nothing special", {}, Content::Frame},
        {"the record alone", {true, true, Opening{"p1", std::nullopt}, &project}, Content::WritingRecord},
        {"a recovering page before its unopened project", {false, true, Opening{"p1", "g1"}, &project}, Content::RecoveringPage},
        {"the project's screen at the project", {false, false, Opening{"p1", std::nullopt}, &project}, Content::ProjectUnopened},
        {"the project's screen at any page of it", {false, false, Opening{"p1", "g7"}, &project}, Content::ProjectUnopened},
        {"another project", {false, false, Opening{"p2", std::nullopt}, &project}, Content::Frame},
        {"ids are exact text", {false, false, Opening{"P1", std::nullopt}, &project}, Content::Frame},
        {"a place that opens nothing", {false, false, std::nullopt, &project}, Content::Frame},
        {"the missing page itself", {false, false, Opening{"p1", "g1"}, &page}, Content::PageUnopened},
        {"another page of its project", {false, false, Opening{"p1", "g2"}, &page}, Content::Frame},
        {"its project", {false, false, Opening{"p1", std::nullopt}, &page}, Content::Frame},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(choose_content(c.facts), c.expected) << c.what;
    }
}

TEST(Frame, SidebarKeysAndMinimalMode)
{
    struct Case {
        char const* what;
        FrameState state;
        std::optional<std::pair<std::string_view, bool>> target;
    };
    // The arguments run in the order place, ordinary sidebar flag, canvas sidebar flag, minimal
    // mode, writing view. Four of them are bools, so a swapped pair in the table would still
    // compile.
    auto state = [](Where where, bool open, bool canvas_open, bool minimal_mode, bool view) {
        FrameState s;
        s.where = where, s.sidebar_open = open, s.canvas_sidebar_open = canvas_open, s.minimal_mode = minimal_mode, s.writing_view = view;
        return s;
    };
    // Having no target takes a page, minimal mode and a writing view together; the next two cases
    // each drop one of these and get a sidebar back. The canvas cases set the two open flags to
    // opposite values, so reading the wrong flag fails. The settings case has both flags false and
    // still expects open.
    Case const cases[] = {
        {"a page in minimal mode", state(Where::Page, true, false, true, true), std::nullopt},
        {"minimal mode before the view exists", state(Where::Page, true, false, true, false), std::pair{"sidebar", true}},
        {"minimal mode is only for pages", state(Where::Library, false, false, true, true), std::pair{"sidebar", false}},
        {"the canvas has its own flag", state(Where::Canvas, true, false, false, false), std::pair{"canvas-sidebar", false}},
        {"open on the canvas, closed elsewhere", state(Where::Canvas, false, true, false, false), std::pair{"canvas-sidebar", true}},
        {"the settings sidebar is always open", state(Where::Settings, false, false, false, false), std::pair{"settings-sidebar", true}},
    };
    for (auto const& c : cases) {
        auto const t = sidebar_target(c.state);
        // This has to be an ASSERT: past it, a value in t means the expected target has one too,
        // so the dereferences below are valid.
        ASSERT_EQ(t.has_value(), c.target.has_value()) << c.what;
        if (t) {
            EXPECT_EQ(t->key, c.target->first) << c.what;
            EXPECT_EQ(t->open, c.target->second) << c.what;
        }
    }
    EXPECT_EQ(sidebar_description(Where::Library), "Open the library sidebar");
    // Settings has a sidebar key of its own, yet its description is the library's.
    EXPECT_EQ(sidebar_description(Where::Settings), "Open the library sidebar");
    for (Where w : {Where::Project, Where::Page, Where::Canvas, Where::WritingRecord}) {
        EXPECT_EQ(sidebar_description(w), "Open the project sidebar");
    }
}

TEST(Rows, ColoursFollowThePaletteAndTheTranslucentSidebar)
{
    for (bool dark : {false, true}) {
        theme::Theme theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces{}};
        theme.is_dark = dark;
        // The palette is picked by is_dark, so the flag is set before this line; taken earlier,
        // the dark pass would compare against the light colours.
        theme::Palette const& p = theme.palette();
        // Translucency changes two of the three colours: nav_active stays, while tone_60 and
        // tone_61 give way to tone_63 and tone_64.
        EXPECT_EQ(row_colours(theme), (RowColours{p.nav_active, p.tone_60, p.tone_61})) << dark;
        theme.translucent_sidebar = true;
        RowColours const translucent = row_colours(theme);
        EXPECT_EQ(translucent, (RowColours{p.nav_active, p.tone_63, p.tone_64})) << dark;
        // The material shows through: the translucent fills are see-through.
        EXPECT_LT(translucent.hover.a, 1.0f);
        EXPECT_LT(translucent.selected.a, 1.0f);
    }
}

TEST(AccountControl, NamesAndLabels)
{
    struct Case {
        std::optional<std::string> name;
        char const* shown;
        char const* label;
    };
    // The label is built from the shown text alone, so a person really named "Account" gets the
    // same "Account menu" as someone with no name, and not "Account profile menu". The last case
    // takes a name beyond ASCII through both functions unchanged.
    Case const cases[] = {
        {std::nullopt, "Account", "Account menu"},
        {"Ada", "Ada", "Ada profile menu"},
        {"Account", "Account", "Account menu"},
        {"Zoë", "Zoë", "Zoë profile menu"},
    };
    for (auto const& c : cases) {
        auto const shown = account_control::shown_name(c.name);
        EXPECT_EQ(shown.view(), c.shown);
        EXPECT_EQ(account_control::menu_button_label(shown).view(), c.label);
    }
}

// A host view as the workspace is one: a slot for its one popup, its own focus, and the account
// control drawn at the foot of the window.
struct Host : ui::menu_slot::MenuHost<Host, int> {
    explicit Host(vorn::FocusHandle focus) : focus(std::move(focus)) {}
    // The int is the kind of owner id the slot stores with an open menu; this host uses 1 for its
    // account control.
    ui::menu_slot::MenuSlot<int> slot;
    vorn::FocusHandle focus;
    ui::anchors::Anchors anchors;
    std::optional<util::SharedString> email;
    std::vector<std::string> actions;
    bool drawn = true;

    ui::menu_slot::MenuSlot<int>& menu_slot() { return slot; }
    // This is the same handle the root element tracks in render, so the menu's opener and the
    // element that carries the action handlers share one focus.
    vorn::FocusHandle menu_opener() const { return focus; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Host>& cx)
    {
        ui::vael_target::VaelTargets::next_frame(window, cx);
        // The action handlers below only append a name, and the section number for settings, so a
        // test can compare the whole list, including its order and any repeats.
        auto record = [this](std::string name) { actions.push_back(std::move(name)); };
        vorn::Div root = ui::testing::page()
                             .track_focus(focus)
                             .flex()
                             .flex_col()
                             .on_action<commands::GoToLibrary>([record](auto const&, vorn::Window&, vorn::App&) { record("library"); })
                             .on_action<settings::nav::ShowSettings>(
                                 [record](settings::nav::ShowSettings const& a, vorn::Window&, vorn::App&) {
                                     record("settings " + std::to_string(a.section));
                                 })
                             .on_action<menus::OpenFeedback>([record](auto const&, vorn::Window&, vorn::App&) { record("feedback"); })
                             .on_action<menus::RequestSignOut>([record](auto const&, vorn::Window&, vorn::App&) { record("sign out"); });
        if (drawn) {
            // The click handler reaches the host through a weak handle, so a handler held by an
            // element does not keep the host alive. The result of the update is dropped on
            // purpose, since a click after the host is gone has nothing to do.
            auto self = cx.weak_entity();
            account_control::AccountControl control{account::avatar::ProfileAvatar("A", nullptr), "Ada", slot.open.has_value(), anchors,
                                                    [self](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
                                                        (void)self.update(app, [&](Host& host, vorn::Context<Host>& cx) {
                                                            // The address is read when the click runs and not
                                                            // when the control is drawn, so the menu gets
                                                            // whatever email the host holds at that moment.
                                                            account_control::open_account_menu(host, 1, host.anchors, host.email, window, cx);
                                                        });
                                                    }};
            // The 400 px margin leaves space over the control for a menu that opens upwards.
            // as_target wraps the finished element, which is how the tests find it as
            // "app.profile".
            root = std::move(root).child(vorn::div().w(px(288)).mt(px(400)).flex().flex_col().child(account_control::as_target(vorn::into_any_element(std::move(control)))));
        }
        // The slot's elements become children of the same root that holds the on_action handlers,
        // added after the control.
        for (auto& e : slot.render(ui::menu_slot::host_priority, window, cx)) {
            root = std::move(root).child(std::move(e));
        }
        return vorn::into_any_element(std::move(root));
    }
};

struct HostFixture {
    // The render callback and the fixture share this pointer, so the entity made inside a draw can
    // be reached from the tests. It is declared before f because f's initialiser copies it, and
    // members are initialised in declaration order.
    std::shared_ptr<std::optional<vorn::Entity<Host>>> host = std::make_shared<std::optional<vorn::Entity<Host>>>();
    KitFixture f{[h = host](vorn::Window&, vorn::App& app) -> vorn::AnyElement {
        // The entity is made the first time the callback runs and reused afterwards; a new one for
        // each frame would lose the open menu, the anchors and the recorded actions.
        if (!*h) {
            *h = app.new_entity<Host>([](vorn::Context<Host>& cx) { return Host(cx->focus_handle()); });
        }
        return vorn::into_any_element(vorn::AnyView(**h));
    }};

    HostFixture() { f.cx.update([](vorn::App& app) { ui::init(app); }); }
    Host const& read() { return f.cx.update([&](vorn::App& app) -> Host const& { return app.read_entity(**host); }); }
    // Changes the host, marks it for redrawing and draws at once, so that targets looked up
    // afterwards come from a frame that already shows the change.
    template <typename F>
    void update(F fn)
    {
        f.cx.update_entity(**host, [&](Host& h, vorn::Context<Host>& cx) {
            fn(h);
            cx.notify();
        });
        f.draw();
    }
    std::optional<vorn::Bounds<vorn::Pixels>> target(std::string_view id)
    {
        // An id can be on screen more than once; the last match is taken, and none at all becomes
        // an empty optional for the caller to test.
        auto all = f.with_window([&](vorn::Window& w, vorn::App& app) { return ui::vael_target::VaelTargets::all_on_screen(id, w, app); });
        if (all.empty()) {
            return std::nullopt;
        }
        return all.back();
    }
    // Flattens the open menu into strings that a test can compare in one go: items by their label,
    // metadata with a "meta " prefix and separators as "---". A closed slot gives an empty list,
    // and an entry of another kind is skipped.
    std::vector<std::string> entries()
    {
        std::vector<std::string> out;
        auto const& open = read().slot.open;
        if (!open) {
            return out;
        }
        // The slot keeps its popup as a view of no particular type, so the entity is turned back
        // into a ContextMenu here. That holds because this host opens only the account menu.
        vorn::Entity<ui::context_menu::ContextMenu> const menu(open->view.entity());
        for (auto const& e : f.cx.update([&](vorn::App& app) -> auto const& { return app.read_entity(menu).entries(); })) {
            if (auto const* item = std::get_if<ui::context_menu::Item>(&e)) {
                out.emplace_back(item->label.view());
            } else if (auto const* meta = std::get_if<ui::context_menu::Metadata>(&e)) {
                out.push_back("meta " + std::string(meta->text.view()));
            } else if (std::holds_alternative<ui::context_menu::Separator>(e)) {
                out.emplace_back("---");
            }
        }
        return out;
    }
};

vorn::Point<vorn::Pixels> centre(vorn::Bounds<vorn::Pixels> const& b) { return {b.origin.x + b.size.width / 2.0f, b.origin.y + b.size.height / 2.0f}; }

TEST(AccountMenu, OpensAboveTheControlWithItsRowsAndArrives)
{
    HostFixture h;
    // The address is set before the click because the menu's entries are built from it on opening;
    // here it becomes the first row, as metadata.
    h.update([](Host& host) { host.email = util::SharedString("ada@example.com"); });
    auto const control = h.target("app.profile");
    ASSERT_TRUE(control);
    h.f.click(centre(*control));
    ASSERT_TRUE(h.read().slot.open);
    // The 1 is the owner id that the host's click handler passes to open_account_menu.
    EXPECT_EQ(h.read().slot.open->owner, 1);
    EXPECT_EQ(h.read().slot.open->motion, account_control::menu_entrance);
    EXPECT_EQ(h.read().slot.open->placement.kind, ui::menu_slot::Placement::Kind::Above);
    EXPECT_EQ(h.entries(), (std::vector<std::string>{"meta ada@example.com", "Library", "Settings", "Preferences", "Give feedback", "---",
                                                     "Log out"}));
    EXPECT_TRUE(h.target("app.settings")) << "Settings is the companion's target";

    // The rows act at the workspace.
    h.f.click(centre(*h.target("app.settings")));
    // The click goes from the row through an action to the root's handler, which adds the section
    // number. Section 2 is settings::nav::profile_section, as the root test at the end also shows.
    EXPECT_EQ(h.read().actions, (std::vector<std::string>{"settings 2"}));
}

TEST(AccountMenu, WithoutAnAddressItStartsWithLibrary)
{
    HostFixture h;
    h.f.click(centre(*h.target("app.profile")));
    // The host's email is left empty, so there is no metadata row, not even a blank one, and the
    // first entry is an ordinary item.
    auto const entries = h.entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), "Library");
}

TEST(AccountMenu, NothingOpensBeforeTheControlWasDrawn)
{
    HostFixture h;
    // Emptying the anchors puts the host back to where no control has been placed.
    // HostFixture::update is avoided because it draws, and a draw hands the anchors to the control
    // again.
    h.f.cx.update_entity(**h.host, [](Host& host, vorn::Context<Host>&) { host.anchors = ui::anchors::Anchors(); });
    h.f.with_window([&](vorn::Window& window, vorn::App& app) {
        app.update_entity(**h.host, [&](Host& host, vorn::Context<Host>& cx) {
            account_control::open_account_menu(host, 1, host.anchors, std::nullopt, window, cx);
        });
    });
    EXPECT_FALSE(h.read().slot.open);
}

TEST(AccountMenu, APressOnTheControlWhileOpenClosesIt)
{
    HostFixture h;
    // The point is taken once, before the menu opens, so both clicks land on exactly the same spot
    // of the control.
    auto const control = centre(*h.target("app.profile"));
    h.f.click(control);
    ASSERT_TRUE(h.read().slot.open);
    h.f.click(control);
    h.f.draw();
    EXPECT_FALSE(h.read().slot.open) << "the press outside closed it and did not reopen it";
}

}  // namespace
}  // namespace workspace::shell

namespace workspace::shell {
namespace {

TEST(Modes, TheSidebarCommandMinimalModeAndThePreview)
{
    Modes m;
    EXPECT_EQ(m.page_frame(), PageFrame::WithSidebar);

    // The returned bool is not the new open state: this call closes the sidebar and the one
    // further down opens it, and both return false. The call for the canvas returns true.
    EXPECT_FALSE(m.toggle_sidebar(false));
    EXPECT_FALSE(m.sidebar_open);
    EXPECT_EQ(m.page_frame(), PageFrame::WithoutSidebar);
    // All three hovers carry the same default instant, so the hold ends because the pointer left
    // and not because time passed. Without the hold, closing the sidebar under the pointer would
    // bring up the preview at once.
    m.preview_hovered(true, runtime::Instant{});
    EXPECT_FALSE(m.preview.showing) << "held back until the pointer leaves";
    m.preview_hovered(false, runtime::Instant{});
    m.preview_hovered(true, runtime::Instant{});
    EXPECT_TRUE(m.preview.showing);

    EXPECT_FALSE(m.toggle_sidebar(false));
    EXPECT_TRUE(m.sidebar_open);
    EXPECT_EQ(m.preview.showing, false);
    EXPECT_FALSE(m.preview.held_back) << "an opened sidebar holds nothing back";

    // Over the canvas only the canvas's flag moves.
    EXPECT_TRUE(m.toggle_sidebar(true));
    EXPECT_TRUE(m.canvas_sidebar_open);
    EXPECT_TRUE(m.sidebar_open);

    // Minimal mode wins over the sidebar, which still answers its command underneath.
    EXPECT_TRUE(m.toggle_minimal_mode());
    EXPECT_EQ(m.page_frame(), PageFrame::Minimal);
    m.toggle_sidebar(false);
    EXPECT_EQ(m.page_frame(), PageFrame::Minimal);
    EXPECT_FALSE(m.toggle_minimal_mode());
    EXPECT_EQ(m.page_frame(), PageFrame::WithoutSidebar);
}

}  // namespace
}  // namespace workspace::shell

namespace workspace::shell {
namespace {

// The workspace as its root's handlers see it: each command records its name.
struct FakeWorkspace {
    explicit FakeWorkspace(vorn::FocusHandle focus) : focus(std::move(focus)) {}
    vorn::FocusHandle focus;
    std::vector<std::string> calls;

    void go_back(vorn::Window&, vorn::Context<FakeWorkspace>&) { calls.emplace_back("back"); }
    void go_forward(vorn::Window&, vorn::Context<FakeWorkspace>&) { calls.emplace_back("forward"); }
    void go_to_library(vorn::Window&, vorn::Context<FakeWorkspace>&) { calls.emplace_back("library"); }
    void toggle_sidebar(vorn::Window&, vorn::Context<FakeWorkspace>&) { calls.emplace_back("sidebar"); }
    void show_settings_section(std::uint8_t section, vorn::Window&, vorn::Context<FakeWorkspace>&)
    {
        // to_string promotes the std::uint8_t to int, so section 2 is recorded as the digit in
        // "settings 2" and not as a character.
        calls.push_back("settings " + std::to_string(section));
    }
    void request_sign_out(vorn::Context<FakeWorkspace>&) { calls.emplace_back("sign out"); }
    void open_feedback(vorn::Window&, vorn::Context<FakeWorkspace>&) { calls.emplace_back("feedback"); }
    void search_writing(vorn::Window&, vorn::Context<FakeWorkspace>&) { calls.emplace_back("search"); }
    void toggle_minimal_mode(vorn::Window&, vorn::Context<FakeWorkspace>&) { calls.emplace_back("minimal"); }
    void open_writing_record(std::string const& project, std::optional<std::string> const& page, vorn::Window&,
                             vorn::Context<FakeWorkspace>&)
    {
        // A record opened without a page is written with "-", which keeps it apart from one with a
        // page: "record p1 -" against "record p1 g1".
        calls.push_back("record " + project + " " + page.value_or("-"));
    }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<FakeWorkspace>& cx)
    {
        return vorn::into_any_element(install_shell_handlers(root_element(focus, window, cx), cx));
    }
};

TEST(Root, EveryShellCommandReachesTheWorkspaceFromTheFocus)
{
    auto ws = std::make_shared<std::optional<vorn::Entity<FakeWorkspace>>>();
    KitFixture f([ws](vorn::Window&, vorn::App& app) {
        if (!*ws) {
            *ws = app.new_entity<FakeWorkspace>([](vorn::Context<FakeWorkspace>& cx) { return FakeWorkspace(cx->focus_handle()); });
        }
        return vorn::into_any_element(vorn::AnyView(**ws));
    });
    f.draw();
    // Actions are dispatched from the focused element, so the root's handle takes the focus first.
    // The draw before this line makes sure the entity exists, and the one after it gives a frame
    // drawn with the focus in place.
    f.with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(app.read_entity(**ws).focus, app); });
    f.draw();
    std::vector<std::unique_ptr<vorn::Action>> actions;
    actions.push_back(std::make_unique<commands::GoBack>());
    actions.push_back(std::make_unique<commands::GoForward>());
    actions.push_back(std::make_unique<commands::GoToLibrary>());
    actions.push_back(std::make_unique<commands::ToggleSidebar>());
    // OpenSettings carries no section and arrives as "settings 0", while the next action names its
    // section and arrives as "settings 2"; both end in the same method.
    actions.push_back(std::make_unique<commands::OpenSettings>());
    actions.push_back(std::make_unique<settings::nav::ShowSettings>(settings::nav::profile_section));
    actions.push_back(std::make_unique<menus::RequestSignOut>());
    actions.push_back(std::make_unique<menus::OpenFeedback>());
    actions.push_back(std::make_unique<search::SearchWriting>());
    actions.push_back(std::make_unique<page_options::ToggleMinimalMode>());
    actions.push_back(std::make_unique<writing_record::OpenWritingRecord>("p1", "g1"));
    actions.push_back(std::make_unique<writing_record::OpenWritingRecord>("p1", std::nullopt));
    for (auto& action : actions) {
        f.with_window([&](vorn::Window& window, vorn::App& app) { window.dispatch_action(std::move(action), app); });
    }
    auto const calls = f.cx.update([&](vorn::App& app) { return app.read_entity(**ws).calls; });
    // Twelve actions give twelve calls in the order sent, so a command that is lost, handled twice
    // or wired to the wrong method changes the list.
    EXPECT_EQ(calls, (std::vector<std::string>{"back", "forward", "library", "sidebar", "settings 0", "settings 2", "sign out", "feedback",
                                               "search", "minimal", "record p1 g1", "record p1 -"}));
}

}  // namespace
}  // namespace workspace::shell
