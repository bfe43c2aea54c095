// Painting shaped lines with their decorations and backgrounds.

#include "vorn/text/line.h"

#include <algorithm>
#include <cmath>

#include "vorn/text/text_system.h"
#include "vorn/text/window_text_system.h"

namespace vorn {

namespace {

// The geometry of the visual lines of one painted layout.
class VisualLines {
public:
    // Keeps a reference only, so the arguments must outlive this object.
    explicit VisualLines(LinePaintArgs const& args) : args_(args) {}

    // Each boundary starts a new row, so two boundaries make three rows and none make one.
    std::size_t count() const { return args_.wrap_boundaries.size() + 1; }
    // Boundary `line - 1` names the first glyph of row `line`. The result is an x in the unwrapped
    // layout, not on screen.
    Pixels layout_start(std::size_t line) const
    {
        return line == 0 ? Pixels::zero : glyph_at(*args_.layout, args_.wrap_boundaries[line - 1]).position.x;
    }
    // A row ends where the next one starts, and the last one ends at the layout's width. With
    // boundaries at 100 and 180 and a width of 250, the rows are 100, 80 and 70 wide.
    Pixels layout_end(std::size_t line) const
    {
        return line < args_.wrap_boundaries.size() ? glyph_at(*args_.layout, args_.wrap_boundaries[line]).position.x
                                                   : args_.layout->width;
    }
    Pixels width(std::size_t line) const { return layout_end(line) - layout_start(line); }
    Pixels start_x(std::size_t line) const
    {
        Pixels origin_x = args_.origin.x;
        // With no width to align in, the rows align within the width of the whole unwrapped text.
        Pixels align_width = args_.align_width.value_or(args_.layout->width);
        switch (args_.align) {
        case TextAlign::Left: return origin_x;
        // Half the free space goes to the left. With origin 10, width 200 and a row of 100: (20 +
        // 200 - 100) / 2 = 60, where right alignment would give 110.
        case TextAlign::Center: return (origin_x * 2.0f + align_width - width(line)) * 0.5f;
        case TextAlign::Right: return origin_x + align_width - width(line);
        }
        return origin_x;
    }

private:
    LinePaintArgs const& args_;
};

// The line's layer, open while painting when the line is at all inside the content mask.
class LineLayer {
public:
    LineLayer(LinePaintArgs const& args, LinePaintTarget& target) : target_(target)
    {
        auto visible = line_paint_bounds(args).intersect(target.content_mask().bounds);
        // Both sides must be positive, so a line that merely touches the mask opens no layer.
        if (visible.size.width > Pixels::zero && visible.size.height > Pixels::zero) {
            // Remembers what the push reported, so that the destructor pops only a layer that was
            // really opened.
            opened_ = target.push_layer(visible);
        }
    }
    // Closing in the destructor keeps pushes and pops paired on each way out, including an early
    // return on a glyph error.
    ~LineLayer()
    {
        if (opened_) {
            target_.pop_layer();
        }
    }
    // A copy would pop the same layer a second time.
    LineLayer(LineLayer const&) = delete;
    LineLayer& operator=(LineLayer const&) = delete;

private:
    LinePaintTarget& target_;
    bool opened_ = false;
};

// Strict overlap in the total order of floats.
bool overlaps(Bounds<Pixels> const& a, Bounds<Pixels> const& b)
{
    // Boxes that share only an edge do not overlap.
    return a.left() < b.right() && a.right() > b.left() && a.top() < b.bottom() && a.bottom() > b.top();
}

// An underline or strikethrough that has begun but is not fully drawn yet. It lives across
// decoration runs that look alike and across row wraps.
template <typename Style>
struct OpenDecoration {
    // The left end on the current row; each wrap moves it to the start of the next row.
    Point<Pixels> origin;
    Style style;
    // Byte offsets into the text, start and end, for the whole decoration and not just the current
    // row.
    std::pair<std::size_t, std::size_t> range;
};

// Two missing colours do not match. An open decoration has its colour filled in already, so a
// following run without a colour of its own starts a new decoration.
bool same_color(std::optional<Hsla> const& a, std::optional<Hsla> const& b) { return a && b && *a == *b; }

// Moves a decoration that would cover nothing half a glyph to the left, so that it shows.
Pixels finish_origin_x(Pixels origin_x, Pixels x, Size<Pixels> max_glyph_size)
{
    // Callers take the width from the shifted origin: start and end both at 50 with a 12 wide
    // glyph give an origin of 44 and a width of 6.
    return origin_x == x ? origin_x - max_glyph_size.width * 0.5f : origin_x;
}

// The visual lines whose paint can reach into the content mask: `first` up to, not including, `end`.
struct ShownRows {
    // Both ends at zero, as by default, mean that nothing is shown.
    std::size_t first = 0;
    std::size_t end = 0;

    bool empty() const { return first >= end; }
};

// A long wrapped paragraph mostly lies outside the clip, and walking its hidden rows glyph by glyph
// dominated a keystroke's frame. A row is kept when its box, widened by the most any glyph's ink or
// decoration can reach past it, touches the mask; one more row either side absorbs rounding.
ShownRows shown_rows(LinePaintArgs const& args, Bounds<Pixels> const& clip, TextSystem& text_system)
{
    VisualLines lines(args);
    std::size_t count = lines.count();
    float row_height = args.line_height.value;
    // One row needs no selection, and the division below needs a positive height. The negated
    // comparison also catches NaN. In these cases all rows count as shown.
    if (count == 1 || !(row_height > 0.0f)) {
        return {0, count};
    }
    // An empty or NaN-sized clip hides a wrapped text entirely. A single row has already returned
    // above, whatever the clip.
    if (!(clip.size.width.value > 0.0f && clip.size.height.value > 0.0f)) {
        return {};
    }
    LineLayout const& layout = *args.layout;
    float margin = layout.ascent.value + layout.descent.value;
    for (auto const& run : layout.runs) {
        // Takes the tallest font box among the runs, so one large fallback font widens the margin
        // for each row.
        margin = std::max(margin, text_system.bounding_box(run.font_id, layout.font_size).size.height.value);
    }
    margin += layout.ascent.value + layout.descent.value;
    // Turns the clip's edges into row numbers. With rows 20 high, origin 0, margin 36 and a clip
    // from 400 to 600, the top is 364 / 20 - 1 = 17.2 and the bottom 636 / 20 + 1 = 32.8, so rows
    // 17 to 32 are kept.
    float top = (clip.top().value - margin - args.origin.y.value) / row_height - 1.0f;
    float bottom = (clip.bottom().value + margin - args.origin.y.value) / row_height + 1.0f;
    // Infinite or NaN coordinates cannot be turned into row numbers, so everything is walked.
    if (!std::isfinite(top) || !std::isfinite(bottom)) {
        return {0, count};
    }
    // Limits the value while it is still a float, as converting an out-of-range float to an
    // integer is undefined. The outer `min` covers a count that rounds up when stored as a float.
    auto row_at = [count](float row) {
        return row <= 0.0f ? std::size_t{0}
                           : std::min(count, static_cast<std::size_t>(std::min(row, static_cast<float>(count))));
    };
    return {row_at(std::floor(top)), row_at(std::ceil(bottom))};
}

// The walk over the glyphs that both passes share: the glyph origin, wraps and decoration runs.
// Rows before the shown ones are walked for their decoration state only; the walk stops at the
// first row after them.
class GlyphWalk {
public:
    // The arguments are held by reference, here and in `lines_`, and must outlive the walk.
    GlyphWalk(LinePaintArgs const& args, ShownRows rows) : args_(args), lines_(args), rows_(rows) {}

    // Calls the hooks for every glyph of the shown rows; stops at the first error of `on_glyph`.
    // `on_wrap` learns whether the row it ends is shown; the others ask `row_shown`.
    template <typename OnRun, typename OnWrap, typename OnDecorationRun, typename OnGlyph>
    util::Result<void> walk(OnRun on_run, OnWrap on_wrap, OnDecorationRun on_decoration_run, OnGlyph on_glyph)
    {
        LineLayout const& layout = *args_.layout;
        glyph_origin_ = {lines_.start_x(0), args_.origin.y};
        line_start_x_ = lines_.start_x(0);
        bool first = true;
        // Glyph positions run on through the unwrapped text. Adding only the step from the
        // previous glyph lets the origin restart at each row without converting positions.
        Pixels previous_x{};
        for (std::size_t run_ix = 0; run_ix < layout.runs.size(); ++run_ix) {
            auto const& run = layout.runs[run_ix];
            on_run(run);
            for (std::size_t glyph_ix = 0; glyph_ix < run.glyphs.size(); ++glyph_ix) {
                auto const& glyph = run.glyphs[glyph_ix];
                glyph_origin_.x += glyph.position.x - previous_x;
                previous_x = glyph.position.x;
                if (first) {
                    line_start_x_ = glyph_origin_.x;
                    first = false;
                }
                // Only the next boundary is compared, so the boundaries must come in glyph order;
                // one that matches no glyph would hold up those after it.
                if (row_ < args_.wrap_boundaries.size() &&
                    args_.wrap_boundaries[row_] == WrapBoundary{run_ix, glyph_ix}) {
                    // Read before the row number moves on, since the hook needs to know about the
                    // row that just ended.
                    bool ended_shown = row_shown();
                    ++row_;
                    Pixels new_start = lines_.start_x(row_);
                    // Runs while the glyph origin still stands at the end of the old row, which is
                    // where the hooks end their decorations. Resetting the origin first would lose
                    // that position.
                    on_wrap(glyph, new_start, ended_shown);
                    // Checked after the hook, so the last shown row still gets its decorations
                    // finished.
                    if (row_ >= rows_.end) {
                        stopped_ = true;
                        return {};
                    }
                    glyph_origin_.x = new_start;
                    glyph_origin_.y += args_.line_height;
                    line_start_x_ = new_start;
                }
                // Comes after the wrap, so that a decoration starting at a row's first glyph
                // begins on the new row. One glyph may pass several run ends at once.
                if (glyph.index >= run_end_) {
                    advance_decoration(glyph, on_decoration_run);
                }
                // Rows above the shown ones have updated the decoration state by now and skip just
                // the painting.
                if (!row_shown()) {
                    continue;
                }
                auto painted = on_glyph(run, glyph);
                if (!painted) {
                    return painted;
                }
            }
        }
        return {};
    }

    // Where the last visual line ends.
    Pixels end_x() const
    {
        // The start of the last row plus that row's width in the unwrapped layout. It is
        // meaningful only if the walk was not stopped early.
        auto last = args_.wrap_boundaries.size();
        return line_start_x_ + (args_.layout->width - lines_.layout_start(last));
    }
    Point<Pixels> glyph_origin() const { return glyph_origin_; }
    std::size_t run_end() const { return run_end_; }
    bool row_shown() const { return row_ >= rows_.first && row_ < rows_.end; }
    // Whether the walk ended at a row after the shown ones, leaving the line's end unpainted.
    bool stopped() const { return stopped_; }

private:
    template <typename OnDecorationRun>
    void advance_decoration(ShapedGlyph const& glyph, OnDecorationRun& on_decoration_run)
    {
        auto const& runs = args_.decoration_runs;
        // Passes over runs that end at or before this glyph. With lengths 3, 2 and 4 and a glyph
        // at byte 5, the first two are skipped and the third is reported as 5 to 9. Skipped runs
        // do not reach the hook.
        while (decoration_ix_ < runs.size() && run_end_ + runs[decoration_ix_].len <= glyph.index) {
            run_end_ += runs[decoration_ix_].len;
            ++decoration_ix_;
        }
        // The runs are used up: a null run tells the hook to close what is open. Moving the end to
        // the text's length keeps later glyphs from reporting this again.
        if (decoration_ix_ >= runs.size()) {
            run_end_ = args_.layout->len;
            on_decoration_run(nullptr, run_end_, run_end_);
            return;
        }
        auto const& run = runs[decoration_ix_];
        std::size_t start = run_end_;
        run_end_ += run.len;
        ++decoration_ix_;
        on_decoration_run(&run, start, run_end_);
    }

    LinePaintArgs const& args_;
    VisualLines lines_;
    ShownRows rows_;
    // Also the index of the next wrap boundary, as boundary n ends row n.
    std::size_t row_ = 0;
    bool stopped_ = false;
    Point<Pixels> glyph_origin_{};
    Pixels line_start_x_{};
    // Byte offset where the current decoration run ends. Hooks compare a glyph's index with it to
    // see whether that run goes on.
    std::size_t run_end_ = 0;
    std::size_t decoration_ix_ = 0;
};

}  // namespace

Bounds<Pixels> line_paint_bounds(LinePaintArgs const& args)
{
    VisualLines lines(args);
    Bounds<Pixels> base{args.origin, {args.layout->width, args.line_height * static_cast<float>(lines.count())}};
    // Left-aligned rows start at the origin and are no wider than the unwrapped text, so the base
    // box already holds them.
    if (args.align == TextAlign::Left || args.layout->len == 0) {
        return base;
    }
    // Centred and right-aligned rows can lie outside the base box. Text 100 wide centred in 300
    // sits at 100 to 200, while the base covers 0 to 100, so the union is 0 to 200.
    for (std::size_t i = 0; i < lines.count(); ++i) {
        Bounds<Pixels> line{{lines.start_x(i), args.origin.y + args.line_height * static_cast<float>(i)},
                            {lines.width(i), args.line_height}};
        base = base.union_with(line);
    }
    return base;
}

// The standard painter passed to `paint_line`. It ignores the byte range, which is there for
// painters that need to know which text is underlined.
void paint_shaped_line_underline(std::pair<std::size_t, std::size_t>, Point<Pixels> origin, Pixels width,
                                 UnderlineStyle const& style, LinePaintTarget& target)
{
    Primitive underline = target.underline(origin, width, style);
    // The primitive is pushed straight into the scene, so a scale in force has to be applied here
    // first.
    if (auto const* scale = target.scene().current_scale()) {
        scale->apply(underline);
    }
    target.scene().push_primitive(std::move(underline));
}

util::Result<void> paint_line(LinePaintArgs const& args, LinePaintTarget& target, UnderlinePainter const& paint_underline)
{
    ContentMask<Pixels> mask = target.content_mask();
    ShownRows rows = shown_rows(args, mask.bounds, target.text_system());
    // Returns before a layer is opened, so a hidden line leaves no trace in the scene.
    if (rows.empty()) {
        return {};
    }
    LineLayer layer(args, target);
    LineLayout const& layout = *args.layout;
    // Centres the font's height in the row: ascent 12, descent 4 and a row of 20 put the baseline
    // at 12 + 2 = 14. The underline then lies at 14 + 4 * 0.618 = 16.47 and the strikethrough at
    // (14 + 6) / 2 = 10.
    Pixels baseline = layout.ascent + (args.line_height - layout.ascent - layout.descent) * 0.5f;
    Pixels underline_offset = baseline + layout.descent * 0.618f;
    Pixels strikethrough_offset = (baseline + layout.ascent * 0.5f) * 0.5f;

    // The colour in force for the glyphs. It stays black until the first decoration run is
    // reported.
    Hsla color = black();
    // Set by the run hook before any glyph of the run, so the other hooks see the box of the
    // current font.
    Size<Pixels> max_glyph_size{};
    std::optional<OpenDecoration<UnderlineStyle>> underline;
    std::optional<OpenDecoration<StrikethroughStyle>> strikethrough;

    auto paint_open_underline = [&](OpenDecoration<UnderlineStyle> const& open, Pixels x) {
        Pixels origin_x = finish_origin_x(open.origin.x, x, max_glyph_size);
        paint_underline(open.range, {origin_x, open.origin.y}, x - origin_x, open.style, target);
    };
    auto paint_open_strikethrough = [&](OpenDecoration<StrikethroughStyle> const& open, Pixels x) {
        Pixels origin_x = finish_origin_x(open.origin.x, x, max_glyph_size);
        target.paint_strikethrough({origin_x, open.origin.y}, x - origin_x, open.style);
    };

    // The hooks capture this object and read its position while it walks, so what they see depends
    // on when the walk calls them.
    GlyphWalk walk(args, rows);
    auto painted = walk.walk(
        [&](ShapedRun const& run) { max_glyph_size = target.text_system().bounding_box(run.font_id, layout.font_size).size; },
        [&](ShapedGlyph const& glyph, Pixels new_start, bool ended_shown) {
            Pixels x = walk.glyph_origin().x;
            // Tells whether the new row's first glyph still belongs to the current run. If bytes 0
            // to 10 are underlined and the row breaks at byte 6, the underline carries on. If it
            // breaks at byte 10, it closes here and the decoration hook, called next, may open
            // another.
            bool continues = glyph.index < walk.run_end();
            if (underline) {
                // Rows above the clip only move the state along, so that a decoration begun there
                // is in the right place once rows are shown.
                if (ended_shown) {
                    paint_open_underline(*underline, x);
                }
                if (continues) {
                    // Goes down one row and restarts at that row's aligned left edge, keeping
                    // style and range.
                    underline->origin = {new_start, underline->origin.y + args.line_height};
                } else {
                    underline.reset();
                }
            }
            if (strikethrough) {
                if (ended_shown) {
                    paint_open_strikethrough(*strikethrough, x);
                }
                if (continues) {
                    strikethrough->origin = {new_start, strikethrough->origin.y + args.line_height};
                } else {
                    strikethrough.reset();
                }
            }
        },
        [&](DecorationRun const* run, std::size_t start, std::size_t end) {
            Point<Pixels> at = walk.glyph_origin();
            std::optional<OpenDecoration<UnderlineStyle>> finished_underline;
            std::optional<OpenDecoration<StrikethroughStyle>> finished_strikethrough;
            // No run is left, so both decorations end at this glyph.
            if (!run) {
                finished_underline = std::exchange(underline, std::nullopt);
                finished_strikethrough = std::exchange(strikethrough, std::nullopt);
            } else {
                if (underline) {
                    auto const& next = run->underline;
                    if (next && same_color(next->color, underline->style.color) &&
                        next->thickness == underline->style.thickness && next->wavy == underline->style.wavy) {
                        // A run that looks the same only lengthens the range, and the two are
                        // drawn as one unbroken line.
                        underline->range.second = end;
                    } else {
                        // Takes the old decoration out and leaves the slot empty, so that the
                        // block below can open a new one at once.
                        finished_underline = std::exchange(underline, std::nullopt);
                    }
                }
                if (!underline && run->underline) {
                    // The run's text colour is filled in now, because the decoration may be drawn
                    // when `color` already belongs to a later run.
                    underline = OpenDecoration<UnderlineStyle>{
                        {at.x, at.y + underline_offset},
                        {run->underline->thickness, run->underline->color.value_or(run->color), run->underline->wavy},
                        {start, end}};
                }
                if (strikethrough) {
                    auto const& next = run->strikethrough;
                    if (next && same_color(next->color, strikethrough->style.color) &&
                        next->thickness == strikethrough->style.thickness) {
                        strikethrough->range.second = end;
                    } else {
                        finished_strikethrough = std::exchange(strikethrough, std::nullopt);
                    }
                }
                if (!strikethrough && run->strikethrough) {
                    strikethrough = OpenDecoration<StrikethroughStyle>{
                        {at.x, at.y + strikethrough_offset},
                        {run->strikethrough->thickness, run->strikethrough->color.value_or(run->color)},
                        {start, end}};
                }
                // Applies from the glyph that triggered this hook, as the walk paints that glyph
                // afterwards.
                color = run->color;
            }
            // This must come after the state changes above: hidden rows still have to open and
            // close decorations, but draw none.
            if (!walk.row_shown()) {
                return;
            }
            if (finished_underline) {
                paint_open_underline(*finished_underline, at.x);
            }
            if (finished_strikethrough) {
                paint_open_strikethrough(*finished_strikethrough, at.x);
            }
        },
        [&](ShapedRun const& run, ShapedGlyph const& glyph) -> util::Result<void> {
            Point<Pixels> at = walk.glyph_origin();
            // The glyph's own vertical offset counts from the baseline.
            Point<Pixels> origin{at.x, at.y + baseline + glyph.position.y};
            // Ink reaches past a row shorter than the font, so the glyph's box stands on its
            // baseline, as tall as the font's box above it and below it.
            Bounds<Pixels> ink{{at.x, origin.y - max_glyph_size.height},
                               {max_glyph_size.width, max_glyph_size.height * 2.0f}};
            // Skipping a glyph outside the mask counts as success, so the walk goes on.
            if (!overlaps(ink, mask.bounds)) {
                return {};
            }
            // Emoji are painted without the text colour.
            if (glyph.is_emoji) {
                return target.paint_emoji(origin, run.font_id, glyph.id, layout.font_size);
            }
            return target.paint_glyph(origin, run.font_id, glyph.id, layout.font_size, color);
        });
    // After a stop, the wrap hook has already drawn the decorations of the last shown row, and
    // what is still open belongs to a hidden one. After an error nothing more is drawn.
    if (!painted || walk.stopped()) {
        return painted;
    }
    // No hook follows the last glyph, so decorations that reach the text's end are closed here.
    Pixels end_x = walk.end_x();
    if (underline) {
        paint_open_underline(*underline, end_x);
    }
    if (strikethrough) {
        paint_open_strikethrough(*strikethrough, end_x);
    }
    return {};
}

void paint_line_background(LinePaintArgs const& args, LinePaintTarget& target)
{
    ShownRows rows = shown_rows(args, target.content_mask().bounds, target.text_system());
    if (rows.empty()) {
        return;
    }
    LineLayer layer(args, target);
    LineLayout const& layout = *args.layout;
    Size<Pixels> max_glyph_size{};
    // The top left corner of the open fill on the current row, and its colour.
    std::optional<std::pair<Point<Pixels>, Hsla>> background;

    // Closes the open fill whether or not it is drawn; on a hidden row it is simply dropped.
    auto finish = [&](Pixels x, bool shown) {
        if (background && shown) {
            Pixels origin_x = finish_origin_x(background->first.x, x, max_glyph_size);
            target.paint_fill({{origin_x, background->first.y}, {x - origin_x, args.line_height}}, background->second);
        }
        background.reset();
    };

    GlyphWalk walk(args, rows);
    (void)walk.walk(
        [&](ShapedRun const& run) { max_glyph_size = target.text_system().bounding_box(run.font_id, layout.font_size).size; },
        [&](ShapedGlyph const& glyph, Pixels new_start, bool ended_shown) {
            if (background) {
                // Copied first, because `finish` clears the original, and its y and colour are
                // needed for the next row.
                auto open = *background;
                finish(walk.glyph_origin().x, ended_shown);
                // The fill goes on only if the run covers the new row's first glyph. Otherwise the
                // decoration hook decides what starts there.
                if (glyph.index < walk.run_end()) {
                    background = {{new_start, open.first.y + args.line_height}, open.second};
                }
            }
        },
        [&](DecorationRun const* run, std::size_t, std::size_t) {
            Point<Pixels> at = walk.glyph_origin();
            // Neighbouring runs with equal backgrounds share one fill, even if their text colours
            // or underlines differ.
            if (background && run && run->background_color && *run->background_color == background->second) {
                return;
            }
            finish(at.x, walk.row_shown());
            if (run && run->background_color) {
                // Starts at the top of the row, without a baseline offset, as the fill is as tall
                // as the row.
                background = {at, *run->background_color};
            }
        },
        [](ShapedRun const&, ShapedGlyph const&) -> util::Result<void> { return {}; });
    // As in `paint_line`, a stopped walk has finished its last shown row at the wrap.
    if (!walk.stopped()) {
        finish(walk.end_x(), walk.row_shown());
    }
}

namespace {

// Stores the layout's address and views of the lists, not copies, so the result must be used while
// the line that owns them is alive.
LinePaintArgs args_for(Point<Pixels> origin, LineLayout const& layout, Pixels line_height, TextAlign align,
                       std::optional<Pixels> align_width, std::span<DecorationRun const> decorations,
                       std::span<WrapBoundary const> boundaries)
{
    return {origin, &layout, line_height, align, align_width, decorations, boundaries};
}

}  // namespace

util::Result<void> ShapedLine::paint(Point<Pixels> origin, Pixels line_height, TextAlign align,
                                     std::optional<Pixels> align_width, LinePaintTarget& target) const
{
    // Without boundaries the whole layout is painted as a single row.
    return paint_line(args_for(origin, *layout, line_height, align, align_width, decoration_runs, {}), target,
                      paint_shaped_line_underline);
}

void ShapedLine::paint_background(Point<Pixels> origin, Pixels line_height, TextAlign align,
                                  std::optional<Pixels> align_width, LinePaintTarget& target) const
{
    // Needs the same origin, line height and alignment as `paint`; otherwise the fills will not
    // line up with the glyphs.
    paint_line_background(args_for(origin, *layout, line_height, align, align_width, decoration_runs, {}), target);
}

util::Result<void> WrappedLine::paint(Point<Pixels> origin, Pixels line_height, TextAlign align,
                                      std::optional<Pixels> align_width, LinePaintTarget& target) const
{
    // Hands over the unwrapped layout together with the boundaries, since the walk works out each
    // row's position from unwrapped coordinates.
    return paint_line(args_for(origin, *layout->unwrapped_layout, line_height, align, align_width, decoration_runs,
                               layout->wrap_boundaries),
                      target, paint_shaped_line_underline);
}

void WrappedLine::paint_background(Point<Pixels> origin, Pixels line_height, TextAlign align,
                                   std::optional<Pixels> align_width, LinePaintTarget& target) const
{
    // The boundaries must be those used for the text, so that fills break at the same glyphs.
    paint_line_background(args_for(origin, *layout->unwrapped_layout, line_height, align, align_width,
                                   decoration_runs, layout->wrap_boundaries),
                          target);
}

}  // namespace vorn
