// The Support section.

#include "workspace/settings/support.h"

#include <array>
#include <string_view>

#include "vorn/elements/text.h"
#include "ui/button.h"
#include "vorn/app/app.h"
#include "vorn/platform/platform.h"
#include "vorn/window/window.h"
#include "workspace/settings/layout.h"

namespace workspace::settings::support {

// Returns a reference to either the app's global or the static defaults, never to a temporary. A
// caller should read it when needed, since the answer changes once the global is set.
Addresses const& addresses(vorn::App const& app)
{
    // Static because a reference to it is returned and has to outlive the call.
    static Addresses const defaults;
    auto const* set = app.try_global<Addresses>();
    return set ? *set : defaults;
}

vorn::AnyElement render(vorn::Window& window, vorn::App& app)
{
    ui::button::Button contact(vorn::ElementId("contact-support"), util::SharedString::from_static("Contact"));
    // The address is looked up at the click, not while drawing, so the button needs no redraw when
    // it changes. With an empty address the button is still drawn and a click does nothing.
    contact.on_click = [](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
        static constexpr std::array<std::string_view, 1> mail_only{"mailto"};
        if (auto const& address = addresses(app).support_email; !address.empty()) {
            app.platform().open_url("mailto:" + address, mail_only);
        }
    };
    return vorn::into_any_element(
        layout::page(util::SharedString::from_static("Support"), app)
            .child(layout::card(util::SharedString::from_static("Support contact"), app)
                       .child(layout::row(true, app)
                                  .child(layout::row_copy(util::SharedString::from_static("Support"),
                                                          util::SharedString::from_static(
                                                              "Get help with your account or anything else in Orlith"),
                                                          app))
                                  .child(std::move(contact).render(window, app)))));
}

}  // namespace workspace::settings::support
