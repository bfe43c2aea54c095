// Live pages' credentials never reach the log: the bearer token grants are asked with and every
// grant a room authenticates with, through an opening, unreadable bytes, a dropped socket, the
// reconnection and a refused grant, with every record captured down to trace.
#include <gtest/gtest.h>

#include "collab/tests/live_writer.h"
#include "testing/log/test_log.h"
#include "util/log_capture.h"

namespace collab::session::live {
namespace {

using LiveSecretLog = LivePages;

TEST_F(LiveSecretLog, OpeningLosingAndRefusalLogNoTokenOrGrant)
{
    std::string const bearer = "bearer-token-51f0aa9e";
    seed("p1", paragraphs({"text"}));
    {
        Writer writer(*endpoint, "p1", bearer);
        ASSERT_TRUE(until({&writer}, [&] { return writer.room.state() == room::RoomState::Open; }));
        rooms().send_raw({0x01, 0x61, 0x04});
        rooms().drop_all();
        ASSERT_TRUE(until({&writer}, [&] { return writer.heard_last(event::Disconnected{}); }));
        writer.dispatcher->advance_clock(500ms);
        ASSERT_TRUE(until({&writer}, [&] { return writer.back(); }));
    }
    rooms().deny("grant-invalid");
    {
        Writer refused(*endpoint, "p1", bearer);
        ASSERT_TRUE(until({&refused}, [&] { return !refused.outcomes.empty(); }));
    }
    rooms().deny(std::nullopt);

    // Each credential a room authenticated with starts with its grant; the held state may follow.
    auto const credentials = rooms().credentials();
    ASSERT_GE(credentials.size(), 2u);
    std::vector<std::string_view> secrets{bearer};
    for (std::string_view credential : credentials) {
        secrets.push_back(credential.substr(0, credential.find(' ')));
    }
    EXPECT_FALSE(util::log::capture::records().empty()) << "the flow logged nothing to search";
    EXPECT_TRUE(test_log::no_secret_logged(secrets));
}

}  // namespace
}  // namespace collab::session::live
