// Painting the cards too small to read straight from the stage.

#include "workspace/canvas/painted.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "ui/icon/icon.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/elements/canvas.h"
#include "vorn/elements/text_layout.h"
#include "vorn/text/line_wrapper.h"
#include "vorn/window/frame.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/canvas/card.h"
#include "workspace/canvas/kept_cards.h"

namespace workspace::canvas::painted {

using vorn::px;

namespace {

constexpr std::string_view paint_target = "workspace::canvas::painted";

// Where a card is painted: the window itself, or the painter a kept card is recorded on.
struct Painter {
    vorn::PaintPrimitives& target;
    vorn::WindowTextSystem& texts;
    vorn::App& app;
};

bool inside(camera::Area const& area, camera::Point p)
{
    return p.x >= area.x && p.y >= area.y && p.x < area.x + area.width && p.y < area.y + area.height;
}

vorn::Bounds<vorn::Pixels> on_window(vorn::Point<vorn::Pixels> origin, camera::Area const& area)
{
    return {{origin.x + px(static_cast<float>(area.x)), origin.y + px(static_cast<float>(area.y))},
            {px(static_cast<float>(area.width)), px(static_cast<float>(area.height))}};
}

float text_size(theme::TypeStyle const& style, Look const& look)
{
    return style.size * look.rem * static_cast<float>(look.zoom);
}

std::vector<vorn::TextRun> runs_of(std::size_t len, vorn::Font const& font, vorn::Hsla colour)
{
    vorn::TextRun run;
    run.len = len;
    run.font = font;
    run.color = colour;
    return {run};
}

// Text whose em is under two device pixels has lowercase letters under one pixel tall: none of
// its glyphs can be read, and as sprites a thousand cards' text cost some 55,000 a frame. Such
// text is greeked: each word a bar one device pixel tall across the band its lowercase letters
// fill (half an em over the baseline), at least a pixel wide, laying the ink of that band at half
// the text's opacity. Placed on whole device pixels, no bar is snapped away.
bool greeked(float size, Painter const& painter) { return size * painter.target.scale_factor() < 2.0f; }

// Whether the character at byte `index` of `text` is white space, which ends a word.
bool blank_at(std::string_view text, std::size_t index)
{
    if (index >= text.size()) {
        return false;
    }
    return util::utf8::trim_white_space(text.substr(index, util::utf8::char_bytes(static_cast<unsigned char>(text[index])))).empty();
}

// Paints `layout`'s words greeked from `origin`, the top of its first visual line, each visual
// line (the layout broken at `wraps`) `line_height` below the one before.
void paint_greeked(vorn::LineLayout const& layout, std::span<vorn::WrapBoundary const> wraps, std::string_view text, vorn::Hsla colour,
                   vorn::Point<vorn::Pixels> origin, vorn::Pixels line_height, Painter const& painter)
{
    float const s = painter.target.scale_factor();
    vorn::Pixels const baseline = layout.ascent + (line_height - layout.ascent - layout.descent) * 0.5f;
    vorn::Pixels const band = layout.font_size * 0.5f;
    vorn::Hsla ink = colour;
    ink.a *= 0.5f * std::min(band.value * s, 1.0f);
    // The visual line being walked and where it starts on the layout.
    std::size_t line = 0;
    vorn::Pixels line_start{};
    std::optional<vorn::Pixels> word_start;
    // The bar being drawn, in device pixels: words a space under a pixel apart share one, which
    // lays the same pixels as a bar apiece and costs the scene one primitive.
    struct Bar {
        float row, left, right;
    };
    std::optional<Bar> bar;
    auto end_bar = [&] {
        if (bar) {
            painter.target.paint_fill({{px(bar->left / s), px(bar->row / s)}, {px((bar->right - bar->left) / s), px(1 / s)}}, ink);
        }
        bar.reset();
    };
    auto end_word = [&](vorn::Pixels end) {
        if (word_start && end > *word_start) {
            float const row = std::floor((origin.y + line_height * static_cast<float>(line) + baseline - band * 0.5f).value * s);
            float const left = std::round((origin.x + (*word_start - line_start)).value * s);
            float const right = std::max(std::round((origin.x + (end - line_start)).value * s), left + 1);
            if (bar && bar->row == row && left <= bar->right) {
                bar->right = std::max(bar->right, right);
            } else {
                end_bar();
                bar = Bar{row, left, right};
            }
        }
        word_start.reset();
    };
    std::size_t wrap = 0;
    for (std::size_t run_ix = 0; run_ix < layout.runs.size(); ++run_ix) {
        auto const& glyphs = layout.runs[run_ix].glyphs;
        for (std::size_t glyph_ix = 0; glyph_ix < glyphs.size(); ++glyph_ix) {
            auto const& glyph = glyphs[glyph_ix];
            if (wrap < wraps.size() && wraps[wrap] == vorn::WrapBoundary{run_ix, glyph_ix}) {
                end_word(glyph.position.x);
                ++wrap;
                ++line;
                line_start = glyph.position.x;
            }
            if (blank_at(text, glyph.index)) {
                end_word(glyph.position.x);
            } else if (!word_start) {
                word_start = glyph.position.x;
            }
        }
    }
    end_word(layout.width);
    end_bar();
}

// One line at `origin`, cut with an ellipsis when wider than `width`.
void paint_line(util::SharedString const& text, theme::TypeStyle const& style, vorn::Font const& font, vorn::Hsla colour,
                vorn::Point<vorn::Pixels> origin, std::optional<float> width, Look const& look, Painter const& painter)
{
    float const size = text_size(style, look);
    auto runs = runs_of(text.view().size(), font, colour);
    auto& texts = painter.texts;
    auto line = texts.shape_line(text, px(size), runs);
    if (width && line.width().value > *width) {
        auto wrapper = texts.text_system().line_wrapper(font, px(size), 0.0f);
        auto const cut = wrapper->truncate_line(text, px(*width), vorn::ellipsis, runs, vorn::TruncationMode::End);
        line = texts.shape_line(cut.text, px(size), cut.run_span());
    }
    vorn::Pixels const height = vorn::snap_line_height(px(size * style.line_height), painter.target.scale_factor());
    if (greeked(size, painter)) {
        paint_greeked(*line.layout, {}, line.text.view(), colour, origin, height, painter);
        return;
    }
    if (auto painted = line.paint(origin, height, vorn::TextAlign::Left, std::nullopt, painter.target); !painted) {
        util::log::warn(paint_target, "a painted card's text could not be painted: {}", painted.error().chain_text());
    }
}

// The byte where `text` is cut after the white space that follows its first `characters`
// characters; none when the text ends first.
std::optional<std::size_t> cut_after(std::string_view text, std::size_t characters)
{
    std::size_t i = 0;
    for (std::size_t n = 0; n < characters && i < text.size(); ++n) {
        i += util::utf8::decode_lossy(text, i).len;
    }
    while (i < text.size() && !blank_at(text, i)) {
        i += util::utf8::decode_lossy(text, i).len;
    }
    while (i < text.size() && blank_at(text, i)) {
        i += util::utf8::decode_lossy(text, i).len;
    }
    if (i >= text.size()) {
        return std::nullopt;
    }
    return i;
}

// The body's paragraphs wrapped to `wrap` for an area `rows` lines tall. A body being written in
// grows to thousands of characters while its card shows a few hundred, and shaping it whole
// each frame was most of such a frame's cost: first only a part that would more than fill the
// area is shaped, cut after white space, which no shaping reaches across. That part is taken
// when its last two lines start at or below the area's bottom: every line the area shows then
// broke where the whole body's would, since the line after it was there to break it. Else the
// whole body is shaped.
std::vector<vorn::WrappedLine> body_lines(util::SharedString const& body, float size, float wrap, double rows, Look const& look,
                                          vorn::Hsla colour, Painter const& painter)
{
    auto shape = [&](util::SharedString const& text) {
        auto const runs = runs_of(text.view().size(), look.body_font, colour);
        return painter.texts.shape_text(text, px(size), runs, px(wrap), std::nullopt);
    };
    // No character is expected under a fifth of an em wide; one that is only costs a shaping of
    // the whole body.
    double const per_row = std::ceil(wrap / (0.2 * size));
    auto const cut = cut_after(body.view(), static_cast<std::size_t>((std::ceil(std::max(rows, 0.0)) + 2) * per_row));
    if (!cut) {
        return shape(body);
    }
    auto part = shape(util::SharedString(body.view().substr(0, *cut)));
    std::size_t lines = 0;
    for (auto const& line : part) {
        lines += line.line_count();
    }
    if (static_cast<double>(lines) >= rows + 2) {
        return part;
    }
    return shape(body);
}

// The body's paragraphs wrapped to `area`, from its top until the area is full.
void paint_body(CardPaint const& each, camera::Area const& area, vorn::Point<vorn::Pixels> origin, Look const& look, Painter const& painter)
{
    float const size = text_size(card::body_style, look);
    float const rem = look.rem * static_cast<float>(look.zoom);
    float const wrap = static_cast<float>(area.width) - 2 * rem;
    if (wrap <= 0) {
        return;
    }
    vorn::Pixels const height = vorn::snap_line_height(px(size * card::body_style.line_height), painter.target.scale_factor());
    vorn::Point<vorn::Pixels> at{origin.x + px(static_cast<float>(area.x) + rem), origin.y + px(static_cast<float>(area.y) + 0.5f * rem)};
    vorn::Pixels const bottom = origin.y + px(static_cast<float>(area.y + area.height));
    double const rows = (bottom - at.y).value / height.value;
    for (auto const& line : body_lines(each.body, size, wrap, rows, look, each.body_colour, painter)) {
        if (at.y >= bottom) {
            break;
        }
        if (greeked(size, painter)) {
            paint_greeked(*line.layout->unwrapped_layout, line.layout->wrap_boundaries, line.text.view(), each.body_colour, at, height, painter);
        } else if (auto painted = line.paint(at, height, vorn::TextAlign::Left, std::nullopt, painter.target); !painted) {
            util::log::warn(paint_target, "a painted card's body could not be painted: {}", painted.error().chain_text());
        }
        at.y = at.y + height * static_cast<float>(line.line_count());
    }
}

vorn::Corners<vorn::Pixels> clamp(vorn::Corners<vorn::Pixels> radii, vorn::Bounds<vorn::Pixels> bounds)
{
    return vorn::clamp_radii_for_quad_size(radii, bounds.size);
}

// Paints `f`'s pieces as one layer over `area`: the scene then orders them once, in the order
// painted, where it would order each piece against everything under it.
template <typename F>
void in_layer(vorn::Bounds<vorn::Pixels> area, vorn::PaintPrimitives& window, F&& f)
{
    bool const opened = window.push_layer(area);
    f();
    if (opened) {
        window.pop_layer();
    }
}

vorn::Bounds<vorn::Pixels> grown(vorn::Bounds<vorn::Pixels> b, float by)
{
    return {{b.origin.x - px(by), b.origin.y - px(by)}, {b.size.width + px(2 * by), b.size.height + px(2 * by)}};
}

void paint_face(CardPaint const& each, Look const& look, vorn::Bounds<vorn::Pixels> card, vorn::Point<vorn::Pixels> origin,
                Painter const& painter)
{
    vorn::PaintPrimitives& window = painter.target;
    float const z = static_cast<float>(look.zoom);
    float const r = look.rem * z;
    if (each.ring) {
        vorn::Bounds<vorn::Pixels> const ring{{card.origin.x - px(2 * z), card.origin.y - px(2 * z)},
                                              {card.size.width + px(4 * z), card.size.height + px(4 * z)}};
        window.paint_quad({.background = vorn::solid_background(vorn::transparent_black()),
                           .bounds = ring,
                           .corner_radii = clamp(vorn::Corners<vorn::Pixels>::all(px(17 * z)), ring),
                           .border_widths = vorn::Edges<vorn::Pixels>::all(px(2 * z)),
                           .border_color = look.selection_ring});
    }
    window.paint_quad({.background = vorn::solid_background(each.card),
                       .bounds = card,
                       .corner_radii = clamp(vorn::Corners<vorn::Pixels>::all(px(15 * z)), card)});

    if (text_size(card::title_style, look) >= 1.0f) {
        auto const title = on_window(origin, each.parts.title);
        float const height = vorn::snap_line_height(px(text_size(card::title_style, look) * card::title_style.line_height),
                                                    window.scale_factor())
                                 .value;
        window.with_content_mask(vorn::ContentMask<vorn::Pixels>{title}, [&] {
            paint_line(each.title, card::title_style, look.title_font, look.card_text,
                       {title.origin.x + px(0.75f * r), title.origin.y + (title.size.height - px(height)) / 2.0f},
                       std::max(title.size.width.value - 1.5f * r, 0.0f), look, painter);
        });
    }

}

void paint_panel(CardPaint const& each, Look const& look, vorn::Bounds<vorn::Pixels> card, vorn::Bounds<vorn::Pixels> panel,
                 vorn::Corners<vorn::Pixels> panel_radii, vorn::Point<vorn::Pixels> origin, Painter const& painter)
{
    vorn::PaintPrimitives& window = painter.target;
    float const z = static_cast<float>(look.zoom);
    float const r = look.rem * z;
    window.paint_quad({.background = vorn::solid_background(each.panel), .bounds = panel, .corner_radii = panel_radii});
    if (text_size(card::body_style, look) >= 1.0f && !each.body.view().empty()) {
        auto mask = on_window(origin, each.parts.body);
        if (!each.parts.strip) {
            mask = mask.intersect(panel);
        }
        window.with_content_mask(vorn::ContentMask<vorn::Pixels>{mask},
                                 [&] { paint_body(each, each.parts.body, origin, look, painter); });
    }

    if (each.parts.strip && each.parts.badge) {
        auto const strip = on_window(origin, *each.parts.strip);
        vorn::Pixels const corner = px(0.75f * r);
        window.paint_quad({.background = vorn::solid_background(look.act_strip),
                           .bounds = strip,
                           .corner_radii = clamp({px(0), px(0), corner, corner}, strip)});
        auto const badge = on_window(origin, *each.parts.badge);
        float const icon = 0.75f * r;
        auto const fit = ui::icon::fitted(ui::icon::IconName::PlotAct, 0.75f * z);
        vorn::Point<vorn::Pixels> const cell{badge.origin.x + px(0.25f * r), badge.origin.y + (badge.size.height - px(icon)) / 2.0f};
        vorn::Bounds<vorn::Pixels> const svg{{cell.x + px((icon - fit.width * look.rem) / 2), cell.y + px((icon - fit.height * look.rem) / 2)},
                                             {px(fit.width * look.rem), px(fit.height * look.rem)}};
        if (auto painted = window.paint_svg(svg, util::SharedString::from_static(ui::icon::path(ui::icon::IconName::PlotAct)), std::nullopt,
                                            vorn::TransformationMatrix::unit(), look.muted_text, painter.app);
            !painted) {
            util::log::warn(paint_target, "a painted card's act icon could not be painted: {}", painted.error().chain_text());
        }
        if (each.act_label && text_size(card::act_style, look) >= 1.0f) {
            float const height =
                vorn::snap_line_height(px(text_size(card::act_style, look) * card::act_style.line_height), window.scale_factor()).value;
            paint_line(*each.act_label, card::act_style, look.act_font, look.muted_text,
                       {cell.x + px(icon + 0.125f * r), badge.origin.y + (badge.size.height - px(height)) / 2.0f}, std::nullopt, look,
                       painter);
        }
    }

    if (each.writing) {
        window.paint_quad({.background = vorn::solid_background(vorn::transparent_black()),
                           .bounds = card,
                           .corner_radii = clamp(vorn::Corners<vorn::Pixels>::all(px(15 * z)), card),
                           .border_widths = vorn::Edges<vorn::Pixels>::all(px(2 * z)),
                           .border_color = look.writing_ring});
    }
}

void paint_card(CardPaint const& each, Look const& look, std::span<vorn::BoxShadow const> shadows, vorn::Point<vorn::Pixels> origin,
                Painter const& painter)
{
    vorn::PaintPrimitives& window = painter.target;
    float const z = static_cast<float>(look.zoom);
    float const r = look.rem * z;
    auto const card = on_window(origin, each.parts.card);
    // The card with its ring and title; then the body panel's shadow, which lies over the card;
    // then the panel with its text and strip, and the writing ring over all.
    in_layer(grown(card, 2 * z), window, [&] { paint_face(each, look, card, origin, painter); });
    auto const panel = on_window(origin, each.parts.panel);
    auto const panel_radii = clamp(vorn::Corners<vorn::Pixels>::all(px(0.75f * r)), panel);
    window.paint_drop_shadows(panel, panel_radii, shadows);
    auto area = card;
    if (each.parts.strip) {
        area = area.union_with(on_window(origin, *each.parts.strip));
    }
    in_layer(area, window, [&] { paint_panel(each, look, card, panel, panel_radii, origin, painter); });
}

// A node per painted card under the cards layer's own, where the card elements' nodes would be.
void add_nodes(std::vector<CardPaint> const& cards, vorn::Point<vorn::Pixels> origin, vorn::Window& window)
{
    double const s = window.scale_factor();
    for (auto const& each : cards) {
        auto const bounds = on_window(origin, each.parts.card);
        vorn::A11yNode node;
        node.role = vorn::A11yRole::Group;
        node.label = each.label;
        // The body a card shows under its title is what a reader says of it after its name.
        if (!each.body.empty()) {
            node.description = each.body;
        }
        node.selected = each.selected;
        vorn::A11yRect const node_bounds{bounds.origin.x.value * s, bounds.origin.y.value * s,
                                         (bounds.origin.x + bounds.size.width).value * s, (bounds.origin.y + bounds.size.height).value * s};
        node.bounds = node_bounds;
        if (each.focus) {
            node.add_action(vorn::A11yAction::Focus);
        }
        std::uint64_t const id = node_of(each.id);
        window.a11y.set_node_bounds(id, bounds);
        if (!window.a11y.builder().push(id, std::move(node))) {
            continue;
        }
        if (each.writing) {
            vorn::A11yNode status;
            status.role = vorn::A11yRole::Status;
            status.label = util::SharedString::from_static(card::writing_status);
            status.bounds = node_bounds;
            if (window.a11y.builder().push(node_of(each.id, "writing"), std::move(status))) {
                window.a11y.builder().pop();
            }
        }
        window.a11y.builder().pop();
        if (each.focus) {
            window.a11y.set_focusable(id, each.focus->id());
        }
    }
}

}  // namespace

Parts parts_of(camera::Point origin, camera::Extent size, camera::Camera const& camera, float rem, bool plot, double label_width)
{
    double const z = camera.zoom;
    double const r = rem * z;
    Parts parts;
    parts.card = {camera.x + origin.x * z, camera.y + origin.y * z, size.width * z, size.height * z};
    double const inner = std::max(parts.card.width - 6 * z, 0.0);
    parts.title = {parts.card.x + 3 * z, parts.card.y, inner, 2.25 * r};
    parts.panel = {parts.title.x, parts.card.y + 2.25 * r, inner, std::max(parts.card.height - 2.25 * r - 3 * z, 0.0)};
    parts.body = parts.panel;
    if (plot) {
        double const strip = 2.5 * r;
        parts.body.height = std::max(parts.panel.height - strip, 0.0);
        parts.strip = camera::Area{parts.panel.x, parts.panel.y + parts.body.height, inner, strip};
        double const badge = 0.5 * r + 0.75 * r + (label_width > 0 ? 0.125 * r + label_width : 0.0);
        parts.badge = camera::Area{parts.strip->x + 0.75 * r, parts.strip->y + 0.5 * r, badge, 1.5 * r};
    }
    return parts;
}

std::optional<Found> hit(std::span<Placed const> placed, camera::Point stage)
{
    for (std::size_t i = placed.size(); i-- > 0;) {
        Parts const& parts = placed[i].parts;
        if (!inside(parts.card, stage) && !(parts.strip && inside(*parts.strip, stage))) {
            continue;
        }
        if (parts.badge && inside(*parts.badge, stage)) {
            return Found{i, Hit::Badge};
        }
        if (inside(parts.title, stage)) {
            return Found{i, Hit::Title};
        }
        if (inside(parts.body, stage)) {
            return Found{i, Hit::Body};
        }
        return Found{i, Hit::Frame};
    }
    return std::nullopt;
}

std::uint64_t node_of(api::canvas::CardId const& id, std::string_view part)
{
    // Kept apart from the element ids' hashes, which are built from their own paths.
    return std::hash<std::string>{}(fmt::format("workspace::canvas::painted/{}/{}", part, id));
}

double label_width(util::SharedString const& label, Look const& look, vorn::Window& window)
{
    float const size = text_size(card::act_style, look);
    if (size < 1.0f) {
        return 0;
    }
    auto const runs = runs_of(label.view().size(), look.act_font, look.muted_text);
    return window.window_text_system().shape_line(label, px(size), runs).width().value;
}

vorn::AnyElement layer(std::vector<CardPaint> cards, Look look, std::shared_ptr<KeptCards> kept)
{
    auto shared = std::make_shared<std::vector<CardPaint>>(std::move(cards));
    return vorn::into_any_element(
        vorn::canvas(
            [shared](vorn::Bounds<vorn::Pixels> bounds, vorn::Window& window, vorn::App&) {
                if (window.a11y.building()) {
                    add_nodes(*shared, bounds.origin, window);
                }
                return 0;
            },
            [shared, look = std::move(look), kept = std::move(kept)](vorn::Bounds<vorn::Pixels> bounds, int, vorn::Window& window,
                                                                     vorn::App& app) {
                auto const shadows = card::scaled(look.shadows, static_cast<float>(look.zoom));
                auto* tab_stops = window.input() ? &window.input()->next_frame().tab_stops : nullptr;
                auto const fresh = [&](CardPaint const& each, vorn::Point<vorn::Pixels> origin, vorn::PaintPrimitives& target) {
                    paint_card(each, look, shadows, origin, {target, window.window_text_system(), app});
                };
                // A recording replays no opacity: under a fade the cards are painted afresh.
                bool const keeps = kept && window.element_opacity() == 1.0f;
                if (keeps) {
                    kept->begin_frame(look, window);
                }
                for (auto const& each : *shared) {
                    if (keeps) {
                        kept->paint(each, bounds.origin, fresh, window);
                    } else {
                        fresh(each, bounds.origin, window);
                    }
                    if (tab_stops && each.focus) {
                        tab_stops->insert(*each.focus);
                    }
                }
                if (keeps) {
                    kept->end_frame(window);
                }
            })
            .absolute()
            .inset(px(0)));
}

}  // namespace workspace::canvas::painted
