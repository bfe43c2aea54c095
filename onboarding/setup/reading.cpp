// The set-up's first question from what the service knows.

#include "onboarding/setup/reading.h"

#include "onboarding/setup/names.h"
#include "util/utf8.h"

namespace onboarding::setup {

Failure failure_of(auth::AuthError const& error)
{
    return error == auth::AuthError::Kind::SessionEnded ? Failure::SessionEnded : Failure::Failed;
}

AfterRecord after_record(std::variant<std::optional<api::setup_onboarding::SetupOnboarding>, Failure> const& read)
{
    if (auto const* failure = std::get_if<Failure>(&read)) {
        if (*failure == Failure::SessionEnded) {
            return SessionOver{};
        }
        // A record that can't be read ends the set-up instead of holding the writer at a question.
        return Finish{};
    }
    // `Failure` has returned above, so the variant holds the record here and `std::get` can't
    // throw.
    auto const& record = std::get<0>(read);
    if (!record) {
        return ReadName{};
    }
    if (record->completed_at) {
        return Finish{};
    }
    return ReadName{{record->entry_source, record->inviter_user_id, record->inviter_name}};
}

FirstQuestion first_question(std::optional<api::account::Profile> const& profile,
                             std::optional<std::string> const& display_name)
{
    if (profile) {
        // A preferred name of white space alone counts as absent and the full name is tried. One
        // that is present but unusable, such as "User", does not fall back to the full name; the
        // display name is looked at next.
        bool const preferred = !util::utf8::trim_white_space(profile->preferred_name).empty();
        if (!first_name(preferred ? profile->preferred_name : profile->full_name).empty()) {
            return {SetupStep::Birthday, std::nullopt};
        }
    }
    if (display_name && !first_name(*display_name).empty()) {
        // The whole display name is kept, not just its first word: " ana   li " is held as "ana
        // li".
        return {SetupStep::Birthday, normalized(*display_name)};
    }
    return {SetupStep::Name, std::nullopt};
}

}  // namespace onboarding::setup
