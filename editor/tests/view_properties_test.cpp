// Random pages edited and laid out again with kept blocks.

#include <random>

#include <gtest/gtest.h>

#include "editor/tests/notation.h"
#include "editor/tests/page_fixture.h"
#include "editor/tests/random_view.h"

namespace {

// Random pages edited by random commands, laid out after each edit with the blocks kept from
// before: the blocks agree with a fresh build, positions and bytes convert both ways, placement
// stays in bounds under any overlays, and carets lead back to their blocks.
TEST(ViewProperties, HoldOverRandomPagesEditsAndOverlays)
{
    editor::typography::EditorFonts const fonts =
        editor::typography::EditorFonts::resolve(editor::testing::text_system()->all_font_names());
    vorn::WindowTextSystem text(editor::testing::text_system());
    for (std::uint32_t seed = 1; seed <= 120; ++seed) {
        std::mt19937 generator(seed);
        editor::random_page::Source const next = [&](std::uint32_t bound) {
            return bound == 0 ? 0u : std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(generator);
        };
        document::Document doc = editor::random_page::page(next);
        editor::blocks::Blocks blocks;
        for (int step = 0; step < 4; ++step) {
            std::string const broken = editor::random_view::check(doc, blocks, next, fonts, text);
            ASSERT_EQ(broken, "") << "seed " << seed << ", step " << step << "\n" << editor::notation::print(doc);
            (void)editor::random_page::run_command(doc, next);
        }
    }
}

}  // namespace
