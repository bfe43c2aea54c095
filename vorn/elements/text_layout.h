#pragma once

// The measured state of one text element: its shaped and wrapped lines, measured size, painted
// bounds and line height. The layout engine's measure callback fills it; prepaint, paint and hit
// testing read it. It is a shared handle, so the callback and listeners see the same record.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "util/error.h"
#include "vorn/layout/layout_id.h"
#include "vorn/style/text_style.h"
#include "vorn/text/window_text_system.h"

namespace vorn {

class App;
class Window;
class LinePaintTarget;

enum class TextPaintPass : std::uint8_t { Everything, BackgroundsOnly, ForegroundOnly };

struct TextLayoutInner {
    // The widths of the last measurement; none when the text was not wrapped or not truncated.
    std::optional<Pixels> wrap_width;
    std::optional<Pixels> truncate_width;
    // One per hard line of the (possibly truncated) text; usually there is one.
    boost::container::small_vector<WrappedLine, 1> lines;
    std::optional<Size<Pixels>> size;
    // Set by prepaint, cleared by every new measurement.
    std::optional<Bounds<Pixels>> bounds;
    Pixels line_height{};
};

// What measuring a text needs besides the room it gets: the parts of its style, its runs and
// its text, fixed when the element asks for layout.
struct TextMeasureInput {
    Font font;
    Pixels font_size{};
    float letter_spacing = 0.0f;
    Pixels line_height{};
    WhiteSpace white_space = WhiteSpace::Normal;
    std::optional<TextOverflow> text_overflow;
    std::optional<std::size_t> line_clamp;
    SharedString text;
    std::vector<TextRun> runs;
};

// The line height snapped to whole device pixels, halves toward zero.
Pixels snap_line_height(Pixels line_height, float scale_factor);
// One run over the whole of `len` bytes in the style.
TextRun text_run_of(TextStyle const& style, std::size_t len);

class TextLayout {
public:
    TextLayout();

    layout::LayoutId layout(SharedString text, std::optional<std::vector<TextRun>> runs, Window& window, App& app);
    // The measure callback's work: answers the size for the known dimensions and the room.
    Size<Pixels> measure(TextMeasureInput const& input, Size<std::optional<Pixels>> known,
                         Size<layout::AvailableSpace> available, WindowTextSystem& text_system);

    void prepaint(Bounds<Pixels> bounds, std::string_view text);
    void paint(std::string_view text, Window& window, App& app);
    util::Result<void> paint_lines(TextPaintPass pass, Window& window, App& app);
    util::Result<void> paint_lines(TextPaintPass pass, TextAlign align, LinePaintTarget& target);

    // A hit with the byte under the point, or a miss with the nearest byte.
    IndexForPosition index_for_position(Point<Pixels> point) const;
    std::vector<std::shared_ptr<WrappedLineLayout const>> line_layouts() const;
    // The lines' texts joined with newlines.
    std::string text() const;
    Bounds<Pixels> bounds() const;
    Pixels line_height() const;
    // The measured size, when measured.
    std::optional<Size<Pixels>> size() const;

private:
    struct Cell {
        std::optional<TextLayoutInner> inner;
    };
    TextLayoutInner const& measured() const;
    TextLayoutInner const& prepainted() const;

    std::shared_ptr<Cell> cell_;
};

}  // namespace vorn
