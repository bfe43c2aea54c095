// The styled runs of a text and its spans.

#include "workspace/chat/markdown/runs.h"

#include <algorithm>

#include "theme/theme.h"
#include "workspace/chat/markdown/colours.h"

namespace workspace::chat::markdown::runs {

// Cuts a text at every span edge and gives each piece one run that carries the styles of all spans
// covering it. This overload takes the app's active theme and passes it to the other, which does
// the work. The runs follow each other without gaps, and their lengths add up to the text's size
// as long as no span reaches past its end.
std::vector<vorn::TextRun> runs(Inline const& content, theme::TypeStyle const& style, vorn::Hsla colour,
                                std::optional<Range> hovered, vorn::App const& app)
{
    return runs(content, style, colour, hovered, theme::ActiveTheme::theme(app));
}

std::vector<vorn::TextRun> runs(Inline const& content, theme::TypeStyle const& style, vorn::Hsla colour,
                                std::optional<Range> hovered, theme::Theme const& theme)
{
    if (content.text.empty()) {
        return {};
    }
    theme::Palette const& palette = theme.palette();
    vorn::Font const base = theme.font(style);
    vorn::Font const& code = theme.faces.of(theme::Face::Mono);

    // For 10 bytes with Strong on 2 to 6 and a link on 4 to 8, the bounds become 0, 2, 4, 6, 8,
    // 10: five runs, the one from 4 to 6 both strong and linked.
    std::vector<std::size_t> bounds{0, content.text.size()};
    for (auto const& [range, span] : content.spans) {
        bounds.push_back(range.start);
        bounds.push_back(range.end);
    }
    std::ranges::sort(bounds);
    // Removes only neighbouring duplicates, hence the sort before it. Shared edges would otherwise
    // give empty runs.
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

    std::vector<vorn::TextRun> out;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        std::size_t const start = bounds[i];
        std::size_t const end = bounds[i + 1];
        vorn::TextRun run{.len = end - start, .font = base, .color = colour, .letter_spacing = style.tracking};
        for (auto const& [range, span] : content.spans) {
            // Every span edge is a bound, so a piece lies wholly inside a span or wholly outside
            // it.
            if (range.start > start || range.end < end) {
                continue;
            }
            switch (span.kind) {
            case Span::Kind::Strong:
                // Keeps the heavier weight, so strong text never thins a base font that is already
                // bolder.
                run.font.weight = std::max(run.font.weight, vorn::font_weight_medium);
                break;
            case Span::Kind::Emphasis:
                run.font.style = vorn::FontStyle::Italic;
                break;
            case Span::Kind::Code:
                // Weight and slant are left alone, so code within strong or emphasised text keeps
                // them.
                run.font.family = code.family;
                run.font.features = code.features;
                run.font.fallbacks = code.fallbacks;
                run.background_color = palette.*colours::surface_raised;
                break;
            case Span::Kind::Strike:
                run.color = palette.*colours::text_faint;
                run.strikethrough = vorn::StrikethroughStyle{vorn::px(1), run.color};
                break;
            case Span::Kind::Link:
                // Later spans win the colour, so a link around struck text sets it. Comparing
                // whole ranges lights up every piece of the hovered link together.
                run.color = hovered == range ? palette.*colours::link_hover : palette.*colours::link;
                run.underline = vorn::UnderlineStyle{vorn::px(1), run.color, false};
                break;
            }
        }
        out.push_back(std::move(run));
    }
    return out;
}

}  // namespace workspace::chat::markdown::runs
