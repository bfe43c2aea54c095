// The logger's filter, records and capture.

#include "util/log.h"

#include "util/log_capture.h"

#include <gtest/gtest.h>

namespace {

using util::log::Filter;
using util::log::Level;

// Each row asks one parsed filter about one target. The expected level comes from the directive
// with the longest target that covers it, or from the general level where none does.
TEST(LogFilter, DirectivesDecideTheLevelPerTarget)
{
    struct Case {
        std::string_view filter;
        std::string_view target;
        Level expected;
    };
    // A directive covers its own target and what follows it after a double colon. With
    // error,vorn=trace,vorn::window=off the frame below the window is off, vorn::input has trace
    // from its parent, and realtime::connection falls back to error. Blanks and letter case do not
    // count.
    Case const cases[] = {
        {"", "vorn::window", Level::warn},  // unset means warn
        {"info", "orlith", Level::info},
        {"vorn=debug", "vorn::window", Level::debug},
        {"vorn=debug", "vorner", Level::warn},  // a target covers module paths, not name prefixes
        {"vorn=debug", "orlith", Level::warn},
        {"error,vorn=trace,vorn::window=off", "vorn::window", Level::off},
        {"error,vorn=trace,vorn::window=off", "vorn::window::frame", Level::off},
        {"error,vorn=trace,vorn::window=off", "vorn::input", Level::trace},
        {"error,vorn=trace,vorn::window=off", "realtime::connection", Level::error},
        {"vorn::window=info,vorn=error", "vorn::window", Level::info},  // the most specific wins in any order
        {"vorn=info,vorn=error", "vorn", Level::error},                  // the later directive replaces
        {"realtime", "realtime::connection", Level::trace},              // a bare target enables all
        {" WARN , api = Debug ", "api::client", Level::debug},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Filter::parse(c.filter).level_for(c.target), c.expected) << c.filter << " / " << c.target;
    }
}

TEST(LogFilter, BadDirectivesAreIgnoredWithAProblemEach)
{
    std::vector<std::string> problems;
    // Four of the six directives are bad: an unknown level, a missing target, two equals signs,
    // and a word that is neither a level nor a target. The good ones before and after them still
    // hold.
    Filter const filter = Filter::parse("info,vorn=loud,=debug,a=b=c,??,api=debug", &problems);
    EXPECT_EQ(problems.size(), 4u);
    // The bad directive for vorn left nothing behind, so the general level applies to it.
    EXPECT_EQ(filter.level_for("vorn"), Level::info);
    EXPECT_EQ(filter.level_for("api"), Level::debug);
    // front() must not be called on an empty vector, so the test ends here if nothing was
    // reported.
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front(), "the logging directive \"vorn=loud\" was ignored: expected target=level");
}

TEST(LogFilter, EnabledComparesAgainstTheTargetLevel)
{
    Filter const filter = Filter::parse("warn,storage=debug");
    // A record passes when it is at least as severe as its target's level: storage at debug takes
    // debug and refuses trace.
    EXPECT_TRUE(filter.enabled("storage", Level::debug));
    EXPECT_FALSE(filter.enabled("storage", Level::trace));
    EXPECT_TRUE(filter.enabled("api", Level::error));
    EXPECT_FALSE(filter.enabled("api", Level::info));
    // Off lies beyond error, so even errors are refused.
    EXPECT_FALSE(Filter::parse("off").enabled("api", Level::error));
}

TEST(LogFilter, StyleNamesOtherwiseAutomatic)
{
    EXPECT_EQ(util::log::parse_style("always"), util::log::Style::always);
    EXPECT_EQ(util::log::parse_style("never"), util::log::Style::never);
    EXPECT_EQ(util::log::parse_style("auto"), util::log::Style::automatic);
    EXPECT_EQ(util::log::parse_style(""), util::log::Style::automatic);
}

TEST(Log, RecordsCarryLevelTargetAndText)
{
    // The general level is warn, so of the two info records the one for storage passes through its
    // own directive and the one for api is dropped.
    util::log::init(Filter::parse("warn,storage=info"), util::log::Style::never);
    testing::internal::CaptureStderr();
    util::log::info("storage", "the store opened at {}", "/tmp/x");
    util::log::info("api", "not written");
    util::log::warn("api", "the reply could not be read: {}", "trailing data");
    // Flushed before the captured text is taken, so that no line is still waiting in the logger.
    util::log::flush();
    std::string const output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("info storage] the store opened at /tmp/x"), std::string::npos) << output;
    EXPECT_EQ(output.find("not written"), std::string::npos) << output;
    // The level is written as warning, although the function and the filter call it warn.
    EXPECT_NE(output.find("warning api] the reply could not be read: trailing data"), std::string::npos) << output;
}

// The capture is what lets a test read trace lines that standard error never shows; it must not
// depend on the filter, nor go away when a test builds the logger again.
TEST(LogCapture, KeepsWhatTheFilterHidesAndOutlivesANewLogger)
{
    namespace capture = util::log::capture;
    capture::start(Level::trace);
    // Drops what earlier tests in this process may have left, as the number of records is compared
    // exactly below.
    capture::clear();
    util::log::init(Filter::parse("error"), util::log::Style::never);
    testing::internal::CaptureStderr();
    util::log::trace("api::client", "sent {} bytes", 12);
    // Builds the logger a second time between the two records. Both must be found in the capture,
    // the first although the filter hid it.
    util::log::init(Filter::parse("warn"), util::log::Style::never);
    util::log::warn("storage", "the store is read-only");
    util::log::flush();
    std::string const output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(output.find("sent 12 bytes"), std::string::npos) << output;
    EXPECT_NE(output.find("the store is read-only"), std::string::npos) << output;

    auto const records = capture::records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].target, "api::client");
    EXPECT_EQ(records[0].level, Level::trace);
    EXPECT_EQ(records[0].message, "sent 12 bytes");
    EXPECT_EQ(records[1].level, Level::warn);

    // A capture from debug up keeps no trace; a stopped one keeps nothing and costs no formatting.
    capture::clear();
    // Starting again sets the new lowest level, so the trace line that follows is left out.
    capture::start(Level::debug);
    util::log::trace("api::client", "not kept");
    util::log::debug("api::client", "kept");
    capture::stop();
    util::log::debug("api::client", "after the stop");
    // With the capture stopped and the filter at warn nothing takes debug records, so a caller
    // that asks first can spare itself the work.
    EXPECT_FALSE(util::log::enabled("api::client", Level::debug));
    ASSERT_EQ(capture::records().size(), 1u);
    EXPECT_EQ(capture::records()[0].message, "kept");

    // Leaves the capture running and the logger rebuilt with its default arguments for the tests
    // that run after this one.
    capture::start(Level::trace);
    util::log::init();
}

TEST(LogCapture, SaysSoWhenItDroppedRecords)
{
    namespace capture = util::log::capture;
    capture::start(Level::trace);
    capture::clear();
    std::size_t written = 0;
    // The capture's limit is not written here: the loop runs until a record is dropped. The bound
    // of a million ends it if that does not happen, and the check after it then fails.
    while (!capture::overflowed() && written < 1'000'000) {
        // The count goes up with each line handed over, kept or not, since the argument is
        // evaluated before the call.
        util::log::trace("bench", "line {}", written++);
    }
    EXPECT_TRUE(capture::overflowed());
    EXPECT_LT(capture::records().size(), written);
    capture::clear();
    // Clearing resets the mark of dropped records along with the records.
    EXPECT_FALSE(capture::overflowed());
    EXPECT_TRUE(capture::records().empty());
}

}  // namespace
