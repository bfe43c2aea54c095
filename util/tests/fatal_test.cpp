// The program stop.

#include "util/fatal.h"

#include <gtest/gtest.h>

#include "util/log.h"

namespace {

// Runs the stop in a child process and matches the child's standard error against the message, so
// the process that runs the tests lives on.
TEST(FatalDeathTest, LogsTheMessageAndAborts)
{
    EXPECT_DEATH(util::fatal("must call prepaint before paint"), "must call prepaint before paint");
}

TEST(FatalDeathTest, ReportsEvenWhenTheFilterIsOff)
{
    // The filter is set inside the child, so the other tests keep their logger.
    EXPECT_DEATH(
        {
            util::log::init(util::log::Filter::parse("off"), util::log::Style::never);
            util::fatal("cannot update an entity while it is being updated");
        },
        "cannot update an entity while it is being updated");
}

}  // namespace
