#include <gtest/gtest.h>

#include "testing/service/scripted_failure.h"

namespace standin {
namespace {

TEST(ScriptedFailure, ReadsTheThreeKindsAndRefusesAnythingElse)
{
    auto const status = parse_scripted_failure("POST /api/v1/auth/email-lookup 503");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->method, "POST");
    EXPECT_EQ(status->path, "/api/v1/auth/email-lookup");
    EXPECT_EQ(status->script.kind, Script::Kind::Respond);
    EXPECT_EQ(status->script.reply.status, 503);
    EXPECT_EQ(parse_scripted_failure("GET /api/v1/projects drop")->script.kind, Script::Kind::Drop);
    auto const garbage = parse_scripted_failure("GET /api/v1/projects garbage");
    ASSERT_TRUE(garbage);
    EXPECT_EQ(garbage->script.reply.status, 200);
    for (char const* wrong : {"", "GET /x", "GET x 503", "GET /x 404", "GET /x 600", "GET /x 50x", "GET /x 503 extra", " /x 503"}) {
        EXPECT_FALSE(parse_scripted_failure(wrong)) << '"' << wrong << '"';
    }
}

}  // namespace
}  // namespace standin
