// The status line with a sweeping highlight band.

#include "ui/shimmer.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "theme/theme.h"
#include "ui/type_styled.h"
#include "util/utf8.h"
#include "vorn/elements/animation.h"
#include "vorn/elements/styled_text.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace ui::shimmer {

namespace {

// The band is as wide as this many "0" digits of the line's font and size.
constexpr float band_digits = 14.0f;
// The part of a loop the band takes to cross; it rests past the end for the rest.
constexpr float crossing = 0.6f;
// How far into the band, in band widths, a character is lit at full strength.
constexpr float full_from = 0.4f;
// The highlight is the palette's text colour at this share of its alpha.
constexpr float highlight_alpha = 0.78f;
constexpr auto loop = std::chrono::seconds(3);

// What every frame of the sweep reads, prepared once per render.
struct Sweep {
    std::vector<Character> characters;
    vorn::Hsla color;
    vorn::Hsla highlight;
    float band_width = 0.0f;
    float line_width = 0.0f;
};

vorn::ShapedLine shape(vorn::Window& window, util::SharedString text, vorn::Font const& font, vorn::Pixels size,
                       float tracking)
{
    vorn::TextRun run;
    run.len = text.view().size();
    run.font = font;
    run.letter_spacing = tracking;
    return window.window_text_system().shape_line(std::move(text), size, std::span<vorn::TextRun const>(&run, 1));
}

}  // namespace

std::vector<Character> measure(std::string_view text, vorn::ShapedLine const& line)
{
    // The x of every glyph with the byte it was drawn from, in the line's order.
    std::vector<std::pair<std::size_t, float>> glyphs;
    for (vorn::ShapedRun const& run : line.layout->runs) {
        for (vorn::ShapedGlyph const& glyph : run.glyphs) {
            glyphs.emplace_back(glyph.index, glyph.position.x.value);
        }
    }
    float const width = line.width().value;
    auto x_from = [&](std::size_t byte) {
        auto found = std::find_if(glyphs.begin(), glyphs.end(), [&](auto const& g) { return g.first >= byte; });
        return found == glyphs.end() ? width : found->second;
    };
    std::vector<Character> characters;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t const end = i + util::utf8::decode_lossy(text, i).len;
        characters.push_back({i, end, (x_from(i) + x_from(end)) / 2.0f});
        i = end;
    }
    return characters;
}

float strength(float center, float left, float band_width)
{
    float const t = (center - left) / band_width;
    if (t < 0.0f || t > 1.0f) {
        return 0.0f;
    }
    return std::min(std::min(t, 1.0f - t) / full_from, 1.0f);
}

float band_left(float x, float band_width, float line_width)
{
    float const p = std::min(x / crossing, 1.0f);
    return p * (band_width + line_width) - band_width;
}

vorn::Div Shimmer::render(vorn::Window& window, vorn::App& app) &&
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    vorn::Div container = type_style(vorn::div(), style_, theme).text_color(color_).whitespace_nowrap();
    if (app.reduced_motion) {
        return std::move(container).child(text_);
    }
    vorn::Font const font = theme.font(style_);
    vorn::Pixels const size = vorn::px(style_.size * window.rem_size().value);
    vorn::ShapedLine const line = shape(window, text_, font, size, style_.tracking);
    vorn::ShapedLine const zero = shape(window, util::SharedString("0"), font, size, style_.tracking);
    vorn::Hsla const text = theme.palette().text;
    auto sweep = std::make_shared<Sweep const>(Sweep{measure(text_.view(), line), color_,
                                                     text.opacity(highlight_alpha), band_digits * zero.width().value,
                                                     line.width().value});
    return std::move(container).child(vorn::with_animation(
        vorn::StyledText(text_), std::move(id_), vorn::Animation::make(loop).repeat(),
        [sweep](vorn::StyledText styled, float x) {
            float const left = band_left(x, sweep->band_width, sweep->line_width);
            std::vector<vorn::Highlight> lit;
            for (Character const& c : sweep->characters) {
                float const k = strength(c.center, left, sweep->band_width);
                if (k > 0.0f) {
                    vorn::HighlightStyle style;
                    style.color = sweep->color.blend(sweep->highlight.opacity(k));
                    lit.emplace_back(vorn::TextRange{c.start, c.end}, style);
                }
            }
            return std::move(styled).with_highlights(std::move(lit));
        }));
}

}  // namespace ui::shimmer
