#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "vorn/layout/tests/conformance_cases.h"

namespace vorn::layout::conformance {
namespace {

std::string const expected_path = "layout/tests/data/chromium_boxes.txt";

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

// The browser lays out every case; our engine must agree with it within half a pixel wherever it
// agreed when the boxes were kept, and the kept boxes must still be what the browser says.
// ORLITH_LAYOUT_WRITE_EXPECTED=1 keeps the browser's boxes anew; ORLITH_LAYOUT_SHOW_ALL=1 also
// reports the cases marked as differing.
TEST(ChromiumLayoutTest, EveryCaseMatchesTheBrowser)
{
    std::vector<LayoutCase> cases = all_cases(generated_case_count);
    auto page = std::filesystem::temp_directory_path() / fmt::format("orlith-layout-{}.html", getpid());
    std::ofstream(page) << cases_html(cases);
    std::string dumped = run_chromium(page);
    if (!std::getenv("ORLITH_LAYOUT_KEEP_PAGE")) {
        std::filesystem::remove(page);
    }
    std::vector<Boxes> browser = parse_browser_output(dumped, cases);
    ASSERT_EQ(browser.size(), cases.size()) << "the browser gave no boxes; is chromium installed? It wrote: " << dumped.substr(0, 2000);

    if (std::getenv("ORLITH_LAYOUT_WRITE_EXPECTED")) {
        std::ofstream(expected_path) << write_expected(cases, browser);
    }
    std::stringstream kept;
    kept << std::ifstream(expected_path).rdbuf();
    auto expected = read_expected(kept.str());
    ASSERT_EQ(expected.size(), cases.size()) << "the kept boxes are out of date: run with ORLITH_LAYOUT_WRITE_EXPECTED=1";

    int differing = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(compare_boxes(browser[i], expected[i].boxes, 0.01f), "") << cases[i].name << ": kept boxes differ";
        std::string diff = compare_boxes(layout_boxes(cases[i]), browser[i], 0.5f);
        if (diff.empty()) {
            continue;
        }
        ++differing;
        if (expected[i].agrees || std::getenv("ORLITH_LAYOUT_SHOW_ALL")) {
            ADD_FAILURE() << diff << "\n" << describe_case(cases[i]);
        }
    }
    std::printf("layout differs from the browser in %d of %zu cases\n", differing, cases.size());
}

}  // namespace
}  // namespace vorn::layout::conformance
