#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "vorn/layout/tests/conformance_cases.h"

namespace vorn::layout::conformance {
namespace {

// The boxes headless Chromium computed for every generated and hand-written case, kept as data
// (refreshed by the peer test), against our layout of the same trees: every case that agreed with
// the browser when the data was kept must still agree, and an open divergence that now agrees is
// reported, so that the data marks it agreeing and it is held to that from then on.
TEST(LayoutConformanceTest, EveryKeptCaseMatchesTheBrowsersBoxes)
{
    std::stringstream kept;
    kept << std::ifstream("layout/tests/data/chromium_boxes.txt").rdbuf();
    auto expected = read_expected(kept.str());
    std::vector<LayoutCase> cases = kept_cases();
    ASSERT_EQ(expected.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_EQ(expected[i].name, cases[i].name);
        std::string diff = compare_boxes(layout_boxes(cases[i]), expected[i].boxes, 0.5f);
        if (expected[i].agrees) {
            EXPECT_EQ(diff, "") << describe_case(cases[i]);
        } else if (diff.empty()) {
            ADD_FAILURE() << cases[i].name << " is kept as differing from the browser but now agrees: mark it "
                          << "\"agrees\" in the data";
        } else if (std::getenv("ORLITH_LAYOUT_SHOW_ALL")) {
            // An open divergence from the browser, listed in the data: shown while working on it.
            std::printf("%s %s\n%s\n", cases[i].name.c_str(), diff.c_str(), describe_case(cases[i]).c_str());
        }
    }
}

}  // namespace
}  // namespace vorn::layout::conformance
