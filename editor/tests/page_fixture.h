#pragma once

// Pages placed the way the editor places them, over the real text system and the tests' fonts,
// without an application: for layout and placement tests, the golden pages and the benchmarks.

#include <memory>
#include <string_view>

#include "editor/blocks.h"
#include "editor/layout_cache.h"
#include "editor/placement.h"
#include "editor/tests/notation.h"
#include "editor/typography.h"
#include "theme/palette.h"
#include "vorn/text/text_system.h"
#include "vorn/text/window_text_system.h"

namespace editor::testing {

// Relative to editor/, where the editor's tests run.
inline constexpr char const* fonts_conf = "../vorn_linux/text/tests/fonts/fonts.conf";

// The text system of the tests' fonts, with the carried faces; made once per process.
std::shared_ptr<vorn::TextSystem> const& text_system();

// A page with its blocks and what placement reads, all owned here.
struct PageFixture {
    explicit PageFixture(document::Document doc, bool dark = false);
    explicit PageFixture(std::string_view notation, bool dark = false)
        : PageFixture(notation::doc(notation), dark)
    {
    }

    document::Document doc;
    blocks::Blocks blocks;
    typography::EditorFonts fonts;
    theme::Palette palette;
    vorn::WindowTextSystem text;
    placement::LayoutCache cache;
    appearance::Appearance appearance;
    placement::Overlays overlays;
    float rem = 16.0f;
    vorn::Instant now{};
    bool reduced_motion = false;
    bool use_cache = false;

    // A new document in place of the page's, its blocks updated.
    blocks::Change replace(document::Document next);

    placement::Page page();
    // The column of an 800 by 600 view.
    frame::Column column(float width = 800.0f, float height = 600.0f) const;
    frame::PlacedBlock place(std::size_t index, float top = 0.0f);
};

}  // namespace editor::testing
