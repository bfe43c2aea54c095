// Refused callback tickets and what they log.

#include <gtest/gtest.h>

#include "onboarding/flow/ticket_admission.h"
#include "testing/log/test_log.h"

namespace {

using namespace onboarding::flow;
using namespace std::chrono_literals;

TEST(TicketAdmission, RefusedLinksShowTheTicketSentenceAndLogNoSecret)
{
    runtime::Instant const now{std::chrono::hours(2)};
    TicketGuard guard;
    auto const unasked = admit_ticket(guard, "state-of-an-attacker-0001", now);
    ASSERT_TRUE(unasked);
    EXPECT_EQ(unasked->message(), "This sign-in link is invalid or has expired. Sign in again.");

    auto const state = guard.begin(now);
    auto const other = admit_ticket(guard, "state-of-an-attacker-0001", now + 1s);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->kind(), onboarding::refusal::Refusal::Kind::Ticket);
    EXPECT_EQ(admit_ticket(guard, state, now + 2s), std::nullopt);

    EXPECT_TRUE(test_log::no_secret_logged({"state-of-an-attacker-0001", state}));
}

TEST(TicketAdmission, TheRefusalWarningNamesKindStatusAndReasonOnly)
{
    auto const key = "AIzaStandInKeyStandInKeyStandInKey00000";
    auto const http = api::HttpError{api::HttpError::Kind::Connect,
                                     std::string("https://id.example/v1/accounts:signInWithPassword?key=") + key};
    log_refused(onboarding::refusal::Refusal::firebase(auth::AuthError::transport(http)));
    log_refused(onboarding::refusal::Refusal::service(api::ApiError::transport(http)));
    api::Rejection rejection;
    rejection.status = 401;
    rejection.code = "expired_token";
    rejection.message = "custom token ct-0123456789 has expired";
    log_refused(onboarding::refusal::Refusal::service(api::ApiError::rejected(rejection)));
    EXPECT_TRUE(test_log::no_secret_logged({key, "ct-0123456789", "signInWithPassword"}));
}

}  // namespace
