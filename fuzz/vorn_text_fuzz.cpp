// Any bytes as text: shaped in styled runs (sans, mono, serif, with letter spacing), wrapped,
// clamped, hit-tested and truncated in every mode. Nothing may stop the program, and every cut
// must keep the runs covering the shortened text.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "util/utf8.h"
#include "vorn/text/line_wrapper.h"
#include "vorn/text/window_text_system.h"
#include "vorn_linux/text/linux_text_system.h"

namespace {

using namespace vorn;

// The first call builds the system and later inputs reuse it, so the font configuration is read
// once per process. If it can't be read, the first input aborts instead of shaping without fonts.
std::shared_ptr<TextSystem> const& text_system()
{
    static std::shared_ptr<TextSystem> const system = [] {
        auto fonts = vorn_linux::FontconfigFonts::from_file(ORLITH_TEST_FONTS_CONF);
        if (!fonts) {
            std::abort();
        }
        // The test configuration sees the carried faces' files, which the aliases name.
        return TextSystem::create(std::make_shared<vorn_linux::LinuxTextSystem>(std::move(*fonts)));
    }();
    return system;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // The four leading bytes set width, split, mode and clamp. An input of exactly four bytes goes
    // on with an empty text and no runs.
    if (size < 4) {
        return 0;
    }
    std::uint8_t const width_byte = data[0];
    std::uint8_t const split_byte = data[1];
    std::uint8_t const mode_byte = data[2];
    std::uint8_t const clamp_byte = data[3];
    std::string_view text(reinterpret_cast<char const*>(data + 4), size - 4);

    static char const* const families[] = {"Orlith Sans", "Orlith Mono", "Orlith Serif"};
    std::vector<TextRun> runs;
    std::size_t start = 0;
    // Runs aim for 1 to 16 bytes: a split byte of 33 gives 16, and 34 gives 0, raised to 1 because
    // a zero step would never advance.
    std::size_t step = std::max<std::size_t>(1, split_byte % 17);
    for (std::size_t i = 0; start < text.size(); ++i) {
        std::size_t end = std::min(text.size(), start + step);
        // A run never ends inside a character: with a step of 1, a four-byte emoji becomes one run
        // of 4 bytes. The loop relies on the end of the text counting as a boundary.
        while (!util::utf8::is_char_boundary(text, end)) {
            ++end;
        }
        TextRun run;
        run.len = end - start;
        // Family and weight (300, 500, 700) repeat every three runs and the slant every two, so
        // six runs pass before a font recurs.
        run.font = Font{SharedString(std::string_view(families[i % 3])), {}, std::nullopt, 300.0f + 200.0f * float(i % 3),
                        i % 2 ? FontStyle::Italic : FontStyle::Normal};
        run.color = i % 2 ? red() : black();
        run.letter_spacing = (mode_byte & 0x80) ? 0.05f : 0.0f;
        if (i % 4 == 1) {
            run.underline = UnderlineStyle{px(1), std::nullopt, false};
        }
        runs.push_back(run);
        start = end;
    }

    WindowTextSystem window(text_system());
    SharedString shared(text);
    Pixels wrap_width = px(static_cast<float>(width_byte) * 2.0f);
    // A multiple of 5 means no line limit, otherwise the limit is 1 to 4: a clamp byte of 7 allows
    // 2 lines.
    std::optional<std::size_t> clamp = clamp_byte % 5 ? std::optional<std::size_t>(clamp_byte % 5) : std::nullopt;
    auto lines = window.shape_text(shared, px(14), runs, wrap_width, clamp);
    for (auto const& line : lines) {
        // The points include negative ones and an x of 1000, beyond the widest wrap width of 510.
        for (float y : {-5.0f, 3.0f, 25.0f, 400.0f}) {
            for (float x : {-3.0f, 10.0f, 100.0f, 1000.0f}) {
                auto at = line.layout->index_for_position({px(x), px(y)}, px(20), mode_byte & 1);
                // An index equal to the length is allowed: it is the position after the last byte.
                if (at.index > line.len()) {
                    std::abort();
                }
            }
        }
    }

    // An empty text produces no runs, so runs[0] would read out of bounds.
    auto wrapper = text_system()->line_wrapper(runs.empty() ? Font{} : runs[0].font, px(14), 0.0f);
    for (auto mode : {TruncationMode::Start, TruncationMode::End, TruncationMode::Middle}) {
        // Unlike the clamp used for shaping, this line count can be 0.
        auto cut = wrapper->truncate_wrapped_line(shared, wrap_width, clamp_byte % 4, ellipsis, runs, mode);
        std::size_t covered = 0;
        for (auto const& run : cut.run_span()) {
            covered += run.len;
        }
        // Run lengths are bytes and must add up to the cut text, including any ellipsis in it. An
        // empty input has no runs to adjust, so its sum is not checked.
        if (!runs.empty() && covered != cut.text.view().size()) {
            std::abort();
        }
    }
    window.finish_frame();
    return 0;
}
