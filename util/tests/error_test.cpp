// The general error's display and chain.

#include "util/error.h"

#include <gtest/gtest.h>

namespace {

util::Result<int> read_port(bool ok)
{
    // Gives a success or a failure of the same type on demand, for the wrapping test below.
    if (ok) {
        return 8080;
    }
    return util::fail("the port is not a number");
}

TEST(Error, PlainDisplayIsTheOutermostMessageAndAlternateJoinsTheChain)
{
    // Each `context` wraps all that stands before it, so the message added last is the outermost
    // and comes first in the chain.
    util::Error const error = util::Error("the file was not found")
                                  .context("the settings could not be read")
                                  .context("Orlith could not start");
    EXPECT_EQ(fmt::format("{}", error), "Orlith could not start");
    EXPECT_EQ(fmt::format("{:#}", error),
              "Orlith could not start: the settings could not be read: the file was not found");
    EXPECT_EQ(error.chain(), (std::vector<std::string>{"Orlith could not start", "the settings could not be read",
                                                       "the file was not found"}));
    // The next line dereferences the cause, so a null one must end the test here.
    ASSERT_NE(error.cause(), nullptr);
    // `cause` goes one step inwards, not to the root: the file message lies one further down.
    EXPECT_EQ(error.cause()->message(), "the settings could not be read");
}

TEST(Error, ARootErrorDisplaysTheSameBothWays)
{
    util::Error const error("nothing changed");
    EXPECT_EQ(fmt::format("{}", error), "nothing changed");
    EXPECT_EQ(fmt::format("{:#}", error), "nothing changed");
    EXPECT_EQ(error.cause(), nullptr);
}

TEST(Error, WithContextWrapsOnlyFailures)
{
    // A success passes through with its value, and the context text is not used.
    EXPECT_EQ(util::with_context(read_port(true), "the endpoint could not be read").value(), 8080);
    auto failed = util::with_context(read_port(false), "the endpoint could not be read");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().chain_text(), "the endpoint could not be read: the port is not a number");
}

TEST(Error, WrappingLeavesTheCauseUntouched)
{
    util::Error const cause("the disk is full");
    // `context` is called on a named constant here, so it has to build a new error around the
    // cause; the same cause can be wrapped again elsewhere without gathering messages.
    util::Error const outer = cause.context("the draft could not be kept");
    EXPECT_EQ(cause.chain_text(), "the disk is full");
    EXPECT_EQ(outer.chain_text(), "the draft could not be kept: the disk is full");
}

}  // namespace
