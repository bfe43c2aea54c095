// The workspace's normal screen: the sidebar and the content column.

#include "workspace/shell/frame.h"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/chrome_button.h"
#include "ui/focus.h"
#include "ui/icon/logo.h"
#include "ui/motion/transition.h"
#include "ui/vael_target.h"
#include "vorn/element/kept_element.h"
#include "vorn/window/window.h"
#include "workspace/search/actions.h"
#include "workspace/shell/minimal_exit.h"
#include "workspace/shell/title_bar.h"
#include "workspace/writing_view/header.h"

namespace workspace::shell {

namespace {

// Lays the root out as a row of sidebar and content column, then adds either the title bar's
// controls or the way out of minimal mode. Two small decisions, minimal and sidebar_target, choose
// what is drawn, and one number, the transition's progress from 0 (closed) to 1 (open), drives the
// sidebar's width and opacity and the left padding, and is handed to the title bar. The callbacks
// in FrameParts are called only in the branches that draw them, so a fully closed sidebar builds
// none of its contents. The search entry and the logo are kept between frames under string keys.
constexpr float inset = 3.0f;
// The search button's side, a small chrome button's, in rems.
constexpr float search_side = 1.75f;
// The logo and the padding around it, in rems.
constexpr float logo_width = 3.6875f;
constexpr float logo_height = 1.0625f;
constexpr float logo_padding_x = 0.875f;
// Applied above and below the logo, which makes its box 1.0625 + 2 * 0.5 = 2.0625 rems high, or 33
// pixels at 16 pixels to the rem.
constexpr float logo_padding_y = 0.5f;

vorn::AnyElement search_button(bool enabled, vorn::Window& window, vorn::App& app)
{
    ui::chrome_button::ChromeButton search("search", util::SharedString::from_static("Search"), ui::icon::IconName::Search);
    search.disabled = !enabled;
    if (!enabled) {
        search.tooltip = util::SharedString(search::search_off);
    }
    // Dispatches an action instead of opening the search itself, so the frame needs no link to the
    // view that handles it.
    search.on_click = [](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
        window.dispatch_action(std::make_unique<search::SearchWriting>(), app);
    };
    vorn::AnyElement button = std::move(search).render(window, app);
    // A disabled button is returned bare, so the "app.search" target exists only while search is
    // on.
    if (!enabled) {
        return button;
    }
    return vorn::into_any_element(ui::vael_target::VaelTarget("app.search", std::move(button))
                                      .label(util::SharedString::from_static("Search projects, pages, and chats")));
}

// In the title-bar band the sidebar keeps free at its top, in line with the window's navigation
// and clear of the window's own controls at the top left. Those are placed from the window's
// corner; the sidebar starts the frame's inset below it.
// Every key rebuilds the frame around the page; the search button and the logo stay as they were
// drawn until what they show changes, so each is kept under a key of that, in a box of its own
// place and size, which a kept one is laid out with alone.
vorn::AnyElement search_entry(bool enabled, vorn::Window& window, vorn::App& app)
{
    float const rem = window.rem_size().value;
    float const left = search_left(rem, app.try_global<writing_view::header::WindowButtonsReach>());
    // The geometry is asked for with a fixed 1.0, not the running progress, so the button keeps
    // its place within the sidebar while that slides. The inset is taken off because the root's
    // top padding already moves the sidebar down by it.
    float const top = title_bar::geometry(true, 1.0f, rem).top - inset;
    // Used both for the style handed to kept_element and for the box drawn inside it, so the two
    // cannot differ in place or size.
    auto place = [left, top](vorn::Div box) {
        return std::move(box).absolute().left(vorn::px(left)).top(vorn::px(top)).w(vorn::rems(search_side)).h(vorn::rems(search_side));
    };
    auto style = std::make_shared<vorn::StyleRefinement const>(place(vorn::div()).style());
    // The key holds the values the drawing closure captures, and the separator keeps neighbouring
    // numbers from running together. A change in any of them gives a new key.
    return vorn::kept_element(vorn::ElementId(util::SharedString::from_static("search-kept")), fmt::format("{}\x1f{}\x1f{}", enabled, left, top),
                              std::move(style), [enabled, place](vorn::Window& window, vorn::App& app) {
                                  return vorn::into_any_element(place(vorn::div()).child(search_button(enabled, window, app)));
                              });
}

vorn::AnyElement logo_button(ui::press::ClickHandler on_click, vorn::App& app)
{
    vorn::Hsla const colour = theme::ActiveTheme::theme(app).palette().nav_active;
    // As wide as the sidebar, as the column stretches it.
    auto box = [](vorn::Div logo) { return std::move(logo).flex_none().w_full().h(vorn::rems(logo_height + 2.0f * logo_padding_y)); };
    auto style = std::make_shared<vorn::StyleRefinement const>(box(vorn::div()).style());
    // The colour's four components are the key, so a theme with another colour draws the logo
    // anew.
    return vorn::kept_element(
        vorn::ElementId(util::SharedString::from_static("go-to-library-kept")),
        fmt::format("{}\x1f{}\x1f{}\x1f{}", colour.h, colour.s, colour.l, colour.a), std::move(style),
        [box, colour, on_click = std::move(on_click)](vorn::Window& window, vorn::App& app) {
            vorn::Div logo = box(vorn::div())
                                 .id("go-to-library")
                                 .role(vorn::A11yRole::Button)
                                 .aria_label(util::SharedString::from_static("Go to library"))
                                 .relative()
                                 .flex()
                                 .items_center()
                                 .p_x(vorn::rems(logo_padding_x))
                                 .p_y(vorn::rems(logo_padding_y))
                                 .cursor_pointer()
                                 .child(ui::icon::Logo{logo_width, logo_height, colour, ui::icon::LogoName::Product});
            // The handler is copied out of the closure, not moved, so the closure can draw the
            // logo again later.
            return vorn::into_any_element(
                ui::press::clicks_alone(ui::reachable(std::move(logo), "go-to-library", 0.5f * window.rem_size().value, window, app), on_click));
        });
}

}  // namespace

float search_left(float rem, writing_view::header::WindowButtonsReach const* reach)
{
    // Without controls of the window's own there, the band's inset at the right end too.
    constexpr float own = 0.75f;
    constexpr float gap = 0.375f;
    // At 16 pixels to the rem, a missing reach or one of 0 gives 0.75 * 16 = 12 pixels, and a
    // start_rems of 4 gives (4 + 0.375) * 16 = 70.
    return (reach != nullptr && reach->start_rems > 0 ? reach->start_rems + gap : own) * rem;
}

// The flag alone is not enough: with it set on the canvas, say, the normal frame is still drawn.
bool minimal(FrameState const& state) { return state.where == Where::Page && state.minimal_mode && state.writing_view; }

std::optional<SidebarTarget> sidebar_target(FrameState const& state)
{
    if (minimal(state)) {
        return std::nullopt;
    }
    // Each key names a transition of its own, so going from a project to the canvas does not
    // animate one sidebar into the other. The places under default share a key and a flag, so
    // moving between them starts no slide. Settings has no closed state.
    switch (state.where) {
    case Where::Canvas:
        return SidebarTarget{"canvas-sidebar", state.canvas_sidebar_open};
    case Where::Settings:
        return SidebarTarget{"settings-sidebar", true};
    default:
        return SidebarTarget{"sidebar", state.sidebar_open};
    }
}

std::string_view sidebar_description(Where where)
{
    return where == Where::Library || where == Where::Settings ? "Open the library sidebar" : "Open the project sidebar";
}

vorn::Div sidebar_frame()
{
    // The empty first child reserves 2 + 0.25 = 2.25 rems for the title bar's controls, and
    // flex_none keeps tall contents from squeezing it.
    return vorn::div()
        .flex()
        .flex_col()
        .w(vorn::rems(sidebar_width))
        .h_full()
        .min_h(vorn::px(0))
        .child(vorn::div().h(vorn::rems(2.0f)).mb(vorn::rems(0.25f)).flex_none());
}

vorn::Div render_frame(vorn::Div root, FrameState const& state, FrameParts parts, vorn::Window& window, vorn::App& app)
{
    theme::Palette const& palette = theme::ActiveTheme::theme(app).palette();
    bool const is_minimal = minimal(state);
    std::optional<SidebarTarget> const target = sidebar_target(state);
    // Without a target, as in minimal mode, the progress is 0 at once and no transition runs.
    float const progress = target ? ui::motion::transition::toggled(util::SharedString(target->key), target->open, sidebar_timing, window, app)
                                  : 0.0f;
    float const rem = window.rem_size().value;

    // The sidebar sits on the window's own ground; the content column is a surface above it.
    root = std::move(root).flex().flex_row().bg(palette.app_background);
    if (!is_minimal) {
        // The left padding grows as the sidebar goes: 0 when it is open, 1.5 pixels halfway and 3
        // when closed, where the content column would otherwise touch the window's edge.
        root = std::move(root).pt(vorn::px(inset)).pr(vorn::px(inset)).pb(vorn::px(inset)).pl(vorn::px((1.0f - progress) * inset));
    }

    // Tests the progress and not target->open, so a closing sidebar is still drawn until its slide
    // ends.
    if (progress > 0.0f) {
        // Only this outer column changes width. Halfway, at 16 pixels to the rem, it is 0.5 * 18 *
        // 16 = 144 pixels wide and clips contents that remain 288 wide.
        vorn::Div column = vorn::div().flex().flex_col().h_full().w(vorn::px(progress * sidebar_width * rem)).flex_none();
        if (progress < 1.0f) {
            column = std::move(column).opacity(progress).overflow_hidden();
        }
        vorn::Div contents = vorn::div().flex().flex_col().h_full().w(vorn::rems(sidebar_width)).min_h(vorn::px(0));
        if (state.where == Where::Settings) {
            if (parts.settings_navigation) {
                contents = std::move(contents).child(parts.settings_navigation());
            }
        } else {
            contents = std::move(contents).child(search_entry(state.search_enabled, window, app));
            if (parts.navigation) {
                contents = std::move(contents).child(parts.navigation());
            }
            contents = std::move(contents).child(logo_button(parts.on_go_to_library, app));
        }
        if (parts.account_control) {
            contents = std::move(contents).child(parts.account_control());
        }
        root = std::move(root).child(std::move(column).child(ui::region(std::move(contents), "sidebar-region", window, app)));
    }

    // The zero minimum width lets the column shrink below its contents' natural width when the
    // sidebar takes its share; what does not fit is clipped.
    vorn::Div content = vorn::div().id("workspace-content").flex_1().h_full().min_w(vorn::px(0)).overflow_hidden().bg(palette.surface);
    if (!is_minimal) {
        content = std::move(content).border_1().border_color(palette.border).rounded(vorn::rems(0.75f));
    }
    if (parts.content) {
        // Moves the element out of parts, so it can be placed only once.
        content = std::move(content).child(std::move(*parts.content));
    }
    root = std::move(root).child(std::move(content));

    // Waiting for a progress of exactly 0 keeps the preview away until the closing slide has
    // ended, so the sidebar and its preview are not drawn together.
    if (!is_minimal && state.where == Where::Library && target && !target->open && progress == 0.0f) {
        if (parts.preview_strip) {
            root = std::move(root).child(parts.preview_strip());
        }
        if (parts.preview_panel) {
            if (auto panel = parts.preview_panel()) {
                root = std::move(root).child(std::move(*panel));
            }
        }
    }

    if (!is_minimal) {
        title_bar::TitleBarControls controls;
        // The settings sidebar is always open, so there the toggle's handler is left unset.
        if (state.where != Where::Settings) {
            controls.on_toggle_sidebar = parts.on_toggle_sidebar;
        }
        controls.on_back = parts.on_back;
        controls.on_forward = parts.on_forward;
        controls.sidebar_description = sidebar_description(state.where);
        controls.sidebar_progress = progress;
        controls.sidebar_open = target && target->open;
        controls.can_go_back = state.can_go_back;
        controls.can_go_forward = state.can_go_forward;
        root = std::move(root).child(parts.navigation_controls ? parts.navigation_controls(std::move(controls))
                                                               : vorn::into_any_element(std::move(controls)));
    } else {
        // The key context is set in this branch alone, so bindings made in it do not match in the
        // normal frame.
        root = std::move(root).key_context(minimal_mode_context).child(MinimalExit{parts.on_exit_minimal});
    }
    return root;
}

}  // namespace workspace::shell
