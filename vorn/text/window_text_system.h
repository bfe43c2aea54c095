/*
 * Turns styled text into shaped lines that can be kept and painted later, each pairing a shared
 * read-only layout with its text and decoration runs. WindowTextSystem owns the line layout cache
 * and shares the underlying text system, so shaping, frame ends and layout reuse for a window pass
 * through one object. Backgrounds and text are painted by separate calls, so a caller can put the
 * backgrounds of several lines down first.
 */
#pragma once

// A window's text shaping: styled runs to font runs, through the window's line layout cache.

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vorn/text/line_layout_cache.h"
#include "vorn/text/text_system.h"

namespace vorn {

class LinePaintTarget;

// One styled line, shaped.
struct ShapedLine {
    // Must not be null, since width() and len() follow it unchecked. Sharing it keeps the layout
    // alive for as long as a copy of the line exists, whatever the cache drops.
    std::shared_ptr<LineLayout const> layout;
    SharedString text;
    std::vector<DecorationRun> decoration_runs;

    Pixels width() const { return layout->width; }
    std::size_t len() const { return layout->len; }
    util::Result<void> paint(Point<Pixels> origin, Pixels line_height, TextAlign align,
                             std::optional<Pixels> align_width, LinePaintTarget& target) const;
    void paint_background(Point<Pixels> origin, Pixels line_height, TextAlign align,
                          std::optional<Pixels> align_width, LinePaintTarget& target) const;
};

// One paragraph, shaped and wrapped.
struct WrappedLine {
    std::shared_ptr<WrappedLineLayout const> layout;
    std::vector<DecorationRun> decoration_runs;
    SharedString text;

    std::size_t len() const { return layout->len(); }
    // Boundaries lie between rows, so two boundaries make three rows, and an unwrapped or empty
    // paragraph still counts as one.
    std::size_t line_count() const { return layout->wrap_boundaries.size() + 1; }
    util::Result<void> paint(Point<Pixels> origin, Pixels line_height, TextAlign align,
                             std::optional<Pixels> align_width, LinePaintTarget& target) const;
    void paint_background(Point<Pixels> origin, Pixels line_height, TextAlign align,
                          std::optional<Pixels> align_width, LinePaintTarget& target) const;
};

class WindowTextSystem {
public:
    explicit WindowTextSystem(std::shared_ptr<TextSystem> text_system);

    ShapedLine shape_line(SharedString text, Pixels font_size, std::span<TextRun const> runs,
                          std::optional<Pixels> force_width = std::nullopt);
    // One wrapped line per paragraph of the text (split at every newline).
    std::vector<WrappedLine> shape_text(SharedString const& text, Pixels font_size, std::span<TextRun const> runs,
                                        std::optional<Pixels> wrap_width, std::optional<std::size_t> line_clamp);
    std::shared_ptr<LineLayout const> layout_line(std::string_view text, Pixels font_size,
                                                  std::span<TextRun const> runs,
                                                  std::optional<Pixels> force_width = std::nullopt);
    LineLayoutIndex layout_index() { return line_layout_cache_.layout_index(); }
    // Both ends are cache positions of the kind layout_index() returns.
    void reuse_layouts(LineLayoutIndex start, LineLayoutIndex end) { line_layout_cache_.reuse_layouts(start, end); }
    void finish_frame() { line_layout_cache_.finish_frame(); }

    TextSystem& text_system() { return *text_system_; }
    // Gives the pointer itself, for a holder that must share ownership rather than borrow the
    // reference above.
    std::shared_ptr<TextSystem> const& shared_text_system() const { return text_system_; }
    LineLayoutCache& line_layout_cache() { return line_layout_cache_; }

private:
    LineLayoutCache line_layout_cache_;
    std::shared_ptr<TextSystem> text_system_;
};

}  // namespace vorn
