// The sign-in view and account set-up in a window of their own.

#include "examples/sign_in/sign_in_window.h"

#include <memory>

#include "auth/signed_in.h"
#include "examples/ui_gallery/assets.h"
#include "examples/ui_gallery/gallery.h"
#include "theme/theme.h"
#include "ui/init.h"
#include "vorn/window/window.h"

namespace sign_in_window {

// `this->view` names the member, because the parameter of the same name has been moved from by the
// time the subscription is made. It is ready then, since members are initialised in the order they
// are declared and `view` comes before `events_`.
Host::Host(vorn::Entity<onboarding::SignIn> view, auth::Firebase firebase, api::Client client, vorn::Window& window,
           vorn::Context<Host>& cx)
    : view(std::move(view)),
      firebase_(std::move(firebase)),
      client_(std::move(client)),
      events_(cx.subscribe_in(this->view, window,
                              [](Host& host, vorn::Entity<onboarding::SignIn>, onboarding::SignInEvent const& event,
                                 vorn::Window& window, vorn::Context<Host>& cx) {
                                  // The whole event is recorded first, and `start_setup` gets its
                                  // own copy of the session, so `signed_in` still holds it after
                                  // the set-up has taken that copy over.
                                  host.signed_in.push_back(event);
                                  host.start_setup(event.session, window, cx);
                                  cx.notify();
                              }))
{
}

void Host::start_setup(auth::Session session, vorn::Window& window, vorn::Context<Host>& cx)
{
    // Only the first sign-in starts a set-up. A later event is still added to `signed_in`, but the
    // set-up already on screen stays.
    if (setup) {
        return;
    }
    auto signed_in = auth::SignedIn::create(firebase_, std::move(session));
    setup = cx.new_entity<onboarding::setup::SetupOnboarding>([&](vorn::Context<onboarding::setup::SetupOnboarding>& scx) {
        return onboarding::setup::SetupOnboarding(client_, std::move(signed_in), window, scx);
    });
    setup_subscription_ =
        cx.subscribe(*setup, [](Host& host, vorn::Entity<onboarding::setup::SetupOnboarding>, onboarding::setup::SetupEvent const& event,
                                vorn::Context<Host>& cx) {
            host.setup_events.push_back(event);
            cx.notify();
        });
}

vorn::AnyElement Host::render(vorn::Window&, vorn::Context<Host>&)
{
    // `setup` alone decides what is shown, and it is not reset here, so there is no way back to
    // the sign-in view. The `notify` in the sign-in handler asks for the redraw that makes the
    // switch visible.
    vorn::AnyView shown = setup ? vorn::AnyView(*setup) : vorn::AnyView(view);
    return vorn::into_any_element(vorn::div().size_full().child(std::move(shown)));
}

util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds, auth::Firebase firebase, api::Client client,
                          util::url::Url sign_in_page)
{
    if (!app.has_global<theme::Theme>()) {
        app.set_asset_source(std::make_shared<gallery::Assets>());
        theme::init(theme::ThemePreference::System, app);
        ui::init(app);
    }
    util::Result<vorn::AnyWindowHandle> opened = gallery::open_window(app, bounds);
    if (!opened) {
        return std::unexpected(std::move(opened.error()));
    }
    // The host starts empty and is filled in by the closure below, which needs the live window to
    // build both entities.
    Opened result{*opened, {}};
    (void)app.update_window_id<vorn::Window>(opened->window_id(), [&](vorn::Window& window, vorn::App& app) {
        auto view = app.new_entity<onboarding::SignIn>([&](vorn::Context<onboarding::SignIn>& cx) {
            // The clients are passed without a move here because `Host` takes them by move just
            // after. Swapping the two steps would give the sign-in view moved-from clients.
            return onboarding::SignIn(firebase, client, std::move(sign_in_page), window, cx);
        });
        result.host = app.new_entity<Host>(
            [&](vorn::Context<Host>& cx) { return Host(view, std::move(firebase), std::move(client), window, cx); });
        window.set_title("Orlith");
        window.set_root(vorn::AnyView(result.host));
    });
    return result;
}

}  // namespace sign_in_window
