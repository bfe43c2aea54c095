// The controls several sign-in screens share.

#include "onboarding/screens/controls.h"

#include "onboarding/layout/frame.h"
#include "ui/icon/logo.h"

namespace onboarding::screens {

namespace {

ui::button::Button button(vorn::ElementId id, std::string_view label, ui::ControlSize size, ui::button::ButtonVariant variant,
                          ui::button::ButtonTone tone)
{
    ui::button::Button made(std::move(id), util::SharedString::from_static(label));
    made.size = size;
    made.variant = variant;
    made.tone = tone;
    made.dark = false;
    made.full_width = size == ui::ControlSize::Huge;
    return made;
}

}  // namespace

ui::button::Button main_action(vorn::ElementId id, std::string_view label, bool busy, bool spinner)
{
    auto made = button(std::move(id), label, ui::ControlSize::Huge, ui::button::ButtonVariant::Primary, ui::button::ButtonTone::Own);
    made.disabled = busy;
    made.loading = spinner;
    return made;
}

ui::button::Button alternative_button(vorn::ElementId id, std::string_view label, bool busy)
{
    auto made = button(std::move(id), label, ui::ControlSize::Huge, ui::button::ButtonVariant::Secondary, ui::button::ButtonTone::Muted);
    made.disabled = busy;
    return made;
}

ui::button::Button quiet_large(vorn::ElementId id, std::string_view label, bool disabled)
{
    auto made = button(std::move(id), label, ui::ControlSize::Huge, ui::button::ButtonVariant::Ghost, ui::button::ButtonTone::Strong);
    made.disabled = disabled;
    return made;
}

ui::button::Button quiet_small(vorn::ElementId id, std::string_view label, bool busy)
{
    auto made = button(std::move(id), label, ui::ControlSize::Tiny, ui::button::ButtonVariant::Ghost, ui::button::ButtonTone::Strong);
    made.disabled = busy;
    return made;
}

vorn::Div alternative(ui::button::Button button, vorn::App& app)
{
    return layout::column(1.5f).mt(vorn::rems(0.5f)).child(layout::divider(app)).child(std::move(button));
}

ui::button::Button back_button(bool busy, vorn::Context<SignIn>& cx)
{
    auto back = quiet_large("back", "Back", busy);
    back.on_click = cx.listener<vorn::ClickEvent>([](SignIn& view, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<SignIn>& cx) {
        view.return_to_entry(window, cx);
    });
    return back;
}

Field email_field(std::string_view address, bool disabled, vorn::App& app)
{
    return app.new_entity<ui::text_field::TextField>([&](vorn::Context<ui::text_field::TextField>& cx) {
        auto field = ui::text_field::TextField(util::SharedString::from_static("Email"), cx).with_text(address);
        field.placeholder = util::SharedString::from_static("No email selected");
        field.appearance = false;
        field.read_only = true;
        field.set_disabled(disabled, cx);
        return field;
    });
}

Field password_field(vorn::App& app)
{
    return app.new_entity<ui::text_field::TextField>([](vorn::Context<ui::text_field::TextField>& cx) {
        auto field = ui::text_field::TextField(util::SharedString::from_static("Password"), cx).secret();
        field.placeholder = util::SharedString::from_static("••••••••••••");
        field.appearance = false;
        return field;
    });
}

ui::icon_button::IconButton password_toggle(Field const& field, bool busy, vorn::App& app)
{
    // A field that is not secret counts as masked, and its toggle changes nothing.
    bool const shown = field.read(app).content.secret == false;
    ui::icon_button::IconButton toggle("password-visibility", util::SharedString::from_static(shown ? "Hide password" : "Show password"),
                                       shown ? ui::icon::IconName::Eye : ui::icon::IconName::EyeOff);
    toggle.icon_size = 1.25f;
    toggle.size = ui::ControlSize::Medium;
    toggle.disabled = busy;
    if (shown) {
        toggle.toggled = true;
    }
    toggle.on_click = [field, shown](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
        field.update(app, [&](ui::text_field::TextField& f, vorn::Context<ui::text_field::TextField>& cx) {
            if (f.content.secret.has_value()) {
                f.set_hidden(shown, cx);
            }
        });
    };
    return toggle;
}

ui::button::Button provider_button(Provider provider, bool busy, vorn::Context<SignIn>& cx)
{
    auto made = alternative_button(vorn::ElementId(util::SharedString::from_static(provider_id(provider))), provider_label(provider), busy);
    made.leading = vorn::into_any_element(ui::icon::Logo{1.25f, 1.25f, layout::light(cx).text,
                                                         provider == Provider::Google ? ui::icon::LogoName::Google : ui::icon::LogoName::Apple});
    made.on_click = cx.listener<vorn::ClickEvent>(
        [provider](SignIn& view, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<SignIn>& cx) { view.open_provider(provider, window, cx); });
    return made;
}

}  // namespace onboarding::screens
