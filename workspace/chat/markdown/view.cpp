// Drawing Markdown as formatted, selectable text.

#include "workspace/chat/markdown/view.h"

#include <algorithm>

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/check_mark.h"
#include "ui/selectable/region.h"
#include "ui/selectable/text.h"
#include "ui/type_styled.h"
#include "util/overloaded.h"
#include "vorn/app/app.h"
#include "vorn/elements/div.h"
#include "vorn/elements/img.h"
#include "vorn/elements/styled_text.h"
#include "vorn/elements/text.h"
#include "vorn/platform/platform.h"
#include "vorn/window/keyed_state.h"
#include "vorn/window/window.h"
#include "workspace/chat/markdown/colours.h"
#include "workspace/chat/markdown/images.h"
#include "workspace/chat/markdown/runs.h"

namespace workspace::chat::markdown::view {

namespace {

using vorn::px;
using vorn::rems;

// Sizes are in rems and line heights are multiples of the size. At 16 px per rem the lines come
// out at whole pixels: 20 × 1.35 = 27 here, and 14 × 1.4286 is about 20 for `heading_3`.
constexpr theme::TypeStyle heading_1{1.25f, 500.0f, 1.35f, -0.012f, theme::Face::Sans};
constexpr theme::TypeStyle heading_2{1.0f, 500.0f, 1.375f, -0.008f, theme::Face::Sans};
constexpr theme::TypeStyle heading_3{0.875f, 500.0f, 1.4286f, -0.004f, theme::Face::Sans};
constexpr theme::TypeStyle table_head{0.875f, 500.0f, 1.2858f, -0.004f, theme::Face::Sans};
constexpr theme::TypeStyle code_block{0.875f, 400.0f, 1.5f, 0.0f, theme::Face::Mono};
// Used only to centre the box in its line; it does not size it, so it must equal the size
// `CheckMark` draws itself at.
constexpr float check_box_size = 13.0f;

theme::Palette const& palette(vorn::App const& app) { return theme::ActiveTheme::theme(app).palette(); }

// Owns its destination, because the click handler built from it runs after the draw, when the
// parsed blocks may be gone.
struct Link {
    Range range;
    std::string destination;
};

// In the order the spans closed, then by where they start; links that start together keep that
// order.
std::vector<Link> links_of(Inline const& content)
{
    // A link's position in this list is the index that hovering and clicking report, so `text`
    // must build its ranges and destinations from the list in this same order.
    std::vector<Link> links;
    for (auto const& [range, span] : content.spans) {
        if (span.kind == Span::Kind::Link) {
            links.push_back({range, std::string(span.destination.view())});
        }
    }
    std::ranges::stable_sort(links, {}, [](Link const& l) { return l.range.start; });
    return links;
}

}  // namespace

theme::TypeStyle heading_style(std::uint8_t level)
{
    // Level 0 is treated like level 1, and anything above 2 takes the smallest heading.
    return level <= 1 ? heading_1 : level == 2 ? heading_2 : heading_3;
}

std::string_view bullet(std::size_t depth)
{
    constexpr std::string_view bullets[] = {"\u2022", "\u25E6", "\u25AA"};
    // Depths 0 and 1 have bullets of their own; from 2 on the last one repeats, so depth 5 reads
    // index 2 and never runs past the array.
    return bullets[std::min<std::size_t>(depth, 2)];
}

vorn::AnyElement Markdown::render(vorn::Window& window, vorn::App& app) &&
{
    // Kept blocks win over `source` and `streaming`, which are then not read at all, so a caller
    // that passes `parsed` must renew it when the source changes. The shared pointer holds the
    // blocks for the whole draw.
    std::shared_ptr<std::vector<Block> const> const read =
        parsed ? parsed : std::make_shared<std::vector<Block> const>(blocks::read(source.view(), streaming));
    // A new `Drawing` for each draw sets the counter back to zero. The same text therefore gets
    // the same id in the next draw, and the hover state kept under that id is found again.
    Drawing drawing(id, on_insert, images, style);
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    vorn::Hsla const primary = theme.palette().*colours::text;
    // The zero minimum width lets the column become narrower than its content, so long lines wrap
    // instead of pushing the layout wider.
    auto root = ui::type_style(vorn::div(), style, theme).id(id).flex().flex_col().gap(rems(1.0f)).min_w(px(0)).text_color(primary);
    for (Block const& block : *read) {
        root = std::move(root).child(drawing.block(block, 0, primary, window, app));
    }
    return vorn::into_any_element(ui::selectable::region::Selectable(id, vorn::into_any_element(std::move(root))));
}

vorn::ElementId Drawing::next_id(std::string_view kind)
{
    // Raised before use, so the first id ends in 1. An extra or missing call shifts the ids of
    // everything drawn after it, and with them the hover state of those texts.
    ++counter_;
    return vorn::ElementId(util::SharedString(fmt::format("{}-{}", kind, counter_)));
}

vorn::AnyElement Drawing::block(Block const& block, std::size_t depth, vorn::Hsla colour, vorn::Window& window, vorn::App& app)
{
    // A new block type needs a branch here, or the visit does not compile. Quotes and passages are
    // not given `colour` because they choose their own; code, tables and rules do not take it
    // either.
    return std::visit(util::Overloaded{
                          [&](block::Paragraph const& p) { return paragraph(p.content, colour, window, app); },
                          [&](block::Heading const& h) { return heading(h, colour, window, app); },
                          [&](block::List const& l) { return list(l, depth, colour, window, app); },
                          [&](block::Quote const& q) { return quote(q.blocks, depth, window, app); },
                          [&](block::Passage const& p) {
                              // This choice is what guarantees `passage` a handler that is not
                              // null.
                              return on_insert_ ? passage(p.blocks, depth, window, app) : quote(p.blocks, depth, window, app);
                          },
                          [&](block::Code const& c) { return code(c.text, app); },
                          [&](block::Table const& t) { return table(t, window, app); },
                          [&](block::Rule const&) { return rule(app); },
                      },
                      block.value);
}

// A task item's box sits centred on the first line of its text.
vorn::AnyElement Drawing::paragraph(Inline const& content, vorn::Hsla colour, vorn::Window& window, vorn::App& app)
{
    std::optional<vorn::AnyElement> text_element;
    // Only a paragraph made of pictures alone goes without a text element. One with neither text
    // nor pictures still gets an empty text.
    if (!content.text.empty() || content.pictures.empty()) {
        text_element = text(content, style_, colour, window, app);
    }
    vorn::Div line = vorn::div();
    // The optional tells a task from plain text, and its value tells ticked from open: an unticked
    // box is `false`, not absent.
    if (content.checked) {
        theme::Theme const& theme = theme::ActiveTheme::theme(app);
        // In pixels, from the body style: 16 × 1 × 1.5 = 24. The padding above the box is half of
        // what the line has over the box.
        float const line_height = window.rem_size().value * style_.size * style_.line_height;
        ui::check_mark::CheckMark box{*content.checked, false,
                                      theme.is_dark ? ui::check_mark::Appearance::Dark : ui::check_mark::Appearance::Light};
        // Takes the rest of the row and may shrink to nothing, so long task text wraps beside the
        // box rather than under it.
        vorn::Div text_column = vorn::div().flex_1().min_w(px(0)).pl(px(4));
        if (text_element) {
            text_column = std::move(text_column).child(std::move(*text_element));
        }
        line = vorn::div()
                   .flex()
                   .flex_row()
                   .items_start()
                   .child(vorn::div().flex_none().pt(px((line_height - check_box_size) / 2.0f)).child(std::move(box).render(window, app)))
                   .child(std::move(text_column));
    } else if (text_element) {
        line = std::move(line).child(std::move(*text_element));
    }
    if (content.pictures.empty()) {
        return vorn::into_any_element(std::move(line));
    }
    vorn::Div column = vorn::div().flex().flex_col().gap(rems(0.5f));
    if (!content.text.empty()) {
        column = std::move(column).child(std::move(line));
    }
    for (Picture const& p : content.pictures) {
        // A picture that is not ready adds no child, so it leaves neither a placeholder nor a gap
        // in the column.
        if (auto shown = picture(p, window, app)) {
            column = std::move(column).child(std::move(*shown));
        }
    }
    return vorn::into_any_element(std::move(column));
}

vorn::AnyElement Drawing::heading(block::Heading const& heading, vorn::Hsla colour, vorn::Window& window, vorn::App& app)
{
    // The style goes both to the surrounding div and to `text`, which builds the runs from it. The
    // two must agree, or the runs would not match the type their lines are laid out in.
    theme::TypeStyle const style = heading_style(heading.level);
    return vorn::into_any_element(ui::type_style(vorn::div(), style, theme::ActiveTheme::theme(app))
                                      .child(text(heading.content, style, colour, window, app)));
}

vorn::AnyElement Drawing::list(block::List const& list, std::size_t depth, vorn::Hsla colour, vorn::Window& window, vorn::App& app)
{
    vorn::Hsla const faint = palette(app).*colours::text_faint;
    vorn::Div column = vorn::div().flex().flex_col().gap(rems(0.5f));
    // The presence of `start`, not its value, makes a list ordered: a start of 3 gives "3.", "4.",
    // and a start of 0 gives "0.", "1.". For an unordered list the number is never used.
    std::uint64_t number = list.start.value_or(0);
    for (auto const& item : list.items) {
        std::string const marker = list.start ? fmt::format("{}.", number++) : std::string(bullet(depth));
        vorn::Div content = vorn::div().flex().flex_col().flex_1().min_w(px(0)).pl(rems(0.25f));
        for (Block const& b : item) {
            // Only lists raise the depth, so a list directly inside a list takes the next bullet.
            vorn::AnyElement drawn = block(b, depth + 1, colour, window, app);
            // Blocks within an item have no gap between them, so a nested list brings its own
            // space, equal to the gap between items.
            if (std::holds_alternative<block::List>(b.value)) {
                drawn = vorn::into_any_element(vorn::div().mt(rems(0.5f)).child(std::move(drawn)));
            }
            content = std::move(content).child(std::move(drawn));
        }
        // The marker column has a fixed width and is aligned to the right, so item texts start at
        // the same x whether the marker is a bullet, "9." or "10.".
        column = std::move(column).child(vorn::div()
                                             .flex()
                                             .flex_row()
                                             .child(vorn::div()
                                                        .flex_none()
                                                        .w(rems(1.5f))
                                                        .flex()
                                                        .justify_end()
                                                        .pr(rems(0.25f))
                                                        .text_color(faint)
                                                        .child(util::SharedString(marker)))
                                             .child(std::move(content)));
    }
    return vorn::into_any_element(std::move(column));
}

vorn::AnyElement Drawing::quote(std::vector<Block> const& blocks, std::size_t depth, vorn::Window& window, vorn::App& app)
{
    theme::Palette const& p = palette(app);
    // Set on the column and also passed down to the blocks, because text runs are built with an
    // explicit colour. It replaces the caller's colour, so a quote inside a passage turns
    // secondary again.
    vorn::Hsla const secondary = p.*colours::text_secondary;
    vorn::Div column = vorn::div()
                           .flex()
                           .flex_col()
                           .pt(rems(0.25f))
                           .pb(rems(0.25f))
                           .pl(rems(0.75f))
                           .gap(rems(0.5f))
                           .border_l(px(2))
                           .border_color(p.*colours::border_strong)
                           .text_color(secondary);
    for (Block const& b : blocks) {
        // The depth is passed on unchanged, since a quote is not a list level: a list in a quote
        // in a top-level list item is drawn at depth 1.
        column = std::move(column).child(block(b, depth, secondary, window, app));
    }
    return vorn::into_any_element(std::move(column));
}

// The button takes its id after the passage's content, so ids stay in drawing order.
vorn::AnyElement Drawing::passage(std::vector<Block> const& blocks, std::size_t depth, vorn::Window& window, vorn::App& app)
{
    theme::Palette const& p = palette(app);
    // A passage returns to the primary colour even where the text around it is secondary, as
    // inside a quote.
    vorn::Hsla const primary = p.*colours::text;
    vorn::Div content = vorn::div().flex().flex_col().gap(rems(0.75f)).min_w(px(0));
    for (Block const& b : blocks) {
        content = std::move(content).child(block(b, depth, primary, window, app));
    }
    // Built from the same blocks that are drawn above, so the button hands over the passage as
    // shown: paragraphs "One." and "Two." become "One.\n\nTwo.".
    std::string const text = blocks::join(blocks, "\n\n");
    ui::button::Button insert(next_id("insert"), util::SharedString::from_static("Insert"));
    insert.accessible_label = util::SharedString::from_static("Insert this passage into your document");
    insert.size = ui::ControlSize::Tiny;
    insert.variant = ui::button::ButtonVariant::Secondary;
    insert.backdrop = ui::button::ButtonBackdrop::Track;
    // Handler and text are captured by value, because the press comes after this `Drawing` and
    // perhaps the blocks are gone.
    insert.on_click = [handler = on_insert_, text](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
        // The button is drawn for an empty passage too; pressing it then does nothing, so the
        // handler never receives an empty string.
        if (!text.empty()) {
            (*handler)(text, window, app);
        }
    };
    return vorn::into_any_element(vorn::div()
                                      .flex()
                                      .flex_col()
                                      .p(rems(1.0f))
                                      .gap(rems(1.0f))
                                      .rounded(rems(0.75f))
                                      .border(px(1))
                                      .border_color(p.*colours::border)
                                      .bg(p.*colours::fill_mid)
                                      .text_color(primary)
                                      .child(std::move(content))
                                      .child(vorn::div().flex().flex_row().justify_end().child(std::move(insert).render(window, app))));
}

// Code has no inline spans, so it needs no runs and takes no id; its type comes from the inner div
// alone. The outer div clips, which keeps the content within the rounded corners.
vorn::AnyElement Drawing::code(std::string const& text, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& p = theme.palette();
    return vorn::into_any_element(
        vorn::div()
            .rounded(rems(0.5f))
            .border(px(1))
            .border_color(p.*colours::border)
            .bg(p.*colours::surface_sunken)
            .overflow_hidden()
            .child(ui::type_style(vorn::div(), code_block, theme)
                       .p(rems(0.75f))
                       .child(ui::selectable::text::SelectableText(vorn::StyledText(util::SharedString(text))))));
}

vorn::AnyElement Drawing::table(block::Table const& table, vorn::Window& window, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& p = theme.palette();
    vorn::Hsla const primary = p.*colours::text;
    vorn::Div head = ui::type_style(vorn::div(), table_head, theme).flex().flex_row().border_b(px(2)).border_color(p.*colours::border_strong);
    // The header's cells are drawn before the rows and each row from left to right, which is also
    // the order in which link texts in a table take their ids.
    for (auto& cell : cells(table.header, table_head, primary, window, app)) {
        head = std::move(head).child(std::move(cell));
    }
    vorn::Div column = vorn::div()
                           .flex()
                           .flex_col()
                           .rounded(rems(0.5f))
                           .border(px(1))
                           .border_color(p.*colours::border)
                           .bg(p.*colours::surface_sunken)
                           .overflow_hidden()
                           .child(std::move(head));
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        vorn::Div row = vorn::div().flex().flex_row();
        // The table's own border closes the last row, so only the rows above it get a line: with
        // three rows, the first two. Adding to `i` rather than subtracting from the size avoids
        // wrapping round below zero.
        if (i + 1 < table.rows.size()) {
            row = std::move(row).border_b(px(1)).border_color(p.*colours::border);
        }
        for (auto& cell : cells(table.rows[i], style_, primary, window, app)) {
            row = std::move(row).child(std::move(cell));
        }
        column = std::move(column).child(std::move(row));
    }
    return vorn::into_any_element(std::move(column));
}

std::vector<vorn::AnyElement> Drawing::cells(std::vector<Inline> const& cells, theme::TypeStyle const& style, vorn::Hsla colour,
                                             vorn::Window& window, vorn::App& app)
{
    std::vector<vorn::AnyElement> out;
    for (Inline const& cell : cells) {
        // Cells share their row's width equally and ignore their content, which is how columns
        // line up although each row is laid out alone. This holds only between rows with the same
        // number of cells.
        out.push_back(vorn::into_any_element(vorn::div()
                                                 .flex_1()
                                                 .min_w(px(0))
                                                 .pt(rems(0.5f))
                                                 .pb(rems(0.5f))
                                                 .pl(rems(0.75f))
                                                 .pr(rems(0.75f))
                                                 .child(text(cell, style, colour, window, app))));
    }
    return out;
}

vorn::AnyElement Drawing::rule(vorn::App& app)
{
    return vorn::into_any_element(vorn::div().h(px(1)).w_full().bg(palette(app).*colours::border));
}

// The link under the pointer is kept per text so that only a change of it draws the answer again.
vorn::AnyElement Drawing::text(Inline const& content, theme::TypeStyle const& style, vorn::Hsla colour, vorn::Window& window,
                               vorn::App& app)
{
    std::vector<Link> const links = links_of(content);
    vorn::StyledText styled(util::SharedString(content.text));
    // Text without links returns before `next_id`, so it takes no id and keeps no state in the
    // window. A text that gains its first link therefore moves the later ids up by one.
    if (links.empty()) {
        styled = std::move(styled).with_runs(runs::runs(content, style, colour, std::nullopt, app));
        return vorn::into_any_element(ui::selectable::text::SelectableText(std::move(styled)));
    }
    vorn::ElementId const id = next_id("text");
    // The parent's id is part of the key, as in "answer/text-1", so two Markdown views in one
    // window do not share the hover of their first link texts.
    vorn::ElementId const key(util::SharedString(fmt::format("{}/{}", parent_.to_string(), id.to_string())));
    // The state outlives this draw and starts with no link hovered; later draws with the same key
    // get the same entity back.
    vorn::Entity<HoveredLink> const hovered =
        window.use_keyed_state<HoveredLink>(key, app, [](vorn::Window&, vorn::Context<HoveredLink>&) { return HoveredLink{}; });
    std::optional<Range> hovered_range;
    // The index was stored by an earlier draw and the text may have changed since. If it held 1
    // and only one link is left, it is ignored instead of reading past the end.
    if (auto const index = hovered.read(app).index; index && *index < links.size()) {
        hovered_range = links[*index].range;
    }
    styled = std::move(styled).with_runs(runs::runs(content, style, colour, hovered_range, app));

    // Ranges and destinations are filled side by side: the index the selectable text reports for a
    // range picks the destination at the same place.
    ui::selectable::text::Links chosen{{}, id, nullptr, nullptr};
    std::vector<std::string> destinations;
    for (Link const& link : links) {
        chosen.ranges.push_back(vorn::TextRange{link.range.start, link.range.end});
        destinations.push_back(link.destination);
    }
    // The platform opens only web and mail links; any other scheme an answer names does nothing.
    chosen.on_click = std::make_shared<std::function<void(std::size_t, vorn::Window&, vorn::App&)>>(
        [destinations](std::size_t index, vorn::Window&, vorn::App& app) {
            // The handler owns its copy of the destinations, as it runs after the draw; an index
            // beyond them opens nothing.
            if (index < destinations.size()) {
                app.platform().open_url(destinations[index]);
            }
        });
    chosen.on_hover = std::make_shared<std::function<void(std::optional<std::size_t>, vorn::Window&, vorn::App&)>>(
        [hovered](std::optional<std::size_t> index, vorn::Window&, vorn::App& app) {
            hovered.update(app, [&](HoveredLink& state, vorn::Context<HoveredLink>& cx) {
                // Pointer moves within one link report the same index and stop here. Going from
                // link 0 to link 1, or off the links to no index, notifies once.
                if (state.index != index) {
                    state.index = index;
                    cx.notify();
                }
            });
        });
    return vorn::into_any_element(ui::selectable::text::SelectableText(std::move(styled), std::move(chosen)));
}

std::optional<vorn::AnyElement> Drawing::picture(Picture const& picture, vorn::Window&, vorn::App& app)
{
    if (!images_) {
        return std::nullopt;
    }
    // An owned copy, because the request deferred below runs after the frame, when `picture` may
    // no longer exist.
    std::string const url(picture.url.view());
    covers::CoverImage const* entry = images_->read(app).find(url);
    // Null both when the cache has no entry for the address and when the entry has no image ready;
    // either way the image is asked for below.
    if (auto image = entry ? entry->ready() : nullptr) {
        return vorn::into_any_element(vorn::img(vorn::ImageSource(std::move(image))).max_w(vorn::relative(1.0f)).rounded(rems(0.5f)));
    }
    // The cache cannot change while a frame draws, so the asking waits for the frame's end.
    app.defer([images = images_->downgrade(), url](vorn::App& app) {
        (void)images.update(app, [&](images::AnswerImages& cache, vorn::Context<images::AnswerImages>& cx) { cache.want(url, cx); });
    });
    // The request is repeated on each draw until the image is ready, so `want` must cope with an
    // address it already knows. The deferred call holds only a weak handle and does not keep the
    // cache alive.
    return std::nullopt;
}

}  // namespace workspace::chat::markdown::view
