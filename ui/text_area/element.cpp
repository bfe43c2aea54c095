// The element that wraps, scrolls and paints a text area's text.

#include "ui/text_area/element.h"

#include <algorithm>
#include <atomic>

#include "theme/theme.h"
#include "ui/roles.h"
#include "util/log.h"
#include "vorn/window/window.h"

namespace ui::text_area::element {

namespace {

// Takes a text area through the stages of a frame: a size is requested, the text is shaped and
// scrolled, the visible paragraphs are painted, and the drawn rows go back to the area. Measuring
// and prepaint share one shaping function, so equal widths give equal rows. The Frame made in
// prepaint carries the layout between stages. It must be painted before it is handed to painted,
// which moves the layout out.
constexpr std::string_view target = "ui::text_area::element";

}  // namespace

// Wraps either the area's text or, when that is empty, its placeholder. The layout remembers which
// one it holds, so prepaint can leave out selection marks over a placeholder.
wrapped_text::Layout shape(vorn::Entity<TextArea> const& handle, vorn::TextStyle const& style, vorn::Window& window,
                           vorn::App& app, vorn::Pixels wrap_width)
{
    TextArea const& area = handle.read(app);
    auto const& content = area.content;
    bool const placeholder = content.text.view().empty();
    theme::Palette const& palette = text_editing::palette_of(area.appearance, app);
    // Being disabled changes only the placeholder's colour here; real text takes the colour of the
    // style passed in.
    vorn::Hsla const colour =
        placeholder ? palette.*(area.disabled() ? roles::text_disabled : roles::text_placeholder) : style.color;
    util::SharedString const shown = placeholder ? area.placeholder : content.display_text;
    // The byte length comes from the string actually shown, because the runs have to cover exactly
    // what is shaped.
    std::size_t const n = shown.view().size();
    vorn::TextRun const base{0, style.font(), colour, std::nullopt, std::nullopt, std::nullopt};
    std::vector<vorn::TextRun> const runs = text_editing::element::composed_runs(content, base, n);
    vorn::Pixels const font_size = style.font_size.to_pixels(window.rem_size());
    vorn::Pixels const line_height = style.line_height_in_pixels(window.rem_size());
    return wrapped_text::build(window.window_text_system().shape_text(shown, font_size, runs, wrap_width, std::nullopt),
                               line_height, placeholder);
}

// Keeps the height between the rule's rows: with 2 to 5 rows of 20 pixels, a text 20 high gives
// 40, one of 60 stays 60, and one of 140 gives 100.
vorn::Pixels grow_height(vorn::Pixels text_height, vorn::Pixels line_height, Grow rule)
{
    std::uint16_t min_rows = rule.min_rows;
    if (min_rows > rule.max_rows) {
        // An owner's slip should not stop the program: the area takes the maximum and says so once.
        static std::atomic<bool> warned{false};
        // exchange returns the old value, so a single caller gets to log even if several arrive at
        // once; the flag is shared by all areas in the program.
        if (!warned.exchange(true)) {
            util::log::warn(target, "a growing text area's minimum of {} rows is above its maximum of {}; using {}",
                            rule.min_rows, rule.max_rows, rule.max_rows);
        }
        // std::clamp is undefined when its lower bound is above the upper one, so the bounds must
        // be in order before they are used.
        min_rows = rule.max_rows;
    }
    float const lo = static_cast<float>(min_rows) * line_height.value;
    float const hi = static_cast<float>(rule.max_rows) * line_height.value;
    return vorn::px(std::clamp(text_height.value, lo, hi));
}

vorn::LayoutId AreaDrawing::request_layout(vorn::Entity<TextArea> const& area, vorn::Window& window, vorn::App& app)
{
    vorn::Style style;
    style.size.width = vorn::relative(1.0f);
    // An empty area still keeps the height of one line.
    style.min_size.height = window.line_height();
    style.flex_grow = 1.0f;
    auto const* grow = std::get_if<Grow>(&area.read(app).height);
    // Without a growing rule the height does not depend on the text, so nothing has to be
    // measured.
    if (grow == nullptr) {
        return window.request_layout(style, {}, app);
    }
    vorn::TextStyle const text_style = window.text_style();
    vorn::Pixels const line_height = window.line_height();
    Grow const rule = *grow;
    // The callback runs later, during layout, so it holds copies: the window's text style may
    // differ by then, and grow points into the area's own state.
    auto measure = [handle = area, text_style, line_height, rule](vorn::Size<std::optional<vorn::Pixels>> known,
                                                                  vorn::Size<vorn::AvailableSpace> available,
                                                                  vorn::Window& window, vorn::App& app) {
        // A width already known comes first, then a definite available width; with neither it
        // stays 0.
        vorn::Pixels w = vorn::px(0);
        if (known.width) {
            w = *known.width;
        } else if (available.width.kind == vorn::AvailableSpace::Kind::Definite) {
            w = available.width.amount;
        }
        wrapped_text::Layout const layout = shape(handle, text_style, window, app, w);
        return vorn::Size<vorn::Pixels>{w, grow_height(layout.height(), line_height, rule)};
    };
    return window.request_measured_leaf(style, std::move(measure));
}

AreaDrawing::Frame AreaDrawing::prepaint(vorn::Entity<TextArea> const& area, vorn::Bounds<vorn::Pixels> bounds, bool focused,
                                         vorn::Window& window, vorn::App& app)
{
    vorn::TextStyle const style = window.text_style();
    // Shaped again, because only now is the final width settled and it may differ from the one
    // measured.
    wrapped_text::Layout layout = shape(area, style, window, app, bounds.size.width);
    return area.update(app, [&](TextArea& a, vorn::Context<TextArea>&) {
        // The scroll offset moves the text up: with bounds at y 100 and an offset of 30 the origin
        // is 70, so a row at 40 lands at 110. It has to be known before any mark is placed.
        float const s = a.scroll_to_show(layout, bounds.size.height);
        vorn::Point<vorn::Pixels> const origin{bounds.origin.x, bounds.origin.y - vorn::px(s)};

        text_editing::element::Marks marks;
        auto const [lo, hi] = a.content.selection();
        // A focused area gets either selection rectangles or a caret, and an unfocused one gets
        // neither. An empty area that has focus shows its caret over the placeholder.
        if (focused && lo < hi && !layout.placeholder) {
            for (auto const& rect : wrapped_text::selection_rects(layout, lo, hi, bounds.size.width)) {
                marks.selection.push_back(vorn::Bounds<vorn::Pixels>{
                    {origin.x + rect.origin.x, origin.y + rect.origin.y}, rect.size});
            }
        } else if (focused && lo >= hi) {
            auto const at = layout.position(a.content.head);
            marks.caret = vorn::Bounds<vorn::Pixels>{{origin.x + at.x, origin.y + at.y}, {vorn::px(2.0f), layout.line_height}};
        }
        // The layout is moved only here, after the marks have read their positions and line height
        // from it.
        return Frame{std::move(layout), origin, std::move(marks)};
    });
}

void AreaDrawing::paint_text(Frame const& frame, vorn::Bounds<vorn::Pixels> bounds, vorn::Window& window)
{
    vorn::Pixels const lh = frame.layout.line_height;
    auto const mask = window.content_mask().bounds;
    float const mask_top = mask.origin.y.value;
    float const mask_bottom = mask_top + mask.size.height.value;
    for (auto const& p : frame.layout.paragraphs) {
        float const top = frame.origin.y.value + p.y;
        float const bottom = frame.origin.y.value + p.bottom(lh);
        // Only the visible paragraphs cost glyphs: a long text paints what shows.
        if (top > mask_bottom || bottom < mask_top) {
            continue;
        }
        // A paragraph that fails is logged and the loop goes on, so the others still appear.
        if (auto painted = p.line.paint({frame.origin.x, vorn::px(top)}, lh, vorn::TextAlign::Left, bounds.size.width, window);
            !painted) {
            util::log::error(target, "painting a text area failed: {}", painted.error().chain_text());
        }
    }
}

void AreaDrawing::painted(vorn::Entity<TextArea> const& area, vorn::Bounds<vorn::Pixels> bounds, Frame& frame, vorn::Window&,
                          vorn::App& app)
{
    // The area receives the rows together with the origin and height they were drawn at; the
    // frame's layout is moved from and must not be used afterwards.
    area.update(app, [&](TextArea& t, vorn::Context<TextArea>&) { t.painted(DrawnRows{std::move(frame.layout), frame.origin, bounds.size.height}); });
}

}  // namespace ui::text_area::element
