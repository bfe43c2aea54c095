// The writer's input while the companion plays a demonstration: the decisions over keys and
// presses, then typing and clicking in a workspace window over a loaded page.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/title_bar.h"
#include "vorn/platform/platform_window.h"
#include "workspace/search/palette.h"

#include "vorn/window_input/window_input.h"
#include "workspace/vael/tests/dock_fixture.h"
#include "workspace/vael/tests/vael_fixture.h"
#include "workspace/workspace.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael::guidance {
namespace {

using namespace std::chrono_literals;
using api::vael::context::Capability;
using api::vael::context::Guidance;
using ui::vael_target::Drawn;
using vorn::px;

// Checks which keys and presses of the writer are held back while a demonstration runs, and which
// still get through. The first tests call `holds_key` and `holds_press` directly with tables of
// cases; the later ones send text, keys and mouse events through a real window and look at the
// page text, the focus, the clicks noted and the walkthrough that remains. Both kinds use `start`
// to put a walkthrough in one of the states below, and none of them plays a recipe. Input is held
// in the running state alone: with no walkthrough, in guide mode or once paused, it goes where it
// would otherwise go.
enum class Kind : std::uint8_t { none, guide, paused, running };

// Replaces whatever walkthrough there was, so a case never inherits the state of the one before.
// Paused and running both begin as demonstrations and differ only in the status set afterwards;
// guide passes false for the demonstration argument, and none leaves no walkthrough at all.
void start(Vael& v, Kind kind)
{
    VaelTestView::of(v).walkthrough.reset();
    if (kind == Kind::none) {
        return;
    }
    VaelTestView::of(v).walkthrough = begin(Guidance{.capability = Capability::minimal_mode}, kind != Kind::guide, demonstration::Fence{}, std::nullopt);
    if (kind == Kind::paused) {
        VaelTestView::of(v).walkthrough->status = Status::paused;
    }
}

class ProtectionTest : public fixture::VaelEntityTest {};

TEST_F(ProtectionTest, KeysAreHeldWhileADemonstrationRunsExceptInTheMessageField)
{
    // Where the keyboard focus is when the key arrives: nowhere, in the companion's message field,
    // or on some other element.
    enum class Focus : std::uint8_t { nothing, field, page };
    struct Case {
        Kind kind;
        char const* key;
        Focus focus;
        bool held;
    };
    // The running rows carry the rule. With the focus off the field even a plain letter is held;
    // inside it, letters and enter pass so that the writer can type and send, but tab and escape
    // are held because they could take the focus away. The first three rows show that the same
    // keys are free in the other states.
    Case const cases[] = {
        {Kind::none, "a", Focus::page, false},        {Kind::guide, "a", Focus::page, false},
        {Kind::paused, "tab", Focus::page, false},    {Kind::running, "a", Focus::page, true},
        {Kind::running, "a", Focus::nothing, true},   {Kind::running, "a", Focus::field, false},
        {Kind::running, "enter", Focus::field, false}, {Kind::running, "tab", Focus::field, true},
        {Kind::running, "escape", Focus::field, true},
    };
    make();
    // A new focus handle stands in for the page. What matters to the decision is that its id is
    // not the message field's.
    auto const page = cx->update([](vorn::App& app) { return app.focus_handle(); });
    for (auto const& c : cases) {
        bool const held = update([&](Vael& v, vorn::Window&, vorn::Context<Vael>& cx) {
            start(v, c.kind);
            // Stays empty for `Focus::nothing`, which is how `holds_key` is told that no element
            // has the focus.
            std::optional<vorn::FocusId> focused;
            if (c.focus == Focus::field) {
                focused = VaelTestView::of(v).message_field.read(cx).focus_handle.id();
            } else if (c.focus == Focus::page) {
                focused = page.id();
            }
            return v.holds_key(c.key, focused, cx);
        });
        EXPECT_EQ(held, c.held) << static_cast<int>(c.kind) << " " << c.key << " " << static_cast<int>(c.focus);
    }
}

TEST_F(ProtectionTest, PressesPassOnlyInsideTheOneDockOrCaptionOrDuringItsOwnClick)
{
    // Bounds are an origin and a size, so the dock covers x from 900 to 1000 and y from 700 to
    // 740, and the caption x from 600 to 900 and y from 500 to 600.
    Drawn const dock{.id = "vael.dock", .bounds = {{px(900), px(700)}, {px(100), px(40)}}};
    Drawn const caption{.id = "vael.caption", .bounds = {{px(600), px(500)}, {px(300), px(100)}}};
    Drawn const stale{.id = "vael.caption", .bounds = {{px(100), px(500)}, {px(300), px(100)}}};
    // `past_dock` has x = 1000, exactly 900 + 100, so it tests that the right edge itself counts
    // as outside. `on_page` lies in none of the three rectangles.
    vorn::Point<vorn::Pixels> const on_dock{px(950), px(720)}, on_caption{px(700), px(550)}, on_page{px(300), px(200)},
        past_dock{px(1000), px(720)};
    struct Case {
        char const* name;
        Kind kind;
        bool pressing;
        std::vector<Drawn> drawn;
        vorn::Point<vorn::Pixels> at;
        bool held;
    };
    // In the row with two captions the press is inside `caption` and outside `stale`, yet it is
    // held: when two drawn controls share an id, neither opens a way through. The row for its own
    // click has the same point as the first row and differs in `pressing`, which lets the
    // demonstration's click reach the page.
    std::vector<Case> const cases = {
        {"the page", Kind::running, false, {dock, caption}, on_page, true},
        {"the dock", Kind::running, false, {dock, caption}, on_dock, false},
        {"the caption", Kind::running, false, {dock, caption}, on_caption, false},
        {"just past the dock's right edge", Kind::running, false, {dock}, past_dock, true},
        {"one of two captions", Kind::running, false, {dock, caption, stale}, on_caption, true},
        {"its own click", Kind::running, true, {dock}, on_page, false},
        {"guide mode", Kind::guide, false, {dock}, on_page, false},
        {"a paused demonstration", Kind::paused, false, {dock}, on_page, false},
    };
    make();
    for (auto const& c : cases) {
        bool const held = update([&](Vael& v, vorn::Window&, vorn::Context<Vael>&) {
            start(v, c.kind);
            if (VaelTestView::of(v).walkthrough) {
                // Set after `start`, which puts a new walkthrough in place and would discard a
                // flag set earlier.
                VaelTestView::of(v).walkthrough->pressing = c.pressing;
            }
            return v.holds_press(c.at, c.drawn);
        });
        EXPECT_EQ(held, c.held) << c.name;
    }
}

// The workspace under a title bar, as the main window draws its own over it: the strip that moves
// the window and two buttons, one marking the window's close control, the other a button like any.
struct UnderTitleBarButtons {
    vorn::Entity<Workspace> workspace;
    // Shared with the test, which reads the clicks while the view and its click handlers hold the
    // same list.
    std::shared_ptr<std::vector<std::string>> pressed;
    std::optional<vorn::Entity<ui::title_bar::TitleBarStrip>> strip;

    vorn::AnyElement render(vorn::Window&, vorn::Context<UnderTitleBarButtons>& cx)
    {
        // Created on the first render and kept, so that the strip is one entity across frames. A
        // new one each time would lose what it remembers between a press and the move that
        // follows.
        if (!strip) {
            strip = cx.new_entity<ui::title_bar::TitleBarStrip>([](auto&) { return ui::title_bar::TitleBarStrip{}; });
        }
        // Each button is 28 by 28 pixels at top 4, so its centre is at left + 14 and y = 18, the
        // point the test presses. The handler outlives this call and therefore takes its own
        // copies of the list pointer and the id; the id must be a string literal, because
        // `from_static` keeps no copy of it.
        auto button = [&](char const* id, float left) {
            return vorn::div()
                .id(util::SharedString::from_static(id))
                .absolute()
                .top(px(4))
                .left(px(left))
                .w(px(28))
                .h(px(28))
                .on_click([pressed = pressed, id](vorn::ClickEvent const&, vorn::Window&, vorn::App&) { pressed->emplace_back(id); });
        };
        // The order of the children is their stacking: the strip lies over the workspace and the
        // buttons over the strip. Both buttons are built alike except for the window control area,
        // so that mark alone can explain a difference in how their clicks are treated.
        return vorn::into_any_element(vorn::div()
                                          .relative()
                                          .size_full()
                                          .child(vorn::AnyView(workspace))
                                          .child(vorn::AnyView(*strip))
                                          .child(button("close", 200).window_control_area(vorn::WindowControlArea::Close))
                                          .child(button("unmarked", 300)));
    }
};

class ProtectedWorkspaceTest : public fixture::VaelDockTest {
protected:
    // Needs an open page, since the document is read without a check that there is one.
    std::string page_text()
    {
        return read([](Workspace const& w, vorn::App& app) { return w.vael_document(app)->text; });
    }
    void focus_page()
    {
        in_window([&](vorn::Window& window, vorn::App& app) {
            auto editor = workspace->read(app).vael_editor(app);
            window.input()->focus(editor->read(app).focus_handle(), app);
        });
        frame();
    }
    // Puts the walkthrough in place without calling `play_demonstration`, so no recipe step is
    // started. The notification and the frame let the window draw the new state before any input
    // is sent.
    void demonstrate(Kind kind)
    {
        with_vael([&](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
            start(v, kind);
            c.notify();
        });
        frame();
    }
    // Typed text, as the platform commits it to the focused element.
    void commit(std::string_view text)
    {
        // The window offers an input handler while a focused element accepts text, so a test must
        // focus the page or the field before it commits anything.
        ASSERT_TRUE(platform->input_handler);
        platform->input_handler->replace_text_in_range(std::nullopt, text);
        cx->run_until_parked();
        frame();
    }
    // The workspace shown under `UnderTitleBarButtons`, whose buttons note their clicks in `pressed`.
    void show_under_title_bar(std::shared_ptr<std::vector<std::string>> const& pressed)
    {
        // Call this after the page is open, as it wraps the existing workspace entity in a new
        // root. The frame at the end lays out the new root, so that presses and target lookups
        // meet the bar and its buttons.
        auto root = cx->update([&](vorn::App& app) {
            return app.new_entity<UnderTitleBarButtons>([&](vorn::Context<UnderTitleBarButtons>&) { return UnderTitleBarButtons{*workspace, pressed, {}}; });
        });
        in_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(root)); });
        frame();
    }
    bool field_focused()
    {
        return in_window([&](vorn::Window& window, vorn::App& app) {
            return window.focused() == VaelTestView::of(companion->read(app)).message_field.read(app).focus_handle.id();
        });
    }
};

TEST_F(ProtectedWorkspaceTest, APressOnTheWindowsOwnControlsPassesWhileTheDemonstrationHoldsTheRest)
{
    open_on_page();
    auto pressed = std::make_shared<std::vector<std::string>>();
    show_under_title_bar(pressed);
    demonstrate(Kind::running);
    // The same click is sent to both buttons, first at x = 214 and then at x = 314, each with a
    // move beforehand so that the pointer is over the button when it goes down. One entry in the
    // list then proves both halves: close took its click and unmarked did not.
    for (float left : {200.0f, 300.0f}) {
        vorn::Point<vorn::Pixels> const centre{px(left + 14), px(18)};
        platform->simulate_input(vorn::MouseMoveEvent{centre, std::nullopt, {}});
        platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), centre, {}, 1, false});
        platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), centre, {}, 1});
        cx->run_until_parked();
        frame();
    }
    EXPECT_EQ(*pressed, std::vector<std::string>{"close"});
}

// The title bar lies over the sidebar's Search button: a press there moves the window when the
// pointer then moves, and the button beneath takes nothing until the demonstration pauses.
TEST_F(ProtectedWorkspaceTest, ThePressThatMovesTheWindowByItsTitleBarPassesAndTheBandBeneathStaysHeld)
{
    // Set before the page opens, so that the sidebar has its Search button by the time the test
    // looks for it.
    cx->update([](vorn::App& app) { app.set_global(search::ShowSearch{}); });
    open_on_page();
    auto pressed = std::make_shared<std::vector<std::string>>();
    show_under_title_bar(pressed);
    auto const search = targets("app.search");
    ASSERT_EQ(search.size(), 1u);
    vorn::Point<vorn::Pixels> const on{search[0].origin.x + search[0].size.width / 2.0f, search[0].origin.y + search[0].size.height / 2.0f};
    // Guards the premise of the test. If the button lay below the bar, the presses would miss the
    // strip and the window would not move.
    ASSERT_LT(on.y.value, 32.0f) << "the Search button lies in the title bar's band";
    auto const palette_open = [&] { return read([](Workspace const& w, vorn::App&) { return w.search_palette().has_value(); }); };
    // With `then_move` the pointer goes 20 pixels to the right while the button is down, which
    // makes the press a drag of the window. Without it the pointer stays put, and the press is a
    // plain click on whatever may take it.
    auto const press = [&](bool then_move) {
        platform->simulate_input(vorn::MouseMoveEvent{on, std::nullopt, {}});
        platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), on, {}, 1, false});
        if (then_move) {
            platform->simulate_input(vorn::MouseMoveEvent{{on.x + px(20), on.y}, vorn::MouseButton::left(), {}});
        }
        platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), on, {}, 1});
        cx->run_until_parked();
        frame();
    };

    demonstrate(Kind::running);
    // The drag is tried first and the plain click second. The palette has to be closed after both,
    // so neither may have reached the Search button.
    press(true);
    EXPECT_EQ(platform->window_moves, 1) << "the title bar moves the window";
    press(false);
    EXPECT_FALSE(palette_open()) << "the Search button beneath the bar took no click";
    EXPECT_TRUE(pressed->empty());

    demonstrate(Kind::paused);
    press(false);
    EXPECT_TRUE(palette_open()) << "once paused the button takes its click";
    // Still 1: neither of the plain clicks moved the window, only the drag did.
    EXPECT_EQ(platform->window_moves, 1);
}

TEST_F(ProtectedWorkspaceTest, TypingOnThePageWaitsOutTheDemonstrationWhileTheFieldTakesIt)
{
    open_on_page();
    focus_page();
    std::string const before = page_text();
    demonstrate(Kind::running);
    // Text and keys reach the page by different routes, committed text through the input handler
    // and the others as key presses. All three would change the page if they got through.
    commit("x");
    key("backspace");
    key("enter");
    EXPECT_EQ(page_text(), before) << "the page is untouched";

    with_vael([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.open_field(w, c); });
    frame();
    // Started afresh after the field is opened, and again after escape, so each check begins from
    // a running demonstration whatever the previous input did to it.
    demonstrate(Kind::running);
    key("escape");
    EXPECT_TRUE(field_focused()) << "escape does not leave the field";
    demonstrate(Kind::running);
    commit("h");
    EXPECT_EQ(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { return VaelTestView::of(v).message_field.read(c).content.text; }), "h");
    EXPECT_EQ(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).walkthrough->status; }), Status::paused)
        << "typing to the companion pauses it";

    // No new walkthrough is started here. The one paused by typing "h" is still in place, so the
    // page taking this text shows that pausing is enough to free it.
    focus_page();
    commit("x");
    EXPECT_NE(page_text(), before) << "once paused the page takes keys again";
}

TEST_F(ProtectedWorkspaceTest, EscapeEndsTheWalkthroughWhileOtherKeysStayHeld)
{
    open_on_page();
    focus_page();
    std::string const before = page_text();
    auto const walkthrough = [&] {
        return with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).walkthrough.has_value(); });
    };
    struct Case {
        Kind kind;
        bool ends;
    };
    // Escape ends a running demonstration and a guide alike but leaves a paused walkthrough where
    // it is. The page has the focus throughout; with the focus in the message field, the concern
    // is that escape keeps it there.
    for (auto const& c : {Case{Kind::running, true}, Case{Kind::guide, true}, Case{Kind::paused, false}}) {
        demonstrate(c.kind);
        key("escape");
        EXPECT_EQ(walkthrough(), !c.ends) << static_cast<int>(c.kind);
    }

    // The other keys stay held until Escape ended the demonstration; then the page takes them.
    demonstrate(Kind::running);
    // The same text is committed before and after escape with nothing else in between, so the
    // change to the page can only come from the walkthrough having ended.
    commit("x");
    EXPECT_EQ(page_text(), before) << "the demonstration holds the other keys";
    key("escape");
    commit("x");
    EXPECT_NE(page_text(), before) << "the page takes keys again";
}

TEST_F(ProtectedWorkspaceTest, APressOnThePageReachesNothingWhileGuideModeLeavesItToThePage)
{
    open_on_page();
    // The field gets the focus first so that it can serve as the witness: a click that reached the
    // page would take the focus away from it.
    with_vael([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.open_field(w, c); });
    frame();
    demonstrate(Kind::running);
    auto const page = targets("editor.document");
    ASSERT_FALSE(page.empty());
    // Halfway across the page and 40 pixels below its top edge.
    vorn::Point<vorn::Pixels> const middle{page[0].origin.x + page[0].size.width / 2.0f, page[0].origin.y + px(40)};
    platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), middle, {}, 1, false});
    platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), middle, {}, 1});
    cx->run_until_parked();
    frame();
    EXPECT_TRUE(field_focused()) << "the click on the page did not take the focus";

    // The same press at the same point is repeated with the kind of walkthrough as the one
    // difference. This also shows that the point does hit the page, so the first press was held
    // and did not simply miss.
    demonstrate(Kind::guide);
    platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), middle, {}, 1, false});
    platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), middle, {}, 1});
    cx->run_until_parked();
    frame();
    EXPECT_FALSE(field_focused()) << "in guide mode the page takes the click";
}

}  // namespace
}  // namespace workspace::vael::guidance
