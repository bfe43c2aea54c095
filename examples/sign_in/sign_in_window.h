#pragma once

// The sign-in view in a window of its own, as the main window will show it to a writer without a
// session, followed by the account set-up once a sign-in hands a session on: the end-to-end tests
// drive it through the X server against the stand-in.

#include <optional>
#include <vector>

#include "onboarding/flow/sign_in.h"
#include "onboarding/setup/view.h"
#include "util/error.h"
#include "vorn/base/window_handle.h"

namespace sign_in_window {

// The window's root: the sign-in view, then the set-up of the account it signed in.
class Host {
public:
    Host(vorn::Entity<onboarding::SignIn> view, auth::Firebase firebase, api::Client client, vorn::Window& window,
         vorn::Context<Host>& cx);

    vorn::Entity<onboarding::SignIn> view;
    std::vector<onboarding::SignInEvent> signed_in;
    std::optional<vorn::Entity<onboarding::setup::SetupOnboarding>> setup;
    std::vector<onboarding::setup::SetupEvent> setup_events;

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Host>& cx);

private:
    void start_setup(auth::Session session, vorn::Window& window, vorn::Context<Host>& cx);

    auth::Firebase firebase_;
    api::Client client_;
    vorn::Subscription events_;
    std::optional<vorn::Subscription> setup_subscription_;
};

struct Opened {
    vorn::AnyWindowHandle window;
    vorn::Entity<Host> host;
};

// Opens the window at `bounds` with a fresh sign-in view of the clients given.
util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds, auth::Firebase firebase, api::Client client,
                          util::url::Url sign_in_page);

}  // namespace sign_in_window
