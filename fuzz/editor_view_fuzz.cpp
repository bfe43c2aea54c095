// Random pages laid out and placed, from the fuzzer's bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "editor/tests/notation.h"
#include "editor/tests/random_view.h"
#include "vorn/text/text_system.h"
#include "vorn_linux/text/linux_text_system.h"

namespace {

std::shared_ptr<vorn::TextSystem> const& text_system()
{
    static std::shared_ptr<vorn::TextSystem> const system = [] {
        auto fonts = vorn_linux::FontconfigFonts::from_file(ORLITH_TEST_FONTS_CONF);
        if (!fonts) {
            std::abort();
        }
        // The test configuration's faces only: the carried ones are not built into this target.
        return vorn::TextSystem::create(std::make_shared<vorn_linux::LinuxTextSystem>(std::move(*fonts)));
    }();
    return system;
}

}  // namespace

// Random pages, edited by random commands, through the editor's blocks and placement with random
// views and overlays, all chosen by the fuzzer's bytes: nothing may stop the program, the blocks
// kept across an edit must agree with a fresh build, and every position and caret must round trip
// inside the page.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static editor::typography::EditorFonts const fonts =
        editor::typography::EditorFonts::resolve(text_system()->all_font_names());
    static vorn::WindowTextSystem text(text_system());

    editor::random_page::FuzzBytes bytes(data, size);
    editor::random_page::Source const next = std::ref(bytes);
    document::Document doc = editor::random_page::page(next);
    editor::blocks::Blocks blocks;
    for (int step = 0; step < 4 && bytes.left(); ++step) {
        std::string const broken = editor::random_view::check(doc, blocks, next, fonts, text);
        if (!broken.empty()) {
            std::fprintf(stderr, "%s\n%s\n", broken.c_str(), editor::notation::print(doc).c_str());
            std::abort();
        }
        (void)editor::random_page::run_command(doc, next);
    }
    // Shaped lines the cache no longer needs go, as they would at the end of a frame.
    text.finish_frame();
    return 0;
}
