#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "api/account.h"
#include "api/error.h"
#include "api/setup_onboarding.h"
#include "auth/error.h"
#include "onboarding/setup/answers.h"

// What the set-up makes of what the service knows before the first question.
namespace onboarding::setup {

// Why a request of the set-up gave no record.
enum class Failure : std::uint8_t { SessionEnded, Failed };

// A token failure: the session's end is told apart from everything else.
Failure failure_of(auth::AuthError const& error);

// After the set-up record was read: the set-up ends (finished before, or not readable), the
// session has ended, or the name is read next with how the writer came.
struct Finish {};
struct SessionOver {};
struct ReadName {
    api::setup_onboarding::Entry entry;
};
using AfterRecord = std::variant<Finish, SessionOver, ReadName>;
AfterRecord after_record(std::variant<std::optional<api::setup_onboarding::SetupOnboarding>, Failure> const& read);

// The first question once the name has been looked for: a usable profile name skips the name
// question; else a provider's display name does, and is kept to be saved with the birthday.
struct FirstQuestion {
    SetupStep step;
    std::optional<std::string> pending_name;
    friend bool operator==(FirstQuestion const&, FirstQuestion const&) = default;
};
FirstQuestion first_question(std::optional<api::account::Profile> const& profile,
                             std::optional<std::string> const& display_name);

}  // namespace onboarding::setup
