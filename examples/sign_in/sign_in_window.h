#pragma once

// The sign-in view in a window of its own, as the main window will show it to a writer without a
// session: the end-to-end tests drive it through the X server against the stand-in.

#include <optional>
#include <vector>

#include "onboarding/flow/sign_in.h"
#include "util/error.h"
#include "vorn/base/window_handle.h"

namespace sign_in_window {

// The window's root: the sign-in view, and the sessions it handed on.
class Host {
public:
    Host(vorn::Entity<onboarding::SignIn> view, vorn::Context<Host>& cx);

    vorn::Entity<onboarding::SignIn> view;
    std::vector<onboarding::SignInEvent> signed_in;

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Host>& cx);

private:
    vorn::Subscription events_;
};

struct Opened {
    vorn::AnyWindowHandle window;
    vorn::Entity<Host> host;
};

// Opens the window at `bounds` with a fresh sign-in view of the clients given.
util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds, auth::Firebase firebase, api::Client client,
                          util::url::Url sign_in_page);

}  // namespace sign_in_window
