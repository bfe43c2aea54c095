// The main window's frame: its own two screens, or the view of the screen, which draws itself.

#include <array>

#include <fmt/format.h>

#include "orlith/commands/commands.h"
#include "orlith/main_window/main_window.h"
#include "orlith/main_window/own_screens.h"
#include "orlith/main_window/window_controls.h"
#include "vorn/platform/platform.h"
#include "theme/theme.h"
#include "ui/focus.h"
#include "ui/window_title.h"
#include "vorn/elements/div.h"
#include "vorn/window/prompt_buttons.h"
#include "vorn/platform/platform_window.h"
#include "workspace/writing_view/header.h"

namespace orlith::main_window {

namespace {

// A view is placed once it can draw itself; until then its screen shows the window's background.
template <typename V>
std::optional<vorn::AnyElement> view_of(vorn::Entity<V> const& entity)
{
    // The branch is chosen at compile time, and the one not taken is never instantiated for `V`. A
    // view type without `Render` therefore still compiles here and yields nothing, and the callers
    // then add no child.
    if constexpr (vorn::Render<V>) {
        return vorn::into_any_element(vorn::AnyView(entity));
    } else {
        return std::nullopt;
    }
}

// Makes an action handler that passes the platform's window to `f`. `A` is named by the caller
// because it can't be deduced, while `F` can. A window with no platform window behind it ignores
// the action.
template <typename A, typename F>
auto on_platform_window(F f)
{
    return [f](A const&, vorn::Window& window, vorn::App&) {
        if (auto* platform_window = window.platform_window()) {
            f(*platform_window);
        }
    };
}

}  // namespace

// Gathers what the window buttons need for this frame and hands it to the cached part. Runs in
// each render, so the steps below avoid repeating work whose input has not changed.
vorn::AnyElement MainWindow::controls(vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    WindowControls controls;
    // The platform may report no layout of its own; the default then stands in, so the reach below
    // is always worked out from a real layout.
    controls.layout = cx->platform().button_layout().value_or(vorn::default_window_button_layout());
    // The screens' top bands keep clear of the buttons drawn over them.
    workspace::writing_view::header::WindowButtonsReach const reach{end_reach(controls.layout), start_reach(controls.layout)};
    // Written only when it is missing or differs from the last frame's value, so a frame that
    // changes nothing leaves the global untouched.
    if (auto const* kept = cx->try_global<workspace::writing_view::header::WindowButtonsReach>(); kept == nullptr || !(*kept == reach)) {
        cx->set_global(reach);
    }
    controls.menu_open = menu_slot_.open.has_value();
    if (auto* platform_window = window.platform_window()) {
        // The platform is asked whether the window is maximized only on the first frame and when
        // the viewport size differs from the one the answer was kept for. Two frames at 1280 by
        // 800 ask once; a third at 1920 by 1080 asks again and replaces both size and answer.
        if (!maximized_ || !(maximized_->size == window.viewport_size())) {
            maximized_ = Maximized{window.viewport_size(), platform_window->is_maximized()};
        }
        controls.maximized = maximized_->maximized;
    }
    // Holds the window's entity weakly, so a handler kept in the drawn controls does not keep the
    // entity alive; a click that comes after it has gone does nothing.
    controls.on_menu = [self = cx.weak_entity()](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
        float const rem = window.rem_size().value;
        // The menu's anchor is worked out at the click from the rem size of that moment. With a
        // rem of 16 pixels the trigger is a square of 28 pixels.
        float const side = 1.75f * rem;
        vorn::Bounds<vorn::Pixels> const trigger{{vorn::px(start_inset * rem), vorn::px(controls_top(rem))},
                                                 {vorn::px(side), vorn::px(side)}};
        (void)self.update(app, [&](MainWindow& main, vorn::Context<MainWindow>& cx) {
            // A menu that is already open stays as it is; opening again would replace the slot's
            // state under it.
            if (main.menu_slot_.open) {
                return;
            }
            main.open_application_menu(trigger, window, cx);
        });
    };
    // `controls` is moved away here, so every field has to be set before this line.
    return ui::cached_part::draw(controls_, std::move(controls), controls_size(), cx);
}

// Shows the version in a prompt with a single OK button. The prompt answers through a receiver,
// which has to be kept alive past this call.
void MainWindow::about(vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    std::array const buttons{vorn::PromptButton{vorn::PromptButton::Kind::Ok, util::SharedString("OK")}};
    auto answer = vorn::prompt_with_buttons(window, vorn::PromptLevel::Info, util::SharedString("Orlith"),
                                            util::SharedString(fmt::format("Version {}", version)), buttons, cx);
    // Nothing follows the answer; the task only holds the prompt's receiver until it comes.
    cx.spawn([answer = std::move(answer)](vorn::WeakEntity<MainWindow>, vorn::AsyncApp) mutable -> vorn::Task<void> {
          (void)co_await answer;
      }).detach();
}

// Builds the root from the back to the front: action handlers and background, the current screen,
// the title strip, the window controls, the departure notice and last the popups. Moving one of
// these steps changes what covers what.
vorn::AnyElement MainWindow::render(vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    // Tracking the focus handle on this element ties the window's focus to the root that carries
    // the handlers below.
    vorn::Div root =
        vorn::div().id("main-window").track_focus(focus_handle_).relative().size_full().text_color(theme.palette().text);
    // The window commands act on the window in focus, which dispatches them to this root.
    root = std::move(root)
               .on_action<CloseWindow>(cx.listener<CloseWindow>(
                   [](MainWindow& main, CloseWindow const&, vorn::Window& window, vorn::Context<MainWindow>& cx) { main.close(window, cx); }))
               .on_action<About>(cx.listener<About>(
                   [](MainWindow& main, About const&, vorn::Window& window, vorn::Context<MainWindow>& cx) { main.about(window, cx); }))
               .on_action<Minimize>(on_platform_window<Minimize>([](vorn::PlatformWindow& w) { w.minimize(); }))
               .on_action<Zoom>(on_platform_window<Zoom>([](vorn::PlatformWindow& w) { w.zoom(); }))
               .on_action<ToggleFullScreen>(on_platform_window<ToggleFullScreen>([](vorn::PlatformWindow& w) { w.toggle_fullscreen(); }));
    // An open workspace gets no background from the root; the other screens do, which is also what
    // shows while a view cannot be drawn yet.
    if (!std::holds_alternative<screen::WorkspaceOpen>(screen_)) {
        root = std::move(root).bg(theme.palette().app_background);
    }
    // Takes the root by value and gives it back, because the builder calls consume the element
    // they are called on. The callers must assign the result to `root` again.
    auto centred = [](vorn::Div root, vorn::AnyElement column) {
        return std::move(root).flex().items_center().justify_center().child(std::move(column));
    };
    // Each alternative of `screen_` gets its own instantiation of this lambda, and `if constexpr`
    // keeps just the branch that fits, so `shown.failure` or `shown.view` is compiled only where
    // the member exists.
    std::visit(
        [&](auto const& shown) {
            using S = std::decay_t<decltype(shown)>;
            // The workspace names its own places in the title; the other screens are one place each.
            if constexpr (!std::is_same_v<S, screen::WorkspaceOpen> && !std::is_same_v<S, screen::SigningIn> &&
                          !std::is_same_v<S, screen::SettingUp>) {
                // Reached for the gate and the failure screen, which carry the application's name
                // alone as their title.
                ui::window_title::show(window, std::string(ui::window_title::application));
            }
            if constexpr (std::is_same_v<S, screen::AccessGate>) {
                // The button's handler can outlive this frame, so it captures a weak handle rather
                // than `this` or `shown`, which the next change of screen would leave dangling.
                auto weak = cx.weak_entity();
                root = centred(std::move(root),
                               render_gate(shown.failure, theme,
                                           [weak](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
                                               (void)weak.update(app, [&](MainWindow& main, vorn::Context<MainWindow>& cx) {
                                                   main.pass_gate(window, cx);
                                               });
                                           }));
            } else if constexpr (std::is_same_v<S, screen::Failed>) {
                // No handler is passed along: this screen offers nothing to press.
                root = centred(std::move(root), render_failure(shown.message, theme));
            } else if constexpr (std::is_same_v<S, screen::SigningIn>) {
                // The title is set before the view is asked for, so it is right even while the
                // view has nothing to draw.
                std::string_view const where[] = {"Sign in"};
                ui::window_title::show(window, ui::window_title::compose(where));
                if (auto view = view_of(shown.view)) {
                    root = std::move(root).child(std::move(*view));
                }
            } else if constexpr (std::is_same_v<S, screen::SettingUp>) {
                std::string_view const where[] = {"Set up"};
                ui::window_title::show(window, ui::window_title::compose(where));
                if (auto view = view_of(shown.view)) {
                    root = std::move(root).child(std::move(*view));
                }
            } else if constexpr (std::is_same_v<S, screen::WorkspaceOpen>) {
                // No title is set in this branch; doing so would overwrite the workspace's own at
                // every frame.
                if (auto view = view_of(shown.workspace)) {
                    root = std::move(root).child(std::move(*view));
                }
            }
        },
        screen_);
    // Drawn after the screen, so over it: the band that moves the window, then its controls.
    if (title_bar_) {
        // The strip is drawn as a cached view, which needs its size given up front because the
        // layout cannot ask an undrawn view for it.
        root = std::move(root).child(vorn::into_any_element(vorn::AnyView(*title_bar_).cached(ui::title_bar::strip_size())));
    }
    root = std::move(root).child(controls(window, cx));
    // Added after the controls and before the popups, so an open menu still comes out above the
    // notice.
    if (auto notice = departure_notice(cx)) {
        root = std::move(root).child(std::move(*notice));
    }
    for (auto& popup : menu_slot_.render(ui::menu_slot::host_priority, window, cx)) {
        root = std::move(root).child(std::move(popup));
    }
    // Tab moves on from the window's own controls too, which lie outside every screen's root: from
    // the last of them it wraps round to the screen's first.
    return vorn::into_any_element(ui::focus_navigation(std::move(root)));
}

}  // namespace orlith::main_window
