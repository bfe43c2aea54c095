// The reading of a value from the service.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "util/log_capture.h"
#include "workspace/reading/reading.h"

namespace {

using workspace::reading::Reading;

// Checks that a reading tells its three states apart and that a failed read is worded and logged
// in one fixed form. The first test takes a single reading from unread through two values to
// failed; the second compares the composed sentence and then the one captured log record.
TEST(Reading, StartsUnreadAndHoldsAValueOnlyWhileRead)
{
    Reading<std::optional<std::string>> link;
    EXPECT_TRUE(link.is_not_read());
    EXPECT_EQ(link.value(), nullptr);

    // The value type is itself optional, so value() now points at an empty optional, whereas
    // before the read it was null.
    link = Reading<std::optional<std::string>>::read(std::nullopt);
    ASSERT_TRUE(link.is_read()) << "read with nothing is still read";
    EXPECT_EQ(*link.value(), std::nullopt);

    link = Reading<std::optional<std::string>>::read("token");
    EXPECT_EQ(*link.value(), "token");
    EXPECT_NE(link, Reading<std::optional<std::string>>::read(std::nullopt));

    link = Reading<std::optional<std::string>>::failed();
    EXPECT_TRUE(link.is_failed());
    EXPECT_EQ(link.value(), nullptr) << "a failed read drops the value read before";
}

TEST(Reading, FailedReadsLogOneWarningInTheSharedWords)
{
    EXPECT_EQ(workspace::reading::unread("share link", "the service could not be reached"),
              "the share link could not be read: the service could not be reached");

    workspace::reading::warn_unread("share link", "status 500");
    auto const records = util::log::capture::records();
    // Exactly one record is expected, so composing the sentence with unread above must not log
    // anything itself.
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].target, "workspace::reading");
    EXPECT_EQ(records[0].level, util::log::Level::warn);
    EXPECT_EQ(records[0].message, "the share link could not be read: status 500");
}

}  // namespace
