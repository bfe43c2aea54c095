// The sign-in requests and the set-up answers against the stand-in.

#include <gtest/gtest.h>

#include "api/auth_refusal.h"
#include "api/tests/standin_fixture.h"

namespace {

using api::ApiError;
using api::auth_email::SignInMethod;
using api::setup_onboarding::EntrySource;
using api::testing_support::StandIn;
using api::testing_support::wait;

using SignInRequests = StandIn;

// Five sign-in calls run first, and the loop over `sent` then checks what each one put on the
// wire. The order matters because `only` expects exactly one recorded request for a path, so a
// second call to an endpoint has to wait until that loop is done.
TEST_F(SignInRequests, AskForACodeCheckItAndExchangeATicketWithoutAToken)
{
    auto code = wait(client->send_email_code("ada@example.com"));
    ASSERT_TRUE(code) << code.error().debug();
    EXPECT_EQ(*code, (api::auth_email::CodeRequest{true, std::chrono::seconds(60)}));

    auto verified = wait(client->verify_email_code("ada@example.com", "123456"));
    ASSERT_TRUE(verified) << verified.error().debug();
    EXPECT_EQ(*verified, (api::auth_email::VerifyReply{"custom-token-for-ada@example.com", true}));

    auto found = wait(client->look_up_email("ada@example.com"));
    // Two questions in one: `found` tells whether the call succeeded, `*found` whether an account
    // exists. Both must hold before the next line reaches through them.
    ASSERT_TRUE(found && *found);
    EXPECT_EQ((*found)->method->kind(), SignInMethod::Email);

    ASSERT_TRUE(wait(client->send_password_reset("ada@example.com")));

    {
        // The ticket is put into the service's shared state under its lock. The inner block ends
        // that lock before the exchange is sent, so the wait below does not run while the test
        // still holds the state.
        auto guard = service->lock();
        account().desktop_ticket = "ticket-1";
    }
    auto exchanged = wait(client->exchange_desktop_ticket("ticket-1"));
    ASSERT_TRUE(exchanged) << exchanged.error().debug();
    EXPECT_EQ(*exchanged, (api::desktop_auth::ExchangeReply{"custom-token-from-ticket", false}));

    struct Sent {
        std::string_view path;
        std::string_view body;
    };
    // Bodies are compared as text, so key order and spacing count: `email` has to come before
    // `code`.
    Sent const sent[] = {
        {"auth/email-code/send", R"({"email":"ada@example.com"})"},
        {"auth/email-code/verify", R"({"email":"ada@example.com","code":"123456"})"},
        {"auth/email-lookup", R"({"email":"ada@example.com"})"},
        {"auth/password-reset/send", R"({"email":"ada@example.com"})"},
        {"desktop/auth/exchange", R"({"ticket":"ticket-1"})"},
    };
    for (auto const& s : sent) {
        auto const request = only("POST", s.path);
        EXPECT_EQ(request.body, s.body) << s.path;
        EXPECT_EQ(request.header("Content-Type"), "application/json") << s.path;
        EXPECT_FALSE(request.header("Authorization")) << s.path;
    }

    // Tried last on purpose: it is the second request to auth/email-code/verify, and before the
    // loop it would make `only` find two.
    auto wrong = wait(client->verify_email_code("ada@example.com", "000000"));
    ASSERT_FALSE(wrong);
    // `rejection()` gives a pointer, which is null for a failure that is not a refusal by the
    // service, so it is asserted before being dereferenced.
    ASSERT_TRUE(wrong.error().rejection());
    EXPECT_EQ(api::auth_refusal::AuthRefusal::of(*wrong.error().rejection()), api::auth_refusal::AuthRefusal::InvalidCode);
}

TEST_F(SignInRequests, ReadsTheLookUpAsTheAccountAndItsMethod)
{
    struct Case {
        std::string reply;
        // An empty outer value means no account, an empty inner one an account without a named
        // method. A bare `std::nullopt` would empty the outer level, so the rows for the second
        // case spell out an empty `std::optional<SignInMethod::Kind>()`.
        std::optional<std::optional<SignInMethod::Kind>> account;  // none: no account; then the method
        std::string word;
    };
    // A provider beside `"exists":false` is ignored. Missing, null and blank providers all read as
    // no method. Blanks around a word are trimmed, so " google " is Google, but case counts:
    // "Google" becomes Other and keeps its own word.
    Case const cases[] = {
        {R"({"exists":false,"provider":"google"})", std::nullopt, ""},
        {R"({"exists":true})", std::optional<SignInMethod::Kind>(), ""},
        {R"({"exists":true,"provider":null})", std::optional<SignInMethod::Kind>(), ""},
        {R"({"exists":true,"provider":"  \t "})", std::optional<SignInMethod::Kind>(), ""},
        {R"({"exists":true,"provider":" google "})", SignInMethod::Google, "google"},
        {R"({"exists":true,"provider":"apple"})", SignInMethod::Apple, "apple"},
        {R"({"exists":true,"provider":"Google"})", SignInMethod::Other, "Google"},
        {R"({"exists":true,"provider":"github"})", SignInMethod::Other, "github"},
    };
    for (auto const& c : cases) {
        script("POST", "auth/email-lookup", standin::Reply::json(200, c.reply));
        auto found = wait(client->look_up_email("ada@example.com"));
        ASSERT_TRUE(found) << c.reply;
        ASSERT_EQ(found->has_value(), c.account.has_value()) << c.reply;
        // Without an account `*found` is empty, so the checks on its method have to be skipped.
        if (!c.account) {
            continue;
        }
        auto const& method = (*found)->method;
        ASSERT_EQ(method.has_value(), c.account->has_value()) << c.reply;
        if (method) {
            EXPECT_EQ(method->kind(), **c.account) << c.reply;
            EXPECT_EQ(method->word(), c.word) << c.reply;
        }
    }
}

TEST_F(SignInRequests, ReadsRepliesStrictly)
{
    struct Case {
        std::string path;
        std::string reply;
        bool readable;
    };
    // The cool-down must be present, whole and not negative, so 0 passes while -1 and 1.5 fail.
    // `custom_token` is required, `is_new_user` may be missing, and unknown keys are skipped. A
    // password reset's reply carries nothing to read, yet a body that is there must be an object:
    // `[]` fails.
    Case const cases[] = {
        {"auth/email-code/send", R"({"sent":false,"cooldown_seconds":0})", true},
        {"auth/email-code/send", R"({"sent":true})", false},
        {"auth/email-code/send", R"({"sent":true,"cooldown_seconds":-1})", false},
        {"auth/email-code/send", R"({"sent":true,"cooldown_seconds":1.5})", false},
        {"auth/email-code/verify", R"({"custom_token":"t"})", true},
        {"auth/email-code/verify", R"({"is_new_user":true})", false},
        {"desktop/auth/exchange", R"({"custom_token":"t","extra":{}})", true},
        {"desktop/auth/exchange", R"({})", false},
        {"auth/password-reset/send", R"({"anything":[1,2]})", true},
        {"auth/password-reset/send", R"([])", false},
        {"auth/password-reset/send", "", true},  // an empty 2xx body where nothing is expected
        // Judged whole: a key the record skips may not come twice, nor a number past a double's range.
        {"auth/email-code/send", R"({"sent":true,"cooldown_seconds":0,"note":1,"note":2})", false},
        {"desktop/auth/exchange", R"({"custom_token":"t","extra":{"k":1,"k":2}})", false},
        {"auth/email-code/verify", R"({"custom_token":"t","age":1e400})", false},
        {"auth/password-reset/send", R"({"anything":1,"anything":2})", false},
    };
    for (auto const& c : cases) {
        script("POST", c.path, standin::Reply::json(200, c.reply));
        // Starts as something other than Decode, so the check on the kind below cannot pass on the
        // starting value.
        ApiError::Kind kind = ApiError::Kind::Rejected;
        bool ok = false;
        // Generic because the four calls give different result types; it keeps just the two facts
        // the checks need.
        auto note = [&](auto const& outcome) {
            ok = outcome.has_value();
            if (!ok) {
                kind = outcome.error().kind();
            }
        };
        if (c.path == "auth/email-code/send") {
            note(wait(client->send_email_code("ada@example.com")));
        } else if (c.path == "auth/email-code/verify") {
            note(wait(client->verify_email_code("ada@example.com", "1")));
        } else if (c.path == "desktop/auth/exchange") {
            note(wait(client->exchange_desktop_ticket("t")));
        } else {
            // Whatever path has no branch above lands here. A row for another endpoint needs its
            // own branch, or the test would script one path and call a different one.
            note(wait(client->send_password_reset("ada@example.com")));
        }
        EXPECT_EQ(ok, c.readable) << c.path << " " << c.reply;
        if (!ok) {
            // A 200 reply that cannot be read has to be told apart from a refusal and from a
            // connection failure.
            EXPECT_EQ(kind, ApiError::Kind::Decode) << c.path << " " << c.reply;
        }
    }
    // The table above checks only whether a reply is readable. This call also looks at the value a
    // missing `is_new_user` takes, which is false.
    auto verified = [&] {
        script("POST", "auth/email-code/verify", standin::Reply::json(200, R"({"custom_token":"t"})"));
        return wait(client->verify_email_code("a@example.com", "1"));
    }();
    ASSERT_TRUE(verified);
    EXPECT_FALSE(verified->is_new_user);
}

TEST_F(SignInRequests, KeepsTheSetUpAnswers)
{
    auto none = wait(client->setup_onboarding(token));
    ASSERT_TRUE(none) << none.error().debug();
    // The call succeeds and holds nothing: having no answers yet is not an error.
    EXPECT_FALSE(*none);

    using api::setup_onboarding::SetupOnboardingUpdate;
    // An update returns the record as it now stands, so the checks read the reply without fetching
    // it again.
    auto joined = wait(client->update_setup_onboarding(
        token, SetupOnboardingUpdate::of_entry({EntrySource::Joined, "someone", "Some One"})));
    ASSERT_TRUE(joined) << joined.error().debug();
    EXPECT_EQ(joined->entry_source, EntrySource::Joined);
    EXPECT_FALSE(joined->completed_at);

    auto done = wait(client->update_setup_onboarding(
        token, SetupOnboardingUpdate::completion({EntrySource::Invited, "u_1", "Grace"}, "novel", "plot")));
    ASSERT_TRUE(done) << done.error().debug();
    EXPECT_EQ(done->inviter_name, "Grace");
    ASSERT_TRUE(done->completed_at);
    // The request says just `"completed":true` and carries no time, as `patches[1]` shows, so this
    // instant was read from the reply.
    EXPECT_EQ(util::format_rfc3339(*done->completed_at), "2026-01-02T03:04:05Z");

    SetupOnboardingUpdate birthday;
    birthday.birth_date = std::chrono::year(1990) / 3 / 7;
    ASSERT_TRUE(wait(client->update_setup_onboarding(token, birthday)));
    // An update with no field set is still sent, as a PATCH whose body is `{}`.
    ASSERT_TRUE(wait(client->update_setup_onboarding(token, {})));

    // `requests_to` takes the full path, while `only` and `script` put /api/v1/ in front
    // themselves.
    auto const patches = service->requests_to("PATCH", "/api/v1/me/setup-onboarding");
    // Asserted because the indexes below would otherwise run past the end; they follow the order
    // of the four updates above.
    ASSERT_EQ(patches.size(), 4u);
    // A Joined entry writes both inviter fields as null, although `of_entry` was handed "someone"
    // and "Some One". Fields that were not set, such as the birth date, are left out instead of
    // being written as null.
    EXPECT_EQ(patches[0].body, R"({"entry_source":"joined","inviter_name":null,"inviter_user_id":null})");
    EXPECT_EQ(patches[1].body, R"({"entry_source":"invited","inviter_name":"Grace","inviter_user_id":"u_1",)"
                               R"("writing_type":"novel","help_area":"plot","completed":true})");
    EXPECT_EQ(patches[2].body, R"({"birth_date":"1990-03-07"})");
    EXPECT_EQ(patches[3].body, "{}");
    for (auto const& patch : patches) {
        EXPECT_EQ(patch.header("Authorization"), "Bearer token-1");
        EXPECT_EQ(patch.header("Content-Type"), "application/json");
    }
}

TEST_F(SignInRequests, ReadsTheSetUpRecordStrictly)
{
    struct Case {
        std::string reply;
        bool readable;
    };
    // `entry_source` is required and must match a known word exactly, so "referred" and "Joined"
    // are refused, whereas the look-up turns an unknown provider into Other. A null inviter is
    // accepted, and so is a time with a fraction and an offset.
    Case const cases[] = {
        {R"({"onboarding":{"entry_source":"invited","inviter_user_id":null}})", true},
        {R"({"onboarding":{"entry_source":"referred"}})", false},
        {R"({"onboarding":{"entry_source":"Joined"}})", false},
        {R"({"onboarding":{"entry_source":"joined","completed_at":"2024-05-01T12:00:00.5+02:00"}})", true},
        {R"({"onboarding":{"entry_source":"joined","completed_at":"yesterday"}})", false},
        {R"({"onboarding":{}})", false},
    };
    for (auto const& c : cases) {
        script("GET", "me/setup-onboarding", standin::Reply::json(200, c.reply));
        auto read = wait(client->setup_onboarding(token));
        EXPECT_EQ(read.has_value(), c.readable) << c.reply;
    }

    // An update has to come back with a record. A null one is therefore an error here, even though
    // reading the answers may properly find none.
    script("PATCH", "me/setup-onboarding", standin::Reply::json(200, R"({"onboarding":null})"));
    auto update = wait(client->update_setup_onboarding(token, {}));
    ASSERT_FALSE(update);
    EXPECT_EQ(update.error().source(), "the reply holds no setup onboarding");
}

}  // namespace
