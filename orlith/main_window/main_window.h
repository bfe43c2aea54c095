#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "auth/signed_in.h"
#include "onboarding/flow/sign_in.h"
#include "onboarding/setup/view.h"
#include "orlith/main_window/services.h"
#include "orlith/main_window/session_keeping.h"
#include "orlith/main_window/window_controls.h"
#include "ui/cached_part.h"
#include "ui/menu_slot.h"
#include "ui/title_bar.h"
#include "util/error.h"
#include "vorn/app/context.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"
#include "workspace/workspace.h"

// The root view of the main window: it leads the writer from start-up to writing (the access gate,
// the kept session, the sign-in screens, the workspace) and keeps the signed-in session in the
// platform's credential store.
namespace orlith::main_window {

inline constexpr char const* target = "orlith::main_window";

// What to do once the workspace reports that it has left.
enum class AfterLeaving : std::uint8_t { Close = 0, SignOut = 1, Nothing = 2 };

namespace screen {

// The access proxy's admission: running (no failure) or failed with its error chain.
struct AccessGate {
    std::optional<vorn::Task<void>> admission;
    std::optional<std::string> failure;
};
// The kept session is being read; the window shows only its background.
struct Resuming {
    vorn::Task<void> read;
};
struct SigningIn {
    vorn::Entity<onboarding::SignIn> view;
    vorn::Subscription events;
};
// Both signed-in screens keep each rotated session in the credential store: the set-up asks for
// tokens too, and a rotation it met but nobody kept would sign the writer out at the next start.
struct SettingUp {
    vorn::Task<void> rotation;
    vorn::Entity<onboarding::setup::SetupOnboarding> view;
    vorn::Subscription events;
};
struct WorkspaceOpen {
    vorn::Task<void> rotation;
    vorn::Entity<workspace::Workspace> workspace;
    vorn::Subscription events;
};
// The services could not be built: final for the window.
struct Failed {
    std::string message;
};

}  // namespace screen

using Screen = std::variant<screen::AccessGate, screen::Resuming, screen::SigningIn, screen::SettingUp, screen::WorkspaceOpen,
                            screen::Failed>;

// The one popup the main window itself opens.
enum class MenuOwner : std::uint8_t { Application };

// How long closing waits for the open page to save before it settles without the service.
inline constexpr std::chrono::seconds departure_limit{5};

inline constexpr std::string_view version = "0.2.0";

class MainWindow : public ui::menu_slot::MenuHost<MainWindow, MenuOwner> {
public:
    // The first screen: the failure, the gate of a guarded deployment, or the kept session's read.
    MainWindow(util::Result<Services> services, vorn::Window& window, vorn::Context<MainWindow>& cx);

    void pass_gate(vorn::Window& window, vorn::Context<MainWindow>& cx);
    void resume(vorn::Window& window, vorn::Context<MainWindow>& cx);
    void show_sign_in(std::optional<std::string> notice, vorn::Window& window, vorn::Context<MainWindow>& cx);
    void open_workspace(auth::SignedIn signed_in, vorn::Window& window, vorn::Context<MainWindow>& cx);
    void forget_session(std::optional<std::string> notice, vorn::Window& window, vorn::Context<MainWindow>& cx);

    // A callback link's ticket with the state it carried. Only a sign-in view that sent the writer
    // to the browser in this run takes it; every other screen drops it with an info line.
    void open_link(std::string ticket, std::optional<std::string> state, vorn::Window& window,
                   vorn::Context<MainWindow>& cx);

    // True when the window may go now; false when the workspace started leaving and reports `Left`.
    bool depart(vorn::Window& window, vorn::Context<MainWindow>& cx);
    // The closing steps: the window goes now, or once the page has saved, or after
    // `departure_limit` when its edits are kept on this computer or the writer agrees to lose them.
    void close(vorn::Window& window, vorn::Context<MainWindow>& cx);
    // The platform's close button: the same decision, answered instead of removing the window.
    bool should_close(vorn::Window& window, vorn::Context<MainWindow>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<MainWindow>& cx);

    // The About alert: Orlith's name and version, with one button.
    void about(vorn::Window& window, vorn::Context<MainWindow>& cx);

    // The application menus as the window's own popup, under the menu button.
    void open_application_menu(vorn::Bounds<vorn::Pixels> trigger, vorn::Window& window, vorn::Context<MainWindow>& cx);
    ui::menu_slot::MenuSlot<MenuOwner>& menu_slot() { return menu_slot_; }
    ui::menu_slot::MenuSlot<MenuOwner> const& menu_slot() const { return menu_slot_; }
    // Chosen items act where the focus was when the menu opened, as a menu bar's would.
    vorn::FocusHandle menu_opener() const { return menu_opener_ ? *menu_opener_ : focus_handle_; }

    // The band at the top that moves the window; drawn over every screen.
    void set_title_bar(vorn::Entity<ui::title_bar::TitleBarStrip> strip) { title_bar_ = std::move(strip); }

    // Follows the window's moves and resizes, keeping its place at most once per wait.
    void window_moved(vorn::Window& window, vorn::Context<MainWindow>& cx);
    // Keeps the window's place now, off the main thread.
    void keep_placement(vorn::Window& window, vorn::Context<MainWindow>& cx);

    // The window's following of the desktop's light or dark appearance, for the window's life.
    void hold_appearance(vorn::Subscription subscription) { appearance_subscription_ = std::move(subscription); }

    Screen const& screen() const { return screen_; }
    AfterLeaving after_leaving() const { return after_leaving_; }
    Services const* services() const { return services_ ? &*services_ : nullptr; }

private:
    void signed_in(onboarding::SignInEvent const& event, vorn::Window& window, vorn::Context<MainWindow>& cx);
    void set_up(onboarding::setup::SetupEvent event, auth::SignedIn const& signed_in, vorn::Window& window,
                vorn::Context<MainWindow>& cx);
    void follow_workspace(workspace::WorkspaceEvent event, vorn::Window& window, vorn::Context<MainWindow>& cx);
    void resumed(std::optional<auth::StoredSession> kept, vorn::Window& window, vorn::Context<MainWindow>& cx);
    void admitted(util::Result<void> admission, vorn::Window& window, vorn::Context<MainWindow>& cx);
    vorn::AnyElement controls(vorn::Window& window, vorn::Context<MainWindow>& cx);
    void wait_for_departure(vorn::Window& window, vorn::Context<MainWindow>& cx);
    void departure_overdue(vorn::Window& window, vorn::Context<MainWindow>& cx);
    // While closing waits for the page, what the window says of the edits; none otherwise.
    std::optional<vorn::AnyElement> departure_notice(vorn::App& app) const;

    std::optional<Services> services_;
    // The kept session's credential item, whose writes and deletion land in the order asked for.
    std::optional<KeptSessionItem> kept_item_;
    Screen screen_;
    AfterLeaving after_leaving_ = AfterLeaving::Nothing;
    std::optional<vorn::Task<void>> pass_renewal_;
    // The bound on a departure, running while the window waits for `Left`.
    std::optional<vorn::Task<void>> departure_bound_;
    // The question asked once the bound has passed with edits kept nowhere.
    std::optional<vorn::Task<void>> departure_question_;
    bool newsletter_ = false;
    std::optional<vorn::Subscription> appearance_subscription_;
    std::optional<vorn::Entity<ui::title_bar::TitleBarStrip>> title_bar_;
    std::optional<vorn::Entity<ui::cached_part::Held<WindowControls>>> controls_;
    vorn::FocusHandle focus_handle_;
    std::optional<vorn::FocusHandle> menu_opener_;
    ui::menu_slot::MenuSlot<MenuOwner> menu_slot_;
    // The wait before the window's place is kept; while it runs, moves keep nothing more.
    std::optional<vorn::Task<void>> placement_task_;
    bool placement_waiting_ = false;
    // Whether the window was maximised at the size it had when last asked. Asking the window manager
    // is a round trip to the display server, too dear for every frame; a maximise or a restore
    // resizes the window, so a new size asks again.
    struct Maximized {
        vorn::Size<vorn::Pixels> size;
        bool maximized = false;
    };
    std::optional<Maximized> maximized_;
};

}  // namespace orlith::main_window
