// The check that no secret was logged.

#include "testing/log/test_log.h"

#include <gtest/gtest.h>

#include "util/log.h"
#include "util/log_capture.h"

namespace {

// The check every secret-log test leans on: it must see a secret however the line carries it, and
// refuse to pass when it could not have seen one.
TEST(NoSecretLogged, FindsTheSecretAsItIsOrPercentEncoded)
{
    std::string_view const token = "eyJhbGciOi.secret+token/part";
    EXPECT_TRUE(test_log::no_secret_logged({token}));

    util::log::trace("auth::session", "refreshing with {}", token);
    auto const found = test_log::no_secret_logged({"an-unrelated-value", token});
    EXPECT_FALSE(found);
    EXPECT_NE(std::string(found.message()).find("auth::session: refreshing with eyJhbGciOi"), std::string::npos)
        << found.message();

    util::log::capture::clear();
    util::log::debug("api::client", "GET /api/v1/x?token=eyJhbGciOi.secret%2Btoken%2Fpart");
    EXPECT_FALSE(test_log::no_secret_logged({token}));
}

TEST(NoSecretLogged, RefusesSecretsTooShortToSearchFor)
{
    EXPECT_FALSE(test_log::no_secret_logged({""}));
    EXPECT_FALSE(test_log::no_secret_logged({"abc"}));
}

}  // namespace
