// Drawing an Ask answer's Markdown blocks as selectable text.

#include "assist/ask/answer.h"

#include <algorithm>
#include <limits>
#include <memory>

#include <fmt/format.h>

#include "assist/result_card/roles.h"
#include "theme/theme.h"
#include "ui/selectable/text.h"
#include "util/overloaded.h"
#include "vorn/app/app.h"
#include "vorn/elements/div.h"
#include "vorn/elements/styled_text.h"
#include "vorn/elements/text.h"
#include "vorn/elements/text_runs.h"
#include "vorn/platform/platform.h"
#include "vorn/window/keyed_state.h"
#include "vorn/window/window.h"

namespace assist::ask::answer {

namespace roles = result_card::roles;
using vorn::rems;

// ---- drawing ----

std::vector<vorn::TextRun> runs(Paragraph const& paragraph, std::optional<ByteRange> hovered, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    std::size_t const length = paragraph.text.size();
    // Each span edge becomes a cut in the text, so a span never covers only part of a run. With 10
    // bytes of text, a strong span at 2 to 6 and a link at 4 to 8, the sorted cuts are 0, 2, 4, 6,
    // 8, 10, which makes five runs, the one from 4 to 6 carrying both spans.
    std::vector<std::size_t> bounds{0, length};
    for (auto const& [range, span] : paragraph.spans) {
        // Clamping keeps the cuts inside the text, so the run lengths always add up to its size.
        bounds.push_back(std::min(range.start, length));
        bounds.push_back(std::min(range.end, length));
    }
    std::sort(bounds.begin(), bounds.end());
    // `unique` removes only neighbouring duplicates, so the sort has to come first. A repeated cut
    // would otherwise make a run of no bytes. For empty text the two starting cuts collapse into
    // one and no run is made.
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

    theme::TypeStyle mono = theme::type_scale::body;
    mono.face = theme::Face::Mono;
    vorn::Font const body_font = theme.font(theme::type_scale::body);
    vorn::Font const code_font = theme.font(mono);
    std::vector<vorn::TextRun> result;
    for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
        std::size_t const from = bounds[k];
        std::size_t const to = bounds[k + 1];
        vorn::TextRun run{to - from, body_font, roles::secondary_text(theme), std::nullopt, std::nullopt, std::nullopt,
                          theme::type_scale::body.tracking};
        for (auto const& [range, span] : paragraph.spans) {
            // Since cuts lie at each span edge, a span covers a piece entirely or not at all, and
            // this test tells which.
            if (range.start > from || range.end < to) {
                continue;
            }
            // Later spans overwrite what earlier ones set, so the order of `spans` matters. Code
            // replaces the whole font while strong and emphasis change one property of it: code
            // inside a strong run comes first, and the strong span then adds its weight to the
            // mono font.
            std::visit(util::Overloaded{
                           [&](spans::Lead const&) {
                               run.color = roles::primary_text(theme);
                               run.background_color = roles::control_fill(theme);
                           },
                           [&](spans::Strong const&) {
                               run.color = roles::primary_text(theme);
                               run.font.weight = 700.0f;
                           },
                           [&](spans::Emphasis const&) { run.font.style = vorn::FontStyle::Italic; },
                           [&](spans::Code const&) { run.font = code_font; },
                           [&](spans::Link const&) {
                               // An empty `hovered` equals no range, so without a hover each link
                               // takes the plain colour. The underline reuses the colour chosen
                               // here.
                               vorn::Hsla const colour = hovered == range ? roles::hovered_link(theme) : roles::link(theme);
                               run.color = colour;
                               run.underline = vorn::UnderlineStyle{vorn::px(1), colour, false};
                           },
                       },
                       span);
        }
        result.push_back(std::move(run));
    }
    return result;
}

ui::selectable::text::Links render_inline(std::vector<vorn::TextRange> ranges, std::vector<util::SharedString> urls,
                                          vorn::ElementId id, vorn::Entity<HoveredLink> hovered)
{
    // Both handlers speak of a link by its position in `ranges`, so `urls` must list the
    // destinations in the same order. A click with an index beyond `urls` does nothing.
    return ui::selectable::text::Links{
        std::move(ranges), std::move(id),
        std::make_shared<std::function<void(std::size_t, vorn::Window&, vorn::App&)>>(
            [urls = std::move(urls)](std::size_t i, vorn::Window&, vorn::App& app) {
                // An answer may carry any destination: a file or the application's own scheme
                // must not open from a click on generated text, so only the default schemes do.
                if (i < urls.size()) {
                    app.platform().open_url(urls[i].view());
                }
            }),
        std::make_shared<std::function<void(std::optional<std::size_t>, vorn::Window&, vorn::App&)>>(
            [hovered](std::optional<std::size_t> i, vorn::Window&, vorn::App& app) {
                app.update_entity(hovered, [&](HoveredLink& state, vorn::Context<HoveredLink>& cx) {
                    // Notifying only on a change avoids a redraw when the same link is reported
                    // again. An empty index, for no link, counts as a change too.
                    if (state.index != i) {
                        state.index = i;
                        cx.notify();
                    }
                });
            })};
}

namespace paragraphs {

// Collects the links, looks up which one was hovered, and hands its byte range to `runs` for the
// colour. A paragraph without links returns early and keeps no hover state.
vorn::AnyElement render_paragraph(Paragraph const& paragraph, util::SharedString const& id, vorn::Window& window,
                                  vorn::App& app)
{
    std::vector<vorn::TextRange> ranges;
    std::vector<util::SharedString> urls;
    // Both lists grow together, so index i means the same link for the click, the hover and the
    // colour.
    for (auto const& [range, span] : paragraph.spans) {
        if (auto const* link = std::get_if<spans::Link>(&span)) {
            ranges.push_back(vorn::TextRange{range.start, range.end});
            urls.push_back(link->url);
        }
    }
    util::SharedString const text(paragraph.text);
    if (ranges.empty()) {
        return vorn::into_any_element(
            ui::selectable::text::SelectableText(vorn::StyledText(text).with_runs(runs(paragraph, std::nullopt, app))));
    }
    vorn::ElementId const element_id{id};
    vorn::Entity<HoveredLink> const state = window.use_keyed_state<HoveredLink>(
        element_id, app, [](vorn::Window&, vorn::Context<HoveredLink>&) { return HoveredLink{}; });
    std::optional<std::size_t> const hovered = state.read(app).index;
    std::optional<ByteRange> hovered_range;
    // The hover index outlives a draw while the paragraph may be read anew in between, so it can
    // point past the links there are now. With two links, a kept index of 2 is ignored and nothing
    // is highlighted.
    if (hovered && *hovered < ranges.size()) {
        hovered_range = ByteRange{ranges[*hovered].start, ranges[*hovered].end};
    }
    // This moves `ranges` away, so the hovered range has to be copied out before it.
    ui::selectable::text::Links links = render_inline(std::move(ranges), std::move(urls), element_id, state);
    return vorn::into_any_element(ui::selectable::text::SelectableText(
        vorn::StyledText(text).with_runs(runs(paragraph, hovered_range, app)), std::move(links)));
}

// Lays out each item as a column of its blocks, calling back into `render_block`, which is how
// lists nest.
vorn::AnyElement render_list(List const& list, util::SharedString const& id, vorn::Window& window, vorn::App& app)
{
    // The left padding is the room the markers hang in.
    vorn::Div column = vorn::div().flex().flex_col().gap(rems(0.375f)).pl(rems(1.0f));
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        // The marker hangs left of the item, so wrapped lines align with the item's first.
        vorn::Div item = vorn::div()
                             .relative()
                             .flex()
                             .flex_col()
                             .gap(rems(1.0f))
                             .child(vorn::div()
                                        .absolute()
                                        .top(vorn::px(0))
                                        .right(vorn::relative(1.0f))
                                        .pr(rems(0.375f))
                                        .child(marker(list.start, i)));
        std::vector<Block> const& blocks = list.items[i];
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            // The id grows with the nesting: block 0 of item 1 in list "a" is "a-1-0", and block 1
            // of item 2 in a list there is "a-1-0-2-1". Paragraphs in one list thus keep separate
            // hover states, and a block that keeps its position finds its own again on the next
            // draw.
            item = std::move(item).child(
                render_block(blocks[b], util::SharedString(fmt::format("{}-{}-{}", id.view(), i, b)), window, app));
        }
        column = std::move(column).child(std::move(item));
    }
    return vorn::into_any_element(std::move(column));
}

}  // namespace paragraphs

// Picks the drawing function by the kind of block. There is no catch-all case, so a new kind in
// `Block` does not compile until it is handled here.
vorn::AnyElement render_block(Block const& block, util::SharedString const& id, vorn::Window& window, vorn::App& app)
{
    return std::visit(util::Overloaded{
                          [&](Paragraph const& paragraph) { return paragraphs::render_paragraph(paragraph, id, window, app); },
                          [&](List const& list) { return paragraphs::render_list(list, id, window, app); },
                      },
                      block.value);
}

}  // namespace assist::ask::answer
