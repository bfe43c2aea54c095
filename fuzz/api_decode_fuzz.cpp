#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "api/auth_refusal.h"
#include "api/client.h"
#include "api/rejection.h"

// Replies come from the network. Whatever the bytes, every account record's reader answers the
// record or an error, and a refused reply's envelope is read whole or not at all.
namespace {

template <typename T>
void read_as(std::string_view body)
{
    auto record = api::decode<T>(200, body);
    if (!record) {
        (void)record.error().debug();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    auto const status = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
    std::string_view const body(reinterpret_cast<char const*>(data + 2), size - 2);

    auto const rejection = api::Rejection::from_response(status, body);
    bool const all = rejection.code && rejection.message && rejection.request_id;
    bool const none = !rejection.code && !rejection.message && !rejection.request_id;
    if (rejection.status != status || !(all || none)) {
        std::abort();
    }
    (void)fmt::format("{}", rejection);
    (void)rejection.reason();
    (void)api::auth_refusal::AuthRefusal::of(rejection);

    // A refused status must give the refusal, whatever the body.
    auto refused = api::decode<api::account::ProfileReply>(status, body);
    if (static_cast<std::uint16_t>(status - 200) >= 100 && (refused || !refused.error().rejection())) {
        std::abort();
    }

    read_as<api::account::ProfileReply>(body);
    read_as<api::auth_email::CodeReply>(body);
    read_as<api::auth_email::LookupReply>(body);
    read_as<api::auth_email::VerifyReply>(body);
    read_as<api::auth_email::ResetReply>(body);
    read_as<api::desktop_auth::ExchangeReply>(body);
    read_as<api::setup_onboarding::SetupOnboardingReply>(body);
    read_as<api::email_change::SendReply>(body);
    read_as<api::email_change::VerifyReply>(body);
    read_as<api::security::StatusReply>(body);
    read_as<api::security::DeletionReply>(body);
    read_as<api::feedback::FeedbackReply>(body);
    read_as<api::collaboration_grants::GrantReply>(body);
    read_as<api::realtime_tickets::TicketReply>(body);
    read_as<api::preferences::PreferencesReply>(body);
    read_as<api::voice_seed::VoiceSeedReply>(body);
    read_as<api::project_voice::ProjectVoiceReply>(body);
    read_as<api::result_ratings::ResultRating>(body);
    read_as<api::newsletter::PreferencesReply>(body);
    read_as<api::share_links::ShareLink>(body);
    read_as<api::share_links::Done>(body);
    return 0;
}
