// Pages placed as the editor places them, for tests and benchmarks.

#include "editor/tests/page_fixture.h"

#include <gtest/gtest.h>

#include "vorn_linux/text/carried_fonts.h"
#include "vorn_linux/text/linux_text_system.h"

namespace editor::testing {

// Builds one text system over the tests' fonts and shares it among fixtures that turn a document
// into placed blocks. The constructor and replace store the document first, then derive its
// blocks; page bundles that state for placement, and place asks for one block of it. A font
// configuration that fails to load, or an absent block, ends the process, since neither leaves a
// value to return.
std::shared_ptr<vorn::TextSystem> const& text_system()
{
    static std::shared_ptr<vorn::TextSystem> const system = [] {
        auto fonts = vorn_linux::FontconfigFonts::from_file(fonts_conf);
        if (!fonts) {
            ADD_FAILURE() << fonts.error().chain_text();
            std::abort();
        }
        auto platform = std::make_shared<vorn_linux::LinuxTextSystem>(std::move(*fonts));
        auto added = platform->add_fonts(vorn_linux::carried_font_data());
        EXPECT_TRUE(added) << (added ? "" : added.error().chain_text());
        return vorn::TextSystem::create(platform);
    }();
    return system;
}

PageFixture::PageFixture(document::Document doc, bool dark)
    : doc(std::move(doc)),
      fonts(typography::EditorFonts::resolve(text_system()->all_font_names())),
      palette(dark ? theme::Palette::dark() : theme::Palette::light()),
      text(text_system())
{
    // The parameter shadows the member and has been moved from by now, so this-> is needed to read
    // the page.
    blocks.update(this->doc.root());
}

blocks::Change PageFixture::replace(document::Document next)
{
    doc = std::move(next);
    return blocks.update(doc.root());
}

placement::Page PageFixture::page()
{
    // The cache pointer reaches into the fixture, so with use_cache on the fixture must outlive
    // the page.
    return placement::Page{blocks, appearance, fonts, palette, rem, 1.0f, 0.0f, now, reduced_motion, overlays, text,
                           use_cache ? &cache : nullptr};
}

frame::Column PageFixture::column(float width, float height) const
{
    return frame::Column::create(appearance, rem, {vorn::px(width), vorn::px(height)}, 0.0f, width);
}

frame::PlacedBlock PageFixture::place(std::size_t index, float top)
{
    auto placed = placement::place_block(page(), index, column(), top);
    if (!placed) {
        ADD_FAILURE() << "no block " << index;
        std::abort();
    }
    return std::move(*placed);
}

}  // namespace editor::testing
