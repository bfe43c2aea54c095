#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/account.h"
#include "api/setup_onboarding.h"
#include "onboarding/setup/birth_date.h"
#include "theme/easing.h"

// The set-up's questions and what "Continue" makes of each answer, apart from the view: the
// texts, the two choice tables, the check of an answer and the bodies its save sends, and the
// shake that answers a missing one.
namespace onboarding::setup {

enum class SetupStep : std::uint8_t { Loading, Name, Birthday, WritingType, HelpArea };

struct Choice {
    std::string_view label;  // also the value saved
    std::string_view description;
};

// The five kinds of writing on `WritingType`, the four areas of help on `HelpArea`, none else.
std::span<Choice const> choices(SetupStep step);

std::string_view title(SetupStep step);
std::string subtitle(SetupStep step, DateOrder order);

// What the writer has given so far.
struct Answers {
    std::string_view name;      // the name field's text as held
    std::string_view birthday;  // the birthday field's text as held
    DateOrder order = DateOrder::MonthFirst;
    std::chrono::year_month_day today;  // in UTC
    std::optional<std::string_view> writing_type;
    std::optional<std::string_view> help_area;
    api::setup_onboarding::Entry entry;
    std::optional<std::string_view> pending_name;  // a provider's name still to be saved
};

using Body = std::variant<api::account::ProfileUpdate, api::setup_onboarding::SetupOnboardingUpdate>;

// An answer refused before anything is sent: the message under the question, and a shake.
struct Rejected {
    std::string_view message;
};

// An answer to save: the request that decides whether the set-up moves on, the requests sent
// alongside it whose failure is only logged (the birthday's entry and pending name), the message
// when the save fails, and the next step (none after the last).
struct Save {
    Body body;
    std::vector<Body> alongside;
    std::string_view failure;
    std::optional<SetupStep> next;
};

std::variant<Rejected, Save> examine(SetupStep step, Answers const& answers);

// Whether "Continue" takes a click: a name or birthday with something besides white space, any
// writing step, and the help step once an area is chosen.
bool can_continue(SetupStep step, std::string_view field_text, bool help_area_chosen);

// The shake's curve and its horizontal offset at eased progress `p`: 0, -a, +a, -a, 0, mirrored
// for odd counts so that successive shakes start to alternate sides.
inline constexpr theme::Easing shake_easing{0.2f, 0.8f, 0.2f, 1.0f};
float shake_offset(float p, float amplitude, std::uint64_t counter);

}  // namespace onboarding::setup
