// Sessions, their snapshots and tokens.

#include "computer/driver/sessions.h"

#include <gtest/gtest.h>

#include "computer/driver/tests/given.h"

namespace computer::driver {
namespace {

// Checks how a session stores snapshots and how a token leads back to one element of them. keep
// hands out an id, token_of joins it with an element's number, and element resolves the token or
// answers with a code. The first test keeps 65 snapshots, one more than the depth of 64, so ids[0]
// is stale while ids[1] still resolves. Number 1 of a snapshot with one element fails differently,
// since there the snapshot itself is found.
TEST(DriverSessions, SnapshotsAreKeptSixtyFourDeep)
{
    Session session;
    std::vector<std::string> ids;
    for (int i = 0; i < 65; ++i) {
        auto const& kept = session.keep(10, 20, {{":1.5", "/org/a11y/atspi/accessible/" + std::to_string(i)}});
        EXPECT_EQ(kept.id.size(), 12u);
        EXPECT_EQ(kept.id.find_first_not_of("0123456789abcdef"), std::string::npos) << kept.id;
        ids.push_back(kept.id);
    }
    auto const oldest = session.element(token_of(ids[0], 0));
    ASSERT_FALSE(oldest);
    EXPECT_EQ(oldest.error().code, Code::stale_snapshot);

    auto const second = session.element(token_of(ids[1], 0));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->element->path, "/org/a11y/atspi/accessible/1");
    EXPECT_EQ(second->snapshot->pid, 10);
    EXPECT_EQ(second->snapshot->window, 20u);

    auto const beyond = session.element(token_of(ids[64], 1));
    ASSERT_FALSE(beyond);
    EXPECT_EQ(beyond.error().code, Code::element_not_found);
}

TEST(DriverSessions, TokensReadStrictly)
{
    // A token is 12 lowercase hexadecimal digits, a colon and plain decimal digits. The rows break
    // one part or another: length, case, sign, trailing text, or a number too large to hold.
    for (std::string_view const bad : {"", ":", "abc", "0123456789ab", "0123456789ab:", "0123456789AB:1", "0123456789a:1",
                                       "0123456789ab:-1", "0123456789ab:1x", "0123456789ab:+1", "0123456789abc:1",
                                       "0123456789ab:99999999999999999999999"}) {
        auto const read = read_token(bad);
        ASSERT_FALSE(read) << bad;
        EXPECT_EQ(read.error().code, Code::invalid_arguments) << bad;
    }
    auto const good = read_token("0123456789ab:17");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->snapshot, "0123456789ab");
    EXPECT_EQ(good->n, 17u);
}

TEST(DriverSessions, ARenewedSessionKeepsItsSnapshots)
{
    Sessions sessions;
    auto const id = sessions.start("vael").keep(1, 2, {{"a", "/p"}}).id;
    sessions.start("vael");
    // The id from before the second start still resolves, so starting a known name returns to its
    // session.
    EXPECT_TRUE(sessions.of(Given(R"({"session":"vael"})")).element(token_of(id, 0)));
    EXPECT_FALSE(sessions.of(Given(R"({"session":"other"})")).element(token_of(id, 0))) << "sessions keep their own";
}

}  // namespace
}  // namespace computer::driver
