#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/client.h"
#include "api/setup_onboarding.h"
#include "auth/signed_in.h"
#include "onboarding/setup/answers.h"
#include "onboarding/setup/birth_date.h"
#include "onboarding/setup/reading.h"
#include "ui/text_field/text_field.h"
#include "util/shared_string.h"
#include "vorn/app/context.h"
#include "vorn/base/focus.h"
#include "vorn/window/window.h"

// The questionnaire between the first sign-in and the workspace: it reads what the service knows of
// the account, asks the questions still open one at a time and saves each answer.
namespace onboarding::setup {

// The view's only event, emitted at most once: go on to the workspace, or back to signing in.
enum class SetupEvent : std::uint8_t { Finished, SessionEnded };

// The line under the question: a missing or invalid answer (which also shakes), or a failed save.
struct Problem {
    enum class Kind : std::uint8_t { Invalid, Unsaved };
    util::SharedString message;
    Kind kind;
};

class SetupOnboarding {
public:
    // Starts reading the account at once; the view shows its loading state meanwhile.
    SetupOnboarding(api::Client client, auth::SignedIn signed_in, vorn::Window& window, vorn::Context<SetupOnboarding>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<SetupOnboarding>& cx);

    // "Continue" and Enter in a field: checks the answer here, then saves it.
    void submit(vorn::Window& window, vorn::Context<SetupOnboarding>& cx);
    // Another question, its problem cleared and the focus on it.
    void go_to(SetupStep step, vorn::Window& window, vorn::Context<SetupOnboarding>& cx);
    void focus_question(vorn::Window& window, vorn::Context<SetupOnboarding>& cx);
    // A click on a card of the choice step shown.
    void choose(std::string_view label, vorn::Context<SetupOnboarding>& cx);

    SetupStep step() const { return step_; }
    std::optional<Problem> const& problem() const { return problem_; }
    std::uint64_t shakes() const { return shakes_; }
    bool busy() const { return task_.has_value(); }
    DateOrder date_order() const { return date_order_; }
    api::setup_onboarding::Entry const& entry() const { return entry_; }
    std::optional<std::string> const& pending_name() const { return pending_name_; }
    std::optional<std::string_view> writing_type() const { return writing_type_; }
    std::optional<std::string_view> help_area() const { return help_area_; }
    std::vector<vorn::FocusHandle> const& choice_focus() const { return choice_focus_; }
    vorn::Entity<ui::text_field::TextField> const& name_field() const { return name_field_; }
    vorn::Entity<ui::text_field::TextField> const& birthday_field() const { return birthday_field_; }
    vorn::FocusHandle const& focus_handle() const { return focus_handle_; }

private:
    void read(vorn::Window& window, vorn::Context<SetupOnboarding>& cx);
    void read_name(vorn::Window& window, vorn::Context<SetupOnboarding>& cx);
    void save(Body body, std::string_view failure, std::optional<SetupStep> next, vorn::Window& window,
              vorn::Context<SetupOnboarding>& cx);
    // The writer's typing reshaped into the birthday's digit groups.
    void edit_birthday(vorn::Context<SetupOnboarding>& cx);
    void field_event(ui::text_field::TextFieldEvent event, bool birthday, vorn::Window& window,
                     vorn::Context<SetupOnboarding>& cx);

    vorn::AnyElement render_choices(vorn::Window& window, vorn::Context<SetupOnboarding>& cx);
    vorn::AnyElement render_controls(bool enabled, vorn::Context<SetupOnboarding>& cx);

    api::Client client_;
    auth::SignedIn signed_in_;
    DateOrder date_order_;
    vorn::Entity<ui::text_field::TextField> name_field_;
    vorn::Entity<ui::text_field::TextField> birthday_field_;
    SetupStep step_ = SetupStep::Loading;
    std::vector<vorn::FocusHandle> choice_focus_;
    vorn::FocusHandle focus_handle_;
    api::setup_onboarding::Entry entry_;
    std::optional<std::string> pending_name_;
    std::optional<Problem> problem_;
    // The reading of the account, or the save of an answer; dropping it drops the answer's arrival.
    std::optional<vorn::Task<void>> task_;
    std::optional<std::string_view> writing_type_;
    std::optional<std::string_view> help_area_;
    std::uint64_t shakes_ = 0;
    std::vector<vorn::Subscription> subscriptions_;
};

// The element `element` shaking sideways for the count `shakes`, or unchanged when `on` is false
// or nothing has been rejected yet. A new count starts the shake afresh.
vorn::AnyElement shaking(std::uint64_t shakes, vorn::AnyElement element, bool on, vorn::Window& window);

}  // namespace onboarding::setup
