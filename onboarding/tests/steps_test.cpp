// The sign-in steps against the stand-in.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "onboarding/flow/steps.h"
#include "onboarding/screens/address.h"
#include "onboarding/tests/standin_fixture.h"

namespace {

using namespace onboarding::flow;
using api::auth_email::SignInMethod;
using standin::Reply;
using standin::Script;

class Steps : public onboarding_testing::SignInStandIn {};

using onboarding_testing::routes::code_send;
using onboarding_testing::routes::exchange;
using onboarding_testing::routes::lookup;
using onboarding_testing::routes::reset_send;

TEST_F(Steps, TheEmailStepAsksForACodeAndLooksUpOnlyWhenDeliveryIsDown)
{
    auto sent = api::wait(continue_with_email(*client, "ada@example.com"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(std::get<api::auth_email::CodeRequest>(*sent), (api::auth_email::CodeRequest{true, std::chrono::seconds(60)}));
    EXPECT_TRUE(service->requests_to("POST", lookup).empty());

    {
        auto lock = service->lock();
        account().accounts["ada@example.com"] = "google";
    }
    script("POST", code_send, Reply::refusal(503, "email_delivery_unavailable", "down"));
    auto looked = api::wait(continue_with_email(*client, "ada@example.com"));
    ASSERT_TRUE(looked);
    auto const& answer = std::get<LookUpAnswer>(*looked);
    ASSERT_TRUE(answer && answer->account && answer->account->method);
    EXPECT_EQ(answer->account->method->kind(), SignInMethod::Google);

    // Any other failure of the code request is the step's refusal, and nothing is looked up.
    service->clear_records();
    script("POST", code_send, Reply::refusal(429, "email_rate_limited", "slow down"));
    auto limited = api::wait(continue_with_email(*client, "ada@example.com"));
    ASSERT_FALSE(limited);
    EXPECT_EQ(limited.error().message(), "Too many emails sent. Please wait a few minutes before requesting another.");
    EXPECT_TRUE(service->requests_to("POST", lookup).empty());
}

TEST_F(Steps, TheLookUpTellsTheAccountOrNothingOrRefuses)
{
    {
        auto lock = service->lock();
        account().accounts["none@example.com"] = nullptr;
        account().accounts["blank@example.com"] = "   ";
        account().accounts["g@example.com"] = " google ";
        account().accounts["G@example.com"] = "Google";
    }
    auto const method_of = [&](std::string email) -> std::optional<SignInMethod> {
        auto answer = api::wait(look_up(*client, email));
        EXPECT_TRUE(answer && *answer && (*answer)->account) << email;
        return answer && *answer && (*answer)->account ? (*answer)->account->method : std::nullopt;
    };
    EXPECT_EQ(method_of("none@example.com"), std::nullopt);
    EXPECT_EQ(method_of("blank@example.com"), std::nullopt);
    EXPECT_EQ(method_of("g@example.com")->kind(), SignInMethod::Google);
    EXPECT_EQ(method_of("G@example.com")->kind(), SignInMethod::Other);
    EXPECT_EQ(method_of("G@example.com")->word(), "Google");

    auto nobody = api::wait(look_up(*client, "new@example.com"));
    ASSERT_TRUE(nobody && *nobody);
    EXPECT_EQ((*nobody)->account, std::nullopt);

    struct Case {
        Script script;
        bool tells_nothing;
        std::string_view sentence;
    };
    Case const cases[] = {
        {Script::respond(Reply::json(200, R"({"provider":"google"})")), true, ""},
        {Script::respond(Reply::json(200, "not json")), true, ""},
        {Script::respond(Reply::empty(503)), true, ""},
        {Script::respond(Reply::refusal(500, "boom", "x")), true, ""},
        {Script::drop(), true, ""},
        {Script::respond(Reply::refusal(400, "invalid_email", "x")), false, "Please enter a valid email address."},
        {Script::respond(Reply::empty(401)), false, "Your session has expired. Please sign in again."},
        {Script::respond(Reply::empty(429)), false, "Too many attempts. Please wait a moment before trying again."},
    };
    for (auto const& c : cases) {
        script("POST", lookup, c.script);
        auto answer = api::wait(look_up(*client, "ada@example.com"));
        if (c.tells_nothing) {
            ASSERT_TRUE(answer);
            EXPECT_EQ(*answer, std::nullopt);
        } else {
            ASSERT_FALSE(answer);
            EXPECT_EQ(answer.error().message(), c.sentence);
        }
    }
}

TEST_F(Steps, ACodeCheckSignsInWithTheServicesCustomToken)
{
    ASSERT_TRUE(api::wait(client->send_email_code("new@example.com")));
    auto wrong = api::wait(verify_code(*client, *firebase, "new@example.com", "000000"));
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().message(), "That code is invalid or expired. Check the code and try again.");

    auto signed_in = api::wait(verify_code(*client, *firebase, "new@example.com", "123456"));
    ASSERT_TRUE(signed_in) << signed_in.error().debug();
    EXPECT_TRUE(signed_in->new_user);
    EXPECT_EQ(signed_in->session.email, "new@example.com");
    auto const verify = service->requests_to("POST", "/api/v1/auth/email-code/verify");
    ASSERT_FALSE(verify.empty());
    EXPECT_EQ(verify.back().body, R"({"email":"new@example.com","code":"123456"})");

    // A reply without "custom_token" is unreadable; one without "is_new_user" is a returning account.
    script("POST", "/api/v1/auth/email-code/verify", Reply::json(200, R"({"is_new_user":true})"));
    auto unreadable = api::wait(verify_code(*client, *firebase, "new@example.com", "123456"));
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().debug(), "Service(Decode)");
    {
        auto lock = service->lock();
        identity().custom_tokens["t-1"] = "new@example.com";
    }
    script("POST", "/api/v1/auth/email-code/verify", Reply::json(200, R"({"custom_token":"t-1"})"));
    auto returning = api::wait(verify_code(*client, *firebase, "new@example.com", "123456"));
    ASSERT_TRUE(returning);
    EXPECT_FALSE(returning->new_user);

    script("POST", std::string(standin::IdentityArea::identity_path) + "/accounts:signInWithCustomToken", Reply::json(400, R"({"error":{"message":"TOO_MANY_ATTEMPTS_TRY_LATER"}})"));
    script("POST", "/api/v1/auth/email-code/verify", Reply::json(200, R"({"custom_token":"t-1"})"));
    auto refused = api::wait(verify_code(*client, *firebase, "new@example.com", "123456"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().debug(), "Firebase(TooManyAttempts)");
}

TEST_F(Steps, APasswordSignInOrACodeForAnUnverifiedAddress)
{
    {
        auto lock = service->lock();
        identity().accounts["ada@example.com"] = {"user_9", " pass word ", true};
        identity().accounts["new@example.com"] = {"user_10", "secret123", false};
    }
    auto signed_in = api::wait(sign_in_with_password(*firebase, *client, "ada@example.com", " pass word "));
    ASSERT_TRUE(signed_in);
    EXPECT_FALSE(std::get<SignedInAnswer>(*signed_in).new_user);

    auto wrong = api::wait(sign_in_with_password(*firebase, *client, "ada@example.com", "pass word"));
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().message(), "Invalid email or password. Please check your credentials and try again.");

    auto unverified = api::wait(sign_in_with_password(*firebase, *client, "new@example.com", "secret123"));
    ASSERT_TRUE(unverified);
    EXPECT_TRUE(std::get<api::auth_email::CodeRequest>(*unverified).sent);

    script("POST", code_send, Reply::refusal(429, "email_rate_limited", "x"));
    auto unsent = api::wait(sign_in_with_password(*firebase, *client, "new@example.com", "secret123"));
    ASSERT_FALSE(unsent);
    EXPECT_EQ(unsent.error().kind(), onboarding::refusal::Refusal::Kind::Service);
}

TEST_F(Steps, AccountCreationChecksThePolicyFirst)
{
    // The stand-in's policy: at least 8 characters with a number.
    auto short_one = api::wait(create_account(*firebase, "new@example.com", "abc"));
    ASSERT_FALSE(short_one);
    EXPECT_EQ(short_one.error().message(), "Password must be at least 8 characters long and include a number.");
    EXPECT_TRUE(service->requests_to("POST", std::string(standin::IdentityArea::identity_path) + "/accounts:signUp").empty());

    ASSERT_TRUE(api::wait(create_account(*firebase, "new@example.com", "abcdefg1")));
    // The same address again counts as created: the answer does not tell that it exists.
    ASSERT_TRUE(api::wait(create_account(*firebase, "new@example.com", "abcdefg1")));

    {
        auto lock = service->lock();
        identity().password_policy = R"({"customStrengthOptions":{"containsNonAlphanumericCharacter":true}})";
    }
    auto special = api::wait(create_account(*firebase, "x@example.com", "abc!def?"));
    ASSERT_FALSE(special);
    EXPECT_EQ(special.error().message(), "Password must include a special character.");

    script("GET", std::string("/identity/v2/passwordPolicy"), Script::drop());
    auto unreachable = api::wait(create_account(*firebase, "x@example.com", "abcdefg1"));
    ASSERT_FALSE(unreachable);
    EXPECT_EQ(unreachable.error().debug(), "Firebase(Transport)");
}

// Addresses the entry screen lets through reach the identity service, which refuses those that are
// no address; creating the account then says so rather than calling the credentials wrong.
TEST_F(Steps, AnAddressTheIdentityServiceCannotTakeIsSaidToBeInvalid)
{
    struct Case {
        char const* address;
        bool taken;
    };
    for (auto const& [address, taken] : {Case{"nell..smith@example.com", false}, Case{".nell@example.com", false},
                                         Case{"nell@exa_mple.com", false}, Case{"nell@-example.com", false},
                                         Case{"nell@example.c0m", false}, Case{"nell(work)@example.com", false},
                                         Case{"o'brien+drafts@mail.example.co", true}}) {
        SCOPED_TRACE(address);
        ASSERT_TRUE(onboarding::screens::is_email(address)) << "the entry screen lets it through";
        auto made = api::wait(create_account(*firebase, address, "abcdefg1"));
        EXPECT_EQ(made.has_value(), taken);
        if (!taken && !made) {
            EXPECT_EQ(made.error().message(), "Please enter a valid email address.");
            EXPECT_EQ(made.error().debug(), "MalformedAddress");
        }
        auto lock = service->lock();
        EXPECT_EQ(identity().accounts.contains(address), taken);
    }
}

TEST_F(Steps, AResetLinkIsSentAlsoForAnUnknownAddress)
{
    ASSERT_TRUE(api::wait(send_password_reset(*client, "ada@example.com")));
    EXPECT_EQ(service->requests_to("POST", reset_send).back().body, R"({"email":"ada@example.com"})");
    script("POST", reset_send, Reply::refusal(404, "user_not_found", "x"));
    EXPECT_TRUE(api::wait(send_password_reset(*client, "nobody@example.com")));
    struct Case {
        Reply reply;
        std::string_view sentence;
    };
    Case const cases[] = {
        {Reply::json(200, ""), "Something went wrong. Please try again."},
        {Reply::json(200, "\"sent\""), "Something went wrong. Please try again."},
        {Reply::empty(429), "Too many attempts. Please wait a moment before trying again."},
        {Reply::empty(404), "Something went wrong. Please try again."},
    };
    for (auto const& c : cases) {
        script("POST", reset_send, c.reply);
        auto sent = api::wait(send_password_reset(*client, "ada@example.com"));
        ASSERT_FALSE(sent);
        EXPECT_EQ(sent.error().message(), c.sentence);
    }
    script("POST", reset_send, Reply::json(200, "[]"));
    EXPECT_TRUE(api::wait(send_password_reset(*client, "ada@example.com")));
}

TEST_F(Steps, ATicketIsTradedForASessionAndA401IsTheTicketsOwnRefusal)
{
    {
        auto lock = service->lock();
        account().desktop_ticket = "ticket-1";
        account().desktop_ticket_email = "ada@example.com";
        account().desktop_ticket_new_user = true;
    }
    auto signed_in = api::wait(exchange_ticket(*client, *firebase, "ticket-1"));
    ASSERT_TRUE(signed_in) << signed_in.error().debug();
    EXPECT_TRUE(signed_in->new_user);
    EXPECT_EQ(signed_in->session.email, "ada@example.com");
    EXPECT_EQ(service->requests_to("POST", exchange).back().body, R"({"ticket":"ticket-1"})");

    auto used = api::wait(exchange_ticket(*client, *firebase, "ticket-1"));
    ASSERT_FALSE(used);
    EXPECT_EQ(used.error().message(), "This sign-in link is invalid or has expired. Sign in again.");

    script("POST", exchange, Reply::refusal(403, "revoked_token", "x"));
    auto forbidden = api::wait(exchange_ticket(*client, *firebase, "ticket-1"));
    ASSERT_FALSE(forbidden);
    EXPECT_EQ(forbidden.error().message(), "Your session has been revoked. Please sign in again.");
}

// What a browser reads back from a plain HTTP GET: the whole reply as text.
std::string browser_get(std::string const& origin, std::string const& target)
{
    auto const url = api::Url::parse(origin).value();
    int const fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(*url.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0) {
        ::close(fd);
        return {};
    }
    std::string const request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    (void)!::write(fd, request.data(), request.size());
    std::string reply;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        reply.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return reply;
}

TEST_F(Steps, TheBrowserSignInPageReturnsATicketAndTheStateItWasGiven)
{
    auto const reply = browser_get(service->http_origin(), "/auth/desktop?provider=google&state=abc123");
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 302")) << reply;
    EXPECT_NE(reply.find("orlith://auth/callback?ticket=browser-ticket-1&state=abc123\r\n"), std::string::npos) << reply;
    auto signed_in = api::wait(exchange_ticket(*client, *firebase, "browser-ticket-1"));
    ASSERT_TRUE(signed_in) << signed_in.error().debug();
    EXPECT_EQ(signed_in->session.email, "writer@example.com");
}

}  // namespace
