#include "util/log.h"

#include <gtest/gtest.h>

namespace {

using util::log::Filter;
using util::log::Level;

TEST(LogFilter, DirectivesDecideTheLevelPerTarget)
{
    struct Case {
        std::string_view filter;
        std::string_view target;
        Level expected;
    };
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
    Filter const filter = Filter::parse("info,vorn=loud,=debug,a=b=c,??,api=debug", &problems);
    EXPECT_EQ(problems.size(), 4u);
    EXPECT_EQ(filter.level_for("vorn"), Level::info);
    EXPECT_EQ(filter.level_for("api"), Level::debug);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front(), "the logging directive \"vorn=loud\" was ignored: expected target=level");
}

TEST(LogFilter, EnabledComparesAgainstTheTargetLevel)
{
    Filter const filter = Filter::parse("warn,storage=debug");
    EXPECT_TRUE(filter.enabled("storage", Level::debug));
    EXPECT_FALSE(filter.enabled("storage", Level::trace));
    EXPECT_TRUE(filter.enabled("api", Level::error));
    EXPECT_FALSE(filter.enabled("api", Level::info));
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
    util::log::init(Filter::parse("warn,storage=info"), util::log::Style::never);
    testing::internal::CaptureStderr();
    util::log::info("storage", "the store opened at {}", "/tmp/x");
    util::log::info("api", "not written");
    util::log::warn("api", "the reply could not be read: {}", "trailing data");
    util::log::flush();
    std::string const output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("info storage] the store opened at /tmp/x"), std::string::npos) << output;
    EXPECT_EQ(output.find("not written"), std::string::npos) << output;
    EXPECT_NE(output.find("warning api] the reply could not be read: trailing data"), std::string::npos) << output;
}

}  // namespace
