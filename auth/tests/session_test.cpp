// The session's lifetimes and its stored form.

#include <gtest/gtest.h>

#include "auth/reads.h"
#include "auth/session.h"

namespace auth {
namespace {

using namespace std::chrono_literals;

// Checks how lifetimes are read and added to an instant, when a session counts as expiring, and
// how the stored form is written and read back. The instants are fixed and passed in, so no result
// depends on the clock. In the tables an empty optional means that the read must fail.
TEST(Seconds, ReadsSignedWholeSecondsWrittenAsText)
{
    struct Case {
        std::string_view json;
        std::optional<std::int64_t> seconds;
    };
    // One sign and leading zeros are taken, but spaces, fractions, exponents and a bare JSON
    // number are refused. The largest 64-bit value reads, and one more fails instead of wrapping.
    Case const cases[] = {
        {R"("3600")", 3600},     {R"("+3600")", 3600}, {R"("0042")", 42},  {R"("-5")", -5},
        {R"("0")", 0},           {R"("")", {}},        {R"("+")", {}},     {R"("-")", {}},
        {R"("42 ")", {}},        {R"(" 42")", {}},     {R"("1e3")", {}},   {R"("4.2")", {}},
        {R"("+-4")", {}},        {"3600", {}},         {"null", {}},       {R"("9223372036854775807")", INT64_MAX},
        {R"("9223372036854775808")", {}},
    };
    for (auto const& c : cases) {
        auto const read = api::json::read_reply<Seconds>(c.json);
        if (c.seconds) {
            ASSERT_TRUE(read) << c.json;
            EXPECT_EQ(read->count, *c.seconds) << c.json;
        } else {
            EXPECT_FALSE(read) << c.json;
        }
    }
}

TEST(Session, ExpiresWithinCountsEqualityAndThePast)
{
    Instant const now = std::chrono::sys_days{2026y / 12 / 16} + 10h;
    Session session{"u", "id", "refresh", std::nullopt, now + 300s};
    EXPECT_TRUE(session.expires_within(300s, now));
    // One nanosecond beyond the margin is outside it, while exactly 300 seconds above was still
    // within.
    session.expires_at = now + 300s + 1ns;
    EXPECT_FALSE(session.expires_within(300s, now));
    session.expires_at = now - 1s;
    EXPECT_TRUE(session.expires_within(300s, now));
}

TEST(Session, LifetimesBeyondTheInstantRangeAreNoInstant)
{
    Instant const now = std::chrono::sys_days{2026y / 12 / 16};
    EXPECT_EQ(after(now, 3600), now + 3600s);
    EXPECT_EQ(after(now, -5), now - 5s);
    EXPECT_FALSE(after(now, INT64_MAX));
    EXPECT_FALSE(after(now, INT64_MIN));
    // As nanoseconds this is 9.0e18, which fits a signed 64-bit count (about 9.22e18) on its own.
    // `now` is already about 1.8e18 after 1970, so it is the sum that goes out of range.
    EXPECT_FALSE(after(now, 9'000'000'000));
}

TEST(StoredSession, WritesCompactJsonInMemberOrder)
{
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((StoredSession{"u1", "a@b.c", "r1"}.to_bytes()), R"({"user_id":"u1","email":"a@b.c","refresh_token":"r1"})");
    // A missing email is written as null, not left out.
    EXPECT_EQ((StoredSession{"u1", std::nullopt, "r\"\n"}.to_bytes()),
              R"({"user_id":"u1","email":null,"refresh_token":"r\"\n"})");
    EXPECT_EQ((StoredSession{"u1", "j\u00f6rg@b.c", "r"}.to_bytes()), "{\"user_id\":\"u1\",\"email\":\"j\u00f6rg@b.c\",\"refresh_token\":\"r\"}");
}

TEST(StoredSession, ReadsWhatItWritesAndTheLenientForms)
{
    StoredSession const with_email{"u1", "j\u00f6rg@b.c", "r1"};
    StoredSession const without{"u1", std::nullopt, "r1"};
    EXPECT_EQ(StoredSession::from_bytes(with_email.to_bytes()), with_email);
    EXPECT_EQ(StoredSession::from_bytes(without.to_bytes()), without);

    struct Case {
        std::string_view bytes;
        std::optional<StoredSession> read;
    };
    // Objects may reorder members, add unknown ones and omit the email. An array must hold exactly
    // the three values in member order. Repeated members, trailing text and invalid UTF-8 are
    // refused.
    Case const cases[] = {
        {R"({"refresh_token":"r1","user_id":"u1"})", without},
        {" \t\r\n{\"refresh_token\":\"r1\",\"extra\":[1,{}],\"email\":null,\"user_id\":\"u1\"}\n", without},
        {R"(["u1",null,"r1"])", without},
        {R"(["u1","j\u00f6rg@b.c","r1"])", with_email},
        {R"(["u1",null])", {}},
        {R"(["u1",null,"r1",4])", {}},
        {R"(["u1",null,5])", {}},
        {R"({"user_id":"u1","user_id":"u2","refresh_token":"r1"})", {}},
        {R"({"user_id":"u1"})", {}},
        {R"({"user_id":1,"refresh_token":"r1"})", {}},
        {R"({"user_id":"u1","email":3,"refresh_token":"r1"})", {}},
        {R"({"user_id":"u1","refresh_token":"r1"} x)", {}},
        {"", {}},
        {"\"text\"", {}},
        {"not json", {}},
        {"{\"user_id\":\"\xff\",\"refresh_token\":\"r1\"}", {}},
    };
    for (auto const& c : cases) {
        auto const read = StoredSession::from_bytes(c.bytes);
        if (c.read) {
            EXPECT_EQ(read, *c.read) << c.bytes;
        } else {
            EXPECT_FALSE(read) << c.bytes;
        }
    }
    auto const wrong = StoredSession::from_bytes("\"text\"");
    ASSERT_FALSE(wrong);
    EXPECT_NE(wrong.error().message.find("struct StoredSession"), std::string::npos) << wrong.error().message;
}

}  // namespace
}  // namespace auth
