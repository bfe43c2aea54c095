#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "vorn/layout/tests/conformance_cases.h"

namespace vorn::layout::conformance {
namespace {

std::string const expected_path = "layout/tests/data/chromium_boxes.txt";

std::vector<KeptCase> read_kept()
{
    std::stringstream text;
    text << std::ifstream(expected_path).rdbuf();
    return read_expected(text.str());
}

std::string run_chromium(std::filesystem::path const& page)
{
    // The page and its path are made by this test; nothing from outside reaches the command.
    std::string command = "/usr/lib/chromium/chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --dump-dom 'file://" +
                          page.string() + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return {};
    }
    std::string out;
    char buffer[65536];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        out.append(buffer, n);
    }
    pclose(pipe);
    return out;
}

// The browser's boxes of every case, from one page of them all.
std::vector<Boxes> browser_boxes(std::vector<LayoutCase> const& cases, char const* page_name)
{
    auto page = std::filesystem::temp_directory_path() / fmt::format("orlith-layout-{}-{}.html", page_name, getpid());
    std::ofstream(page) << cases_html(cases);
    std::string dumped = run_chromium(page);
    if (!std::getenv("ORLITH_LAYOUT_KEEP_PAGE")) {
        std::filesystem::remove(page);
    }
    std::vector<Boxes> boxes = parse_browser_output(dumped, cases);
    EXPECT_EQ(boxes.size(), cases.size()) << "the browser gave no boxes; is chromium installed? It wrote: "
                                          << dumped.substr(0, 2000);
    return boxes;
}

// Our layout against the browser's within half a pixel; a case the data marks as an open
// divergence is reported only with ORLITH_LAYOUT_SHOW_ALL=1. Answers how many differ.
int compare_with_browser(std::vector<LayoutCase> const& cases, std::vector<Boxes> const& browser,
                         std::vector<KeptCase> const* kept)
{
    int differing = 0;
    for (std::size_t i = 0; i < cases.size() && i < browser.size(); ++i) {
        std::string diff = compare_boxes(layout_boxes(cases[i]), browser[i], 0.5f);
        if (diff.empty()) {
            continue;
        }
        ++differing;
        bool open_divergence = kept && !(*kept)[i].agrees;
        if (!open_divergence || std::getenv("ORLITH_LAYOUT_SHOW_ALL")) {
            ADD_FAILURE() << diff << "\n" << describe_case(cases[i]);
        }
    }
    return differing;
}

// The browser lays out the kept cases (on a page of their own, so that each keeps its place and
// the browser rounds its boxes as it did when they were kept) and every other seed of the peer
// run; our engine must agree with it within half a pixel wherever the data says it agreed, and the
// kept boxes must still be what the browser says. ORLITH_LAYOUT_WRITE_EXPECTED=1 keeps the
// browser's boxes anew.
TEST(ChromiumLayoutTest, EveryCaseMatchesTheBrowser)
{
    std::vector<LayoutCase> kept_set = kept_cases();
    std::vector<Boxes> browser = browser_boxes(kept_set, "kept");
    ASSERT_EQ(browser.size(), kept_set.size());
    if (std::getenv("ORLITH_LAYOUT_WRITE_EXPECTED")) {
        std::map<std::string, bool> agreed;
        for (KeptCase const& before : read_kept()) {
            agreed[before.name] = before.agrees;
        }
        std::ofstream(expected_path) << write_expected(kept_set, browser);
        // The open divergences only shrink: a case that agreed is never kept anew as differing.
        for (KeptCase const& after : read_kept()) {
            if (auto it = agreed.find(after.name); it != agreed.end() && it->second && !after.agrees) {
                ADD_FAILURE() << after.name << " agreed with the browser and no longer does";
            }
        }
    }
    std::vector<KeptCase> expected = read_kept();
    ASSERT_EQ(expected.size(), kept_set.size()) << "the kept boxes are out of date: run with ORLITH_LAYOUT_WRITE_EXPECTED=1";
    for (std::size_t i = 0; i < kept_set.size(); ++i) {
        ASSERT_EQ(expected[i].name, kept_set[i].name);
        EXPECT_EQ(compare_boxes(browser[i], expected[i].boxes, 0.01f), "") << kept_set[i].name << ": kept boxes differ";
    }
    int differing = compare_with_browser(kept_set, browser, &expected);

    std::vector<LayoutCase> others = unkept_peer_cases();
    differing += compare_with_browser(others, browser_boxes(others, "others"), nullptr);
    std::printf("layout differs from the browser in %d of %zu cases\n", differing, kept_set.size() + others.size());
}

// A survey of trees nobody has looked at: ORLITH_LAYOUT_FRESH_SEEDS=first-last lays out the trees
// of both generators for those seeds (choose them past the peer run's) in the browser and in our
// engine and lists every tree that differs, without failing: a difference may be a deliberate one,
// which the reader sorts out from the list.
TEST(ChromiumLayoutTest, FreshSeedsSurvey)
{
    char const* range = std::getenv("ORLITH_LAYOUT_FRESH_SEEDS");
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    if (!range || std::sscanf(range, "%lu-%lu", &first, &last) != 2 || last < first) {
        GTEST_SKIP() << "set ORLITH_LAYOUT_FRESH_SEEDS=first-last to survey unseen trees";
    }
    std::vector<LayoutCase> cases;
    for (std::uint64_t seed = first; seed <= last; ++seed) {
        cases.push_back(generated_case(seed));
        cases.push_back(widened_case(seed));
    }
    std::vector<Boxes> browser = browser_boxes(cases, "fresh");
    int differing = 0;
    for (std::size_t i = 0; i < cases.size() && i < browser.size(); ++i) {
        std::string diff = compare_boxes(layout_boxes(cases[i]), browser[i], 0.5f);
        if (!diff.empty()) {
            ++differing;
            std::printf("%s %s\n%s\n", cases[i].name.c_str(), diff.c_str(), describe_case(cases[i]).c_str());
        }
    }
    std::printf("fresh seeds %lu-%lu: %zu of %zu trees agree with the browser\n", first, last,
                cases.size() - static_cast<std::size_t>(differing), cases.size());
}

}  // namespace
}  // namespace vorn::layout::conformance
