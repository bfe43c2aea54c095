// Our layout against headless Chromium.

#include <algorithm>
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


// The style settings the reducer tries to give back their defaults, one a field.
void reset_field(Style& s, int field)
{
    Style const d;
#define RESET(n, member) \
    case n: s.member = d.member; break;
    switch (field) {
        RESET(0, display) RESET(1, position) RESET(2, inset.top) RESET(3, inset.right) RESET(4, inset.bottom)
        RESET(5, inset.left) RESET(6, size.width) RESET(7, size.height) RESET(8, min_size.width)
        RESET(9, min_size.height) RESET(10, max_size.width) RESET(11, max_size.height) RESET(12, aspect_ratio)
        RESET(13, margin.top) RESET(14, margin.right) RESET(15, margin.bottom) RESET(16, margin.left)
        RESET(17, padding.top) RESET(18, padding.right) RESET(19, padding.bottom) RESET(20, padding.left)
        RESET(21, border_widths.top) RESET(22, border_widths.right) RESET(23, border_widths.bottom)
        RESET(24, border_widths.left) RESET(25, overflow.x) RESET(26, overflow.y) RESET(27, align_items)
        RESET(28, align_self) RESET(29, align_content) RESET(30, justify_content) RESET(31, gap.width)
        RESET(32, gap.height) RESET(33, flex_direction) RESET(34, flex_wrap) RESET(35, flex_basis)
        RESET(36, flex_grow) RESET(37, flex_shrink) RESET(38, grid_cols) RESET(39, grid_rows)
        RESET(40, grid_location)
    default: break;
    }
#undef RESET
}
constexpr int field_count = 41;
constexpr int remove_node = -1;

// One step of reducing a tree: a node (in document order) left out, or one of its settings reset.
struct Edit {
    std::size_t node;
    int field;
};

void copy_with(CaseNode const& from, CaseNode& to, std::vector<Edit> const& edits, std::size_t& at)
{
    std::size_t here = at++;
    to.style = from.style;
    for (Edit const& e : edits) {
        if (e.node == here && e.field >= 0) {
            reset_field(to.style, e.field);
        }
    }
    for (CaseNode const& child : from.children) {
        std::size_t child_at = at;
        bool removed = std::any_of(edits.begin(), edits.end(),
                                   [&](Edit const& e) { return e.node == child_at && e.field == remove_node; });
        CaseNode copy;
        copy_with(child, copy, edits, at);
        if (!removed) {
            to.children.push_back(std::move(copy));
        }
    }
}

LayoutCase edited(LayoutCase const& c, std::vector<Edit> const& edits)
{
    LayoutCase out{c.name, c.viewport, {}};
    std::size_t at = 0;
    copy_with(c.root, out.root, edits, at);
    return out;
}

std::vector<Edit> possible_edits(LayoutCase const& c)
{
    std::vector<Edit> edits;
    std::size_t at = 0;
    auto walk = [&](auto& self, CaseNode const& n) -> void {
        std::size_t here = at++;
        if (here != 0) {
            edits.push_back({here, remove_node});
        }
        for (int f = 0; f < field_count; ++f) {
            Style s = n.style;
            reset_field(s, f);
            if (!(s == n.style)) {
                edits.push_back({here, f});
            }
        }
        for (CaseNode const& child : n.children) {
            self(self, child);
        }
    };
    walk(walk, c.root);
    return edits;
}

// ORLITH_LAYOUT_REDUCE=name,name,... reduces each kept case of those names that differs from the
// browser to a tree where no single node left out and no single setting reset still differs
// (splitting the steps in halves, quarters... as delta debugging does), and prints it with both
// layouts' boxes: where a divergence is sorted by its cause.
TEST(ChromiumLayoutTest, ReduceDivergences)
{
    char const* names = std::getenv("ORLITH_LAYOUT_REDUCE");
    if (!names) {
        GTEST_SKIP() << "set ORLITH_LAYOUT_REDUCE=name,name to reduce those kept cases";
    }
    std::string wanted = std::string(",") + names + ",";
    struct Work {
        LayoutCase current;
        std::size_t chunks = 2;
        bool done = false;
    };
    std::vector<Work> work;
    for (LayoutCase& c : kept_cases()) {
        if (wanted.find("," + c.name + ",") != std::string::npos) {
            work.push_back({std::move(c)});
        }
    }
    for (int round = 0; round < 80; ++round) {
        std::vector<LayoutCase> page;
        std::vector<std::pair<std::size_t, std::vector<Edit>>> tried;
        for (std::size_t w = 0; w < work.size(); ++w) {
            if (work[w].done) {
                continue;
            }
            std::vector<Edit> all = possible_edits(work[w].current);
            std::size_t chunks = std::min(work[w].chunks, all.size());
            for (std::size_t k = 0; k < chunks; ++k) {
                std::vector<Edit> chunk(all.begin() + static_cast<std::ptrdiff_t>(all.size() * k / chunks),
                                        all.begin() + static_cast<std::ptrdiff_t>(all.size() * (k + 1) / chunks));
                page.push_back(edited(work[w].current, chunk));
                tried.emplace_back(w, std::move(chunk));
            }
        }
        if (page.empty()) {
            break;
        }
        std::vector<Boxes> browser = browser_boxes(page, "reduce");
        std::vector<bool> advanced(work.size(), false);
        for (std::size_t i = 0; i < page.size() && i < browser.size(); ++i) {
            std::size_t w = tried[i].first;
            if (advanced[w] || compare_boxes(layout_boxes(page[i]), browser[i], 0.5f).empty()) {
                continue;
            }
            work[w].current = page[i];
            work[w].chunks = std::max<std::size_t>(2, work[w].chunks - 1);
            advanced[w] = true;
        }
        for (std::size_t w = 0; w < work.size(); ++w) {
            if (work[w].done || advanced[w]) {
                continue;
            }
            std::size_t n = possible_edits(work[w].current).size();
            if (work[w].chunks >= n) {
                work[w].done = true;
            } else {
                work[w].chunks = std::min(n, work[w].chunks * 2);
            }
        }
        std::printf("round %d: %zu trees tried\n", round, page.size());
        std::fflush(stdout);
    }
    std::vector<LayoutCase> last;
    for (Work const& w : work) {
        last.push_back(w.current);
    }
    std::vector<Boxes> browser = browser_boxes(last, "reduced");
    for (std::size_t i = 0; i < last.size() && i < browser.size(); ++i) {
        std::printf("== %s %s\n%s", last[i].name.c_str(), compare_boxes(layout_boxes(last[i]), browser[i], 0.5f).c_str(),
                    describe_case(last[i]).c_str());
        Boxes ours = layout_boxes(last[i]);
        for (std::size_t b = 0; b < ours.size() && b < browser[i].size(); ++b) {
            std::printf("  box %zu ours (%g %g %g %g) browser (%g %g %g %g)\n", b, ours[b].origin.x, ours[b].origin.y,
                        ours[b].size.width, ours[b].size.height, browser[i][b].origin.x, browser[i][b].origin.y,
                        browser[i][b].size.width, browser[i][b].size.height);
        }
    }
}

}  // namespace
}  // namespace vorn::layout::conformance
