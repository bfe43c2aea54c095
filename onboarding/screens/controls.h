#pragma once

// The controls several sign-in screens share. Each builder returns a new control for this frame;
// the text fields are entities the screen keeps.

#include <optional>
#include <string_view>

#include "onboarding/flow/sign_in.h"
#include "onboarding/screens/provider.h"
#include "ui/button.h"
#include "ui/icon_button.h"

namespace onboarding::screens {

// The kinds of button the screens use, each at the light appearance and full width but the quiet
// small one: disabled while `busy`.
// Labels are the screens' own fixed texts.
ui::button::Button main_action(vorn::ElementId id, std::string_view label, bool busy, bool spinner);
ui::button::Button alternative_button(vorn::ElementId id, std::string_view label, bool busy);
ui::button::Button quiet_large(vorn::ElementId id, std::string_view label, bool disabled);
ui::button::Button quiet_small(vorn::ElementId id, std::string_view label, bool busy);

// The divider, then the screen's second way on.
vorn::Div alternative(ui::button::Button button, vorn::App& app);
// "Back" to a fresh entry screen.
ui::button::Button back_button(bool busy, vorn::Context<SignIn>& cx);
// The read-only field showing the address being signed in.
Field email_field(std::string_view address, bool disabled, vorn::App& app);
Field password_field(vorn::App& app);
// Shows or hides a secret field's text.
ui::icon_button::IconButton password_toggle(Field const& field, bool busy, vorn::App& app);
// "Continue with Google" / "Continue with Apple".
ui::button::Button provider_button(Provider provider, bool busy, vorn::Context<SignIn>& cx);

}  // namespace onboarding::screens
