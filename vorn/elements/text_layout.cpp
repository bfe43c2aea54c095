// A text element's measured layout: its wrapped lines, size and hit testing.

#include "vorn/elements/text_layout.h"

#include <algorithm>
#include <limits>

#include "util/fatal.h"
#include "util/log.h"
#include "vorn/text/line_wrapper.h"

namespace vorn {

namespace {

// Measures text into shaped lines and keeps the result in a cell, which the later phases read.
// Measuring settles a wrap width and a truncate width, shortens the text if needed, shapes it and
// stores lines and size; prepaint adds the bounds; painting and hit testing then walk the lines
// from the top. A phase run too early is fatal, except in painting, which returns an error, and in
// the size query, which returns nothing.
constexpr std::string_view layout_log_target = "vorn::elements::text";

TruncationMode truncation_mode(TextOverflow::Kind kind)
{
    switch (kind) {
    case TextOverflow::Kind::Truncate: return TruncationMode::End;
    case TextOverflow::Kind::TruncateStart: return TruncationMode::Start;
    case TextOverflow::Kind::TruncateMiddle: return TruncationMode::Middle;
    }
    return TruncationMode::End;
}

std::optional<Pixels> definite(layout::AvailableSpace space)
{
    // Min-content and max-content room carry no width to wrap or cut at, so they yield nothing.
    if (space.kind == layout::AvailableSpace::Kind::Definite) {
        return space.amount;
    }
    return std::nullopt;
}

// A line is as wide as its layout, unless it was wrapped narrower.
Pixels line_width(WrappedLine const& line)
{
    // Without a wrap width the largest float stands in, so the minimum below is the line's own
    // width.
    Pixels const wrap = line.layout->wrap_width.value_or(px(std::numeric_limits<float>::max()));
    return std::min(line.layout->unwrapped_layout->width, wrap);
}

Pixels line_span(WrappedLine const& line, Pixels line_height)
{
    // Counts visual rows: a hard line wrapped twice is three line heights tall.
    return line_height * static_cast<float>(line.line_count());
}

}  // namespace

Pixels snap_line_height(Pixels line_height, float scale_factor)
{
    return px(snap_to_device(line_height.value * scale_factor) / scale_factor);
}

TextRun text_run_of(TextStyle const& style, std::size_t len)
{
    TextRun run;
    run.len = len;
    run.font = style.font();
    run.color = style.color;
    run.background_color = style.background_color;
    run.underline = style.underline;
    run.strikethrough = style.strikethrough;
    run.letter_spacing = style.letter_spacing;
    return run;
}

// The cell exists from the start with nothing in it, so the phase checks can test its content
// before any measure.
TextLayout::TextLayout() : cell_(std::make_shared<Cell>()) {}

Size<Pixels> TextLayout::measure(TextMeasureInput const& input, Size<std::optional<Pixels>> known,
                                 Size<layout::AvailableSpace> available, WindowTextSystem& text_system)
{
    std::optional<Pixels> wrap_width;
    if (input.white_space == WhiteSpace::Normal) {
        // A width already known wins over the available room.
        wrap_width = known.width ? known.width : definite(available.width);
    }
    std::optional<Pixels> truncate_width;
    std::string_view suffix;
    TruncationMode mode = TruncationMode::End;
    if (input.text_overflow) {
        if (known.width) {
            truncate_width = known.width;
        } else if (std::optional<Pixels> room = definite(available.width)) {
            // The room of all clamped rows laid end to end: 100 pixels and a clamp of 3 allow 300.
            // A known width is taken as it is.
            truncate_width = *room * static_cast<float>(input.line_clamp.value_or(1));
        }
        suffix = input.text_overflow->affix.view();
        mode = truncation_mode(input.text_overflow->kind);
    }

    std::optional<TextLayoutInner>& stored = cell_->inner;
    // Without a wrap width the stored size answers whatever width it was wrapped at. Text, font
    // and line height are not compared, so one layout must serve one text. Truncating on either
    // side forces a new measure.
    if (stored && stored->size && (!wrap_width || wrap_width == stored->wrap_width) && !truncate_width &&
        !stored->truncate_width) {
        return *stored->size;
    }

    SharedString text = input.text;
    std::span<TextRun const> runs = input.runs;
    // Declared out here because the runs may point into it until the text is shaped below.
    std::optional<Truncated> truncated;
    if (truncate_width) {
        LineWrapperHandle wrapper =
            text_system.text_system().line_wrapper(input.font, input.font_size, input.letter_spacing);
        if (input.line_clamp && wrap_width) {
            truncated = wrapper->truncate_wrapped_line(text, *wrap_width, *input.line_clamp, suffix, runs, mode);
        } else {
            // Shapes without wrapping to see whether truncation is needed at all. One hard line
            // that is too wide is enough to cut.
            std::vector<WrappedLine> const trial =
                text_system.shape_text(text, input.font_size, runs, std::nullopt, std::nullopt);
            bool const fits = std::ranges::all_of(trial, [&](WrappedLine const& line) {
                return line_width(line) <= *truncate_width;
            });
            if (!fits) {
                truncated = wrapper->truncate_line(text, *truncate_width, suffix, runs, mode);
            }
        }
        if (truncated) {
            // Text and runs must change together, since the runs' byte lengths have to match the
            // shortened text.
            text = truncated->text;
            runs = truncated->run_span();
        }
    }

    std::vector<WrappedLine> shaped = text_system.shape_text(text, input.font_size, runs, wrap_width, input.line_clamp);
    Size<Pixels> size{};
    for (WrappedLine const& line : shaped) {
        // Rounds up to whole pixels, so a width of 90.2 reports 91 and the text is not given less
        // room than it needs.
        size.width = std::max(size.width, line_width(line)).ceil();
        size.height += line_span(line, input.line_height);
    }
    TextLayoutInner inner;
    inner.wrap_width = wrap_width;
    inner.truncate_width = truncate_width;
    inner.lines.assign(std::make_move_iterator(shaped.begin()), std::make_move_iterator(shaped.end()));
    inner.size = size;
    inner.line_height = input.line_height;
    // Replaces the whole record, bounds included, so prepaint has to follow again before painting
    // or hit testing.
    stored = std::move(inner);
    return size;
}

void TextLayout::prepaint(Bounds<Pixels> bounds, std::string_view text)
{
    if (!cell_->inner) {
        util::fatal(fmt::format("measurement has not been performed on {}", text));
    }
    cell_->inner->bounds = bounds;
}

util::Result<void> TextLayout::paint_lines(TextPaintPass pass, TextAlign align, LinePaintTarget& target)
{
    if (!cell_->inner) {
        return util::fail("measurement has not been performed");
    }
    TextLayoutInner const& inner = *cell_->inner;
    if (!inner.bounds) {
        return util::fail("prepaint has not been performed");
    }
    Point<Pixels> origin = inner.bounds->origin;
    // Lines are aligned within the element's full width, not the wrap width.
    std::optional<Pixels> const align_width = inner.bounds->size.width;
    for (WrappedLine const& line : inner.lines) {
        // In a pass that paints everything, a line's background comes after the text of the line
        // above. Separate passes let a caller put all backgrounds first.
        if (pass != TextPaintPass::ForegroundOnly) {
            line.paint_background(origin, inner.line_height, align, align_width, target);
        }
        if (pass != TextPaintPass::BackgroundsOnly) {
            if (util::Result<void> painted = line.paint(origin, inner.line_height, align, align_width, target);
                !painted) {
                // A failed line is only logged; the lines after it are still painted in their
                // places.
                util::log::error(layout_log_target, "failed to paint a line: {}", painted.error().chain_text());
            }
        }
        origin.y += line_span(line, inner.line_height);
    }
    return {};
}

// The reference points into the cell, so it must not be kept across another measure.
TextLayoutInner const& TextLayout::measured() const
{
    if (!cell_->inner) {
        util::fatal("measurement has not been performed");
    }
    return *cell_->inner;
}

TextLayoutInner const& TextLayout::prepainted() const
{
    TextLayoutInner const& inner = measured();
    if (!inner.bounds) {
        util::fatal("prepaint has not been performed");
    }
    return inner;
}

IndexForPosition TextLayout::index_for_position(Point<Pixels> point) const
{
    TextLayoutInner const& inner = prepainted();
    Bounds<Pixels> const bounds = *inner.bounds;
    if (point.y < bounds.top()) {
        return {0, false};
    }
    Pixels line_top = bounds.top();
    std::size_t offset = 0;
    for (WrappedLine const& line : inner.lines) {
        Pixels const line_bottom = line_top + line_span(line, inner.line_height);
        // The shared edge belongs to the upper line: with lines at 100 and 120, y = 120 hits the
        // first.
        if (point.y <= line_bottom) {
            Point<Pixels> const local{point.x - bounds.left(), point.y - line_top};
            IndexForPosition found = line.layout->index_for_position(local, inner.line_height, false);
            found.index += offset;
            return found;
        }
        // The extra one is the newline, which the shaped lines do not contain.
        offset += line.len() + 1;
        line_top = line_bottom;
    }
    // The last line has no newline, so one is taken back: "ab\ncd" sums to 6 and ends at 5. With
    // no lines the subtraction would wrap around, hence the check.
    return {inner.lines.empty() ? 0 : offset - 1, false};
}

std::vector<std::shared_ptr<WrappedLineLayout const>> TextLayout::line_layouts() const
{
    TextLayoutInner const& inner = measured();
    std::vector<std::shared_ptr<WrappedLineLayout const>> layouts;
    layouts.reserve(inner.lines.size());
    for (WrappedLine const& line : inner.lines) {
        // Shares the line's layout instead of copying it.
        layouts.push_back(line.layout);
    }
    return layouts;
}

std::string TextLayout::text() const
{
    TextLayoutInner const& inner = measured();
    std::string joined;
    for (WrappedLine const& line : inner.lines) {
        // Compares addresses rather than testing for an empty result, so an empty first line still
        // gets its newline. After truncation this is the shortened text, affix included.
        if (&line != &inner.lines.front()) {
            joined += '\n';
        }
        joined += line.text.view();
    }
    return joined;
}

Bounds<Pixels> TextLayout::bounds() const { return *prepainted().bounds; }

Pixels TextLayout::line_height() const { return measured().line_height; }

std::optional<Size<Pixels>> TextLayout::size() const
{
    return cell_->inner ? cell_->inner->size : std::nullopt;
}

}  // namespace vorn
