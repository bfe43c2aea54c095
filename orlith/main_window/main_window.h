#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "auth/signed_in.h"
#include "onboarding/flow/sign_in.h"
#include "orlith/main_window/services.h"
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

using Screen = std::variant<screen::AccessGate, screen::Resuming, screen::SigningIn, screen::WorkspaceOpen, screen::Failed>;

// How long closing waits for the open page to save before it settles without the service.
inline constexpr std::chrono::seconds departure_limit{5};

inline constexpr std::string_view version = "0.2.0";

class MainWindow {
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

    // The window's following of the desktop's light or dark appearance, for the window's life.
    void hold_appearance(vorn::Subscription subscription) { appearance_subscription_ = std::move(subscription); }

    Screen const& screen() const { return screen_; }
    AfterLeaving after_leaving() const { return after_leaving_; }
    Services const* services() const { return services_ ? &*services_ : nullptr; }

private:
    void signed_in(onboarding::SignInEvent const& event, vorn::Window& window, vorn::Context<MainWindow>& cx);
    void follow_workspace(workspace::WorkspaceEvent event, vorn::Window& window, vorn::Context<MainWindow>& cx);
    void resumed(std::optional<auth::StoredSession> kept, vorn::Window& window, vorn::Context<MainWindow>& cx);
    void admitted(util::Result<void> admission, vorn::Window& window, vorn::Context<MainWindow>& cx);
    void wait_for_departure(vorn::Window& window, vorn::Context<MainWindow>& cx);
    void departure_overdue(vorn::Window& window, vorn::Context<MainWindow>& cx);

    std::optional<Services> services_;
    Screen screen_;
    AfterLeaving after_leaving_ = AfterLeaving::Nothing;
    std::optional<vorn::Task<void>> pass_renewal_;
    // The bound on a departure, running while the window waits for `Left`.
    std::optional<vorn::Task<void>> departure_bound_;
    // The question asked once the bound has passed with edits kept nowhere.
    std::optional<vorn::Task<void>> departure_question_;
    bool newsletter_ = false;
    std::optional<vorn::Subscription> appearance_subscription_;
};

}  // namespace orlith::main_window
