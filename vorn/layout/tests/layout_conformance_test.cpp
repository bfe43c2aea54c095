// Our layout against the browser's kept boxes.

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

// The node `k` places into a tree in document order, counting from 0 at the root.
CaseNode* node_at(CaseNode& node, std::size_t& k)
{
    if (k == 0) {
        return &node;
    }
    --k;
    for (CaseNode& child : node.children) {
        if (CaseNode* found = node_at(child, k)) {
            return found;
        }
    }
    return nullptr;
}

// A tree laid out again after a change lays out as a fresh tree of the changed styles does, to the
// bit: its remembered results serve only where they are what laying out would give. Every kept
// case is laid out again with each of its boxes made taller in turn (its ancestors and their
// stretched items then change height while their widths stay), and in a taller room.
TEST(LayoutConformanceTest, EveryKeptCaseLaidOutAgainAfterABoxGrowsIsLaidOutAsAFreshTree)
{
    for (LayoutCase const& first : kept_cases()) {
        Boxes boxes = layout_boxes(first);
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            if (boxes[k].size.width < 0.0f) {
                continue;
            }
            LayoutCase then = first;
            std::size_t at = k;
            node_at(then.root, at)->style.size.height = px(boxes[k].size.height + 23.0f);
            EXPECT_EQ(compare_boxes(relaid_boxes(first, then), layout_boxes(then), 0.0f), "")
                << first.name << ", box " << k << " made taller\n" << describe_case(then);
        }
        LayoutCase taller_room = first;
        taller_room.viewport.height += 31.0f;
        EXPECT_EQ(compare_boxes(relaid_boxes(first, taller_room), layout_boxes(taller_room), 0.0f), "")
            << first.name << " in a taller room\n" << describe_case(taller_room);
    }
}

}  // namespace
}  // namespace vorn::layout::conformance
