#include "examples/sign_in/sign_in_window.h"

#include <memory>

#include "examples/ui_gallery/assets.h"
#include "examples/ui_gallery/gallery.h"
#include "theme/theme.h"
#include "ui/init.h"
#include "vorn/window/window.h"

namespace sign_in_window {

Host::Host(vorn::Entity<onboarding::SignIn> view, vorn::Context<Host>& cx)
    : view(std::move(view)),
      events_(cx.subscribe(this->view, [](Host& host, vorn::Entity<onboarding::SignIn>, onboarding::SignInEvent const& event,
                                          vorn::Context<Host>& cx) {
          host.signed_in.push_back(event);
          cx.notify();
      }))
{
}

vorn::AnyElement Host::render(vorn::Window&, vorn::Context<Host>&)
{
    return vorn::into_any_element(vorn::div().size_full().child(vorn::AnyView(view)));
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
    Opened result{*opened, {}};
    (void)app.update_window_id<vorn::Window>(opened->window_id(), [&](vorn::Window& window, vorn::App& app) {
        auto view = app.new_entity<onboarding::SignIn>([&](vorn::Context<onboarding::SignIn>& cx) {
            return onboarding::SignIn(std::move(firebase), std::move(client), std::move(sign_in_page), window, cx);
        });
        result.host = app.new_entity<Host>([&](vorn::Context<Host>& cx) { return Host(view, cx); });
        window.set_title("Orlith");
        window.set_root(vorn::AnyView(result.host));
    });
    return result;
}

}  // namespace sign_in_window
