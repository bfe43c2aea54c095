// Reading replies: errors by status and body, the nesting limit and the error envelope.

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "api/auth_refusal.h"
#include "api/client.h"
#include "api/preferences.h"
#include "api/rejection.h"
#include "api/setup_onboarding.h"
#include "api/sharing.h"
#include "api/voice.h"

namespace {

using api::ApiError;
using api::account::ProfileReply;

// Wraps inner in depth pairs of square brackets, so nested(2) gives [[0]]. The depth must not be
// negative: cast to size_t it would become a huge count and the string constructor would throw.
std::string nested(int depth, std::string_view inner = "0")
{
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(inner) + std::string(static_cast<std::size_t>(depth), ']');
}

// The status is judged before the body. The same valid profile is Rejected at 199, 300, 404 and 0,
// and reads at 200, 201 and 299. Inside the success range the body must be one whole JSON value,
// with nothing but whitespace around it. A 204 gets no exemption: its empty body is a Decode
// failure, like an empty 200.
TEST(Decode, ClassifiesStatusesAndBodies)
{
    struct Case {
        std::uint16_t status;
        std::string body;
        std::optional<ApiError::Kind> failure;  // none: the record reads
    };
    std::string const profile = R"({"profile":{"full_name":"Ada Lovelace","preferred_name":"Ada"}})";
    // Unknown keys such as photo and extra are skipped, but both names inside a profile must be
    // present, be strings and come once. Records may also arrive as arrays read by position: in
    // [["A","B"]] the outer array stands for the reply and the inner one for its profile. The row
    // with byte 0xff has sound JSON structure and fails because that byte cannot occur in UTF-8.
    Case const cases[] = {
        {200, profile, std::nullopt},
        {201, " \n\t" + profile + " \r\n", std::nullopt},
        {299, profile, std::nullopt},
        {199, profile, ApiError::Kind::Rejected},
        {300, profile, ApiError::Kind::Rejected},
        {404, profile, ApiError::Kind::Rejected},
        {0, profile, ApiError::Kind::Rejected},
        {204, "", ApiError::Kind::Decode},
        {200, "", ApiError::Kind::Decode},
        {200, "   ", ApiError::Kind::Decode},
        {200, profile + "x", ApiError::Kind::Decode},
        {200, profile + profile, ApiError::Kind::Decode},
        {200, "<html></html>", ApiError::Kind::Decode},
        {200, R"({"profile":null,"profile":null})", ApiError::Kind::Decode},
        {200, R"({"profile":{"full_name":"A","preferred_name":"B","full_name":"C"}})", ApiError::Kind::Decode},
        {200, R"({"profile":{"full_name":"A"}})", ApiError::Kind::Decode},
        {200, R"({"profile":{"full_name":"A","preferred_name":null}})", ApiError::Kind::Decode},
        {200, R"({"profile":{"full_name":"A","preferred_name":"B","photo":1},"extra":[1,2]})", std::nullopt},
        {200, R"({"profile":"Ada"})", ApiError::Kind::Decode},
        {200, R"([["A","B"]])", std::nullopt},
        {200, "{\"profile\":{\"full_name\":\"\xff\",\"preferred_name\":\"B\"}}", ApiError::Kind::Decode},
    };
    for (auto const& c : cases) {
        auto result = api::decode<ProfileReply>(c.status, c.body);
        if (!c.failure) {
            // The text after << is evaluated only when the check fails, so error() is not called
            // on a result that holds a value.
            EXPECT_TRUE(result) << c.status << " " << c.body << " " << result.error().debug();
        } else {
            // ASSERT leaves the test at once, because the next line calls error(), which needs a
            // result without a value. The rows after such a failure are then not run.
            ASSERT_FALSE(result) << c.status << " " << c.body;
            EXPECT_EQ(result.error().kind(), *c.failure) << c.status << " " << c.body;
        }
    }
}

TEST(Decode, LimitsNestingTo128Levels)
{
    // The outer object counts as one level, so nested gets depth - 1: body(128) is an object
    // holding 127 arrays and still reads, while body(129) holds 128 arrays and is one level too
    // deep.
    auto const body = [](int depth) { return R"({"profile":null,"x":)" + nested(depth - 1) + "}"; };
    EXPECT_TRUE(api::decode<ProfileReply>(200, body(128)));
    auto deep = api::decode<ProfileReply>(200, body(129));
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().decode_error()->message, "recursion limit exceeded");
    // Far deeper input fails the same way without exhausting the stack.
    EXPECT_FALSE(api::decode<ProfileReply>(200, body(100000)));
}

// A decode failure carries two texts. The inner message says what was wrong and where possible
// quotes the value found, while message() stays the same fixed sentence for each of these causes.
TEST(Decode, NamesWhatItExpected)
{
    struct Case {
        std::string body;
        std::string message;
    };
    // A missing field and a null one give different messages. In the last row preferred_name is
    // missing too, yet the repeated full_name is what gets reported, so a duplicate takes
    // precedence over a missing field. The type named is the innermost record being read: Profile
    // for the 7, ProfileReply for the bare string.
    Case const cases[] = {
        {R"({"profile":{"full_name":"A"}})", "missing field `preferred_name`"},
        {R"({"profile":{"full_name":"A","preferred_name":null}})", "invalid type: null, expected a string"},
        {R"({"profile":7})", "invalid type: integer `7`, expected struct Profile"},
        {R"("x")", "invalid type: string \"x\", expected struct ProfileReply"},
        {R"({"profile":{"full_name":"A","full_name":"B"}})", "duplicate field `full_name`"},
    };
    for (auto const& c : cases) {
        auto result = api::decode<ProfileReply>(200, c.body);
        ASSERT_FALSE(result) << c.body;
        EXPECT_EQ(result.error().decode_error()->message, c.message);
        EXPECT_EQ(result.error().message(), "Orlith sent a response this version cannot read");
    }
}

// Building a Rejection does not fail, whatever the body holds. The status is kept, and code,
// message and request id are filled together or left unset together, so HTML, an empty body or an
// envelope without its request id all leave a refusal known by its status alone.
TEST(Rejection, ReadsTheEnvelopeWholeOrNotAtAll)
{
    struct Case {
        std::uint16_t status;
        std::string body;
        bool read;
        std::string display;
    };
    std::string const envelope = R"({"error":{"code":"not_found","message":"No such page.","request_id":"req_9"}})";
    // The envelope follows the same reading rules as a reply: extra keys pass, arrays are read by
    // position, and null, repeated or missing fields and trailing text spoil the whole. Empty
    // strings still count as read, which is why the 400 row displays as "400, , request ". The
    // service's message is stored but does not appear in the display text.
    Case const cases[] = {
        {404, envelope, true, "Orlith refused the request (HTTP 404, not_found, request req_9)"},
        {404, R"({"error":{"code":"not_found","message":"No such page."}})", false, "Orlith refused the request (HTTP 404)"},
        {502, "<html>Bad gateway</html>", false, "Orlith refused the request (HTTP 502)"},
        {500, "", false, "Orlith refused the request (HTTP 500)"},
        {409, R"({"error":{"code":"x","message":"m","request_id":"r"},"extra":1})", true,
         "Orlith refused the request (HTTP 409, x, request r)"},
        {409, R"({"error":{"code":"x","message":"m","request_id":"r","hint":"h"}})", true,
         "Orlith refused the request (HTTP 409, x, request r)"},
        {409, R"({"error":{"code":"x","code":"y","message":"m","request_id":"r"}})", false,
         "Orlith refused the request (HTTP 409)"},
        {409, R"({"error":{"code":"x","message":"m","request_id":"r"}} trailing)", false,
         "Orlith refused the request (HTTP 409)"},
        {409, R"({"error":{"code":null,"message":"m","request_id":"r"}})", false, "Orlith refused the request (HTTP 409)"},
        {409, R"({"error":["x","m","r"]})", true, "Orlith refused the request (HTTP 409, x, request r)"},
        {409, R"([{"code":"x","message":"m","request_id":"r"}])", true, "Orlith refused the request (HTTP 409, x, request r)"},
        {409, R"({"error":["x","m"]})", false, "Orlith refused the request (HTTP 409)"},
        {400, R"({"error":{"code":"","message":"","request_id":""}})", true, "Orlith refused the request (HTTP 400, , request )"},
    };
    for (auto const& c : cases) {
        auto const rejection = api::Rejection::from_response(c.status, c.body);
        EXPECT_EQ(rejection.status, c.status);
        EXPECT_EQ(rejection.code.has_value(), c.read) << c.body;
        EXPECT_EQ(rejection.message.has_value(), c.read) << c.body;
        EXPECT_EQ(rejection.request_id.has_value(), c.read) << c.body;
        EXPECT_EQ(rejection.display(), c.display) << c.body;
    }
    auto const full = api::Rejection::from_response(404, envelope);
    EXPECT_EQ(full.message, "No such page.");
    // Unlike display(), the debug form includes the service's message, and it wraps each optional
    // field in Some.
    EXPECT_EQ(api::ApiError::rejected(full).debug(),
              R"(Rejected(Rejection { status: 404, code: Some("not_found"), message: Some("No such page."), request_id: Some("req_9") }))");
}

// The account's, settings', sharing's, writing voice's and onboarding's replies are judged whole:
// a key the record skips may not come twice, nor a number past a double's range.
TEST(Decode, TheSettingsAndSharingRepliesAreJudgedWhole)
{
    struct Case {
        std::string_view family;
        // Each reply is left without its closing brace so that the loop can append keys:
        // {"profile":null followed by ,"extra":1} makes a complete object.
        std::string reply;
        std::function<bool(std::string const&)> reads;
    };
    // The type_identity argument carries only a type, from which T is deduced. The returned lambda
    // hides T behind one signature, so seven different record types can share a table of
    // std::function.
    auto reads = []<typename T>(std::type_identity<T>) {
        return [](std::string const& body) { return api::decode<T>(200, body).has_value(); };
    };
    Case const cases[] = {
        {"profile", R"({"profile":null)", reads(std::type_identity<ProfileReply>{})},
        {"preferences", R"({"preferences":null)", reads(std::type_identity<api::preferences::PreferencesReply>{})},
        {"newsletter", R"({"preferences":{"changelog":true,"tips-offers":false})",
         reads(std::type_identity<api::newsletter::PreferencesReply>{})},
        {"share link", R"({"share_token":"t","view_count":1,"password_protected":false)",
         reads(std::type_identity<api::share_links::ShareLink>{})},
        {"share link off", R"({"done":true)", reads(std::type_identity<api::share_links::Done>{})},
        {"project voice", R"({"voice_instructions":{"text":"Plain.","revision":2})",
         reads(std::type_identity<api::project_voice::ProjectVoiceReply>{})},
        {"onboarding", R"({"onboarding":null)", reads(std::type_identity<api::setup_onboarding::SetupOnboardingReply>{})},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.family);
        // This check shows that the reply reads with one unknown key, so the two failures below
        // come from what they add: a second extra key, or 1e400, which exceeds a double's maximum
        // of about 1.8e308 even though it sits in a skipped array.
        EXPECT_TRUE(c.reads(c.reply + R"(,"extra":1})"));
        EXPECT_FALSE(c.reads(c.reply + R"(,"extra":1,"extra":2})"));
        EXPECT_FALSE(c.reads(c.reply + R"(,"extra":[1e400]})"));
    }
    // A refusal whose body holds a skipped key twice names no reason.
    std::string const refusal = R"({"error":{"code":"x","message":"m","request_id":"r"},"extra":1)";
    EXPECT_TRUE(api::Rejection::from_response(409, refusal + "}").code);
    EXPECT_FALSE(api::Rejection::from_response(409, refusal + R"(,"extra":2})").code);
}

// One rejection is classified twice, independently. A code that a classifier knows outranks the
// status: 503 with page_changed is PageChanged for reason(), though 503 alone is Unavailable. A
// code it does not know falls back to the status, so AuthRefusal::of gives ServiceUnavailable for
// that same row.
TEST(Rejection, ClassifiesByCodeThenStatus)
{
    using api::auth_refusal::AuthRefusal;
    using api::rejection::Reason;
    struct Case {
        std::uint16_t status;
        std::optional<std::string> code;
        Reason reason;
        AuthRefusal refusal;
    };
    // Codes are matched exactly: "Page_Changed" and " not_found" are unknown codes and fall
    // through to their statuses. The two classifiers also group statuses differently: a bare 502
    // is Other as a reason but ServiceUnavailable as a refusal, and 401 with user_not_found keeps
    // its detail only in the refusal.
    Case const cases[] = {
        {404, "not_found", Reason::NotFound, AuthRefusal::Other},
        {410, "content_not_found", Reason::NotFound, AuthRefusal::Other},
        {404, std::nullopt, Reason::NotFound, AuthRefusal::Other},
        {502, std::nullopt, Reason::Other, AuthRefusal::ServiceUnavailable},
        {503, "page_changed", Reason::PageChanged, AuthRefusal::ServiceUnavailable},
        {409, "Page_Changed", Reason::Other, AuthRefusal::Other},
        {409, "page_live", Reason::PageLive, AuthRefusal::Other},
        {422, "invalid_page_content", Reason::InvalidPageContent, AuthRefusal::Other},
        {401, "user_not_found", Reason::AuthenticationFailed, AuthRefusal::UserNotFound},
        {403, "authentication_failed", Reason::AuthenticationFailed, AuthRefusal::Other},
        {401, std::nullopt, Reason::AuthenticationFailed, AuthRefusal::SessionExpired},
        {503, std::nullopt, Reason::Unavailable, AuthRefusal::ServiceUnavailable},
        {504, "something_else", Reason::Other, AuthRefusal::ServiceUnavailable},
        {429, std::nullopt, Reason::Other, AuthRefusal::RateLimited},
        {400, "invalid_verification_code", Reason::Other, AuthRefusal::InvalidCode},
        {400, "verification_code_expired", Reason::Other, AuthRefusal::InvalidCode},
        {400, "verification_attempts_exceeded", Reason::Other, AuthRefusal::TooManyCodeAttempts},
        {400, "invalid_email", Reason::Other, AuthRefusal::InvalidEmail},
        {429, "email_rate_limited", Reason::Other, AuthRefusal::EmailRateLimited},
        {503, "email_delivery_unavailable", Reason::Unavailable, AuthRefusal::EmailDeliveryUnavailable},
        {401, "expired_token", Reason::AuthenticationFailed, AuthRefusal::SessionExpired},
        {401, "reauthentication_required", Reason::AuthenticationFailed, AuthRefusal::SessionExpired},
        {401, "revoked_token", Reason::AuthenticationFailed, AuthRefusal::SessionRevoked},
        {409, "account_mismatch", Reason::Other, AuthRefusal::AccountMismatch},
        {409, "user_already_exists", Reason::Other, AuthRefusal::UserExists},
        {500, "service_unavailable", Reason::Other, AuthRefusal::ServiceUnavailable},
        {500, " not_found", Reason::Other, AuthRefusal::Other},
    };
    for (auto const& c : cases) {
        // Only status and code are set, which shows that neither classifier needs the message or
        // the request id. A rejection read from a response would have all three envelope fields or
        // none.
        api::Rejection rejection{.status = c.status, .code = c.code};
        EXPECT_EQ(rejection.reason(), c.reason) << c.status << " " << c.code.value_or("-");
        EXPECT_EQ(AuthRefusal::of(rejection), c.refusal) << c.status << " " << c.code.value_or("-");
    }
}

TEST(ApiError, GivesItsTextsAndSources)
{
    auto const transport = ApiError::transport({api::HttpError::Kind::Connect, "error sending request: refused"});
    EXPECT_EQ(transport.message(), "Orlith could not be reached");
    // The {:#} form prints the error followed by its source, joined by a colon, where message()
    // gives the first part alone.
    EXPECT_EQ(fmt::format("{:#}", transport.to_error()), "Orlith could not be reached: error sending request: refused");
    auto const decode = ApiError::decode({"the reply holds no profile"});
    EXPECT_EQ(fmt::format("{:#}", decode.to_error()), "Orlith sent a response this version cannot read: the reply holds no profile");
    // A refusal is its own explanation and has no underlying error, so source() is empty, unlike
    // the transport and decode errors above, which print theirs.
    EXPECT_EQ(ApiError::rejected(api::Rejection{.status = 500}).source(), std::nullopt);
    EXPECT_EQ(api::HttpClientError::tls({"no usable cipher suites configured"}).message(), "TLS could not be configured");
    EXPECT_EQ(api::HttpClientError::build({api::HttpError::Kind::Builder, "x"}).message(), "the HTTP client could not be built");
    EXPECT_EQ(api::InvalidBaseUrl{"ftp://x/"}.debug(), R"(InvalidBaseUrl("ftp://x/"))");
}

}  // namespace
