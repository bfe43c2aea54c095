/*
 * Builds the growth section: render_growth turns the record's days into a series, a scale top and
 * a current day and lays out the axis, plot and date row, while render_plot fills the plot box.
 * Painted lines, dots and labels share the growth functions for their positions, so they agree as
 * long as they get the same top and day count. The input handlers only pass the pointer's x or the
 * key on to the view; rendering reads inspected_day_ and selected_day_. The marker and tooltip
 * need the plot's width in pixels, so they wait until its bounds are known.
 */
#include "ui/focus.h"
#include "vorn/elements/canvas.h"
#include "vorn/window/window.h"
#include "workspace/writing_record/drawing.h"
#include "workspace/writing_record/figures.h"
#include "workspace/writing_record/view.h"

// The growth section: the chart of the running totals over the days, its scale and end labels,
// the inspected day with its tooltip, and the chart's pointer and keyboard input.
namespace workspace::writing_record {

namespace {

using growth::GrowthPoint;
using util::SharedString;
using vorn::px;
using vorn::rems;
namespace style = presentation::style;

constexpr std::string_view chart_label =
    "Cumulative writing growth by day. Use the arrow keys to inspect days, and press Enter to open the selected day in the "
    "evidence log.";

// A dot of 8 px centred at height y of the plot: a ring in the surface colour around the fill.
vorn::Div dot(float y, vorn::Hsla fill, vorn::Hsla ring)
{
    // `y` is the centre, so the top lies half the size above it: a y of 91 gives 87. The
    // horizontal place is left open for dot_at and end_dot to set.
    return vorn::div().absolute().top(px(y - 4)).size(px(8)).rounded_full().border(px(2)).border_color(ring).bg(fill);
}
// Centred at x from the plot's left edge.
vorn::Div dot_at(float x, float y, vorn::Hsla fill, vorn::Hsla ring) { return dot(y, fill, ring).left(px(x - 4)); }
// Centred on the plot's right edge, which needs no bounds from an earlier frame.
vorn::Div end_dot(float y, vorn::Hsla fill, vorn::Hsla ring) { return dot(y, fill, ring).right(px(-4)); }

// "Typed +12" and its kin: an optional circle, the label, and the value at the row's end.
vorn::Div tooltip_row(std::string_view label, std::optional<vorn::Hsla> circle, std::string value,
                      presentation::Colors const& colors, theme::Theme const& theme)
{
    // The alpha is scaled rather than replaced, so a tooltip text colour that is already
    // translucent stays in proportion.
    vorn::Hsla faded = colors.tooltip_text;
    faded.a *= 0.64f;
    vorn::Div start = vorn::div().flex().flex_row().items_center().gap(rems(0.375f));
    // Without a circle nothing takes its place, so the labels of those rows start at the row's
    // left edge.
    if (circle) {
        start = std::move(start).child(vorn::div().size(px(7)).flex_none().rounded_full().bg(*circle));
    }
    start = std::move(start).child(view::text(std::string(label), style::s13_18, 400, faded, theme));
    return vorn::div()
        .flex()
        .flex_row()
        .items_center()
        .justify_between()
        .gap(rems(1.0f))
        .child(std::move(start))
        .child(view::text(std::move(value), style::s12_16, 500, colors.tooltip_text, theme));
}

}  // namespace

// Gives only the tooltip's contents; the box around them, with its place, width and background,
// comes from render_plot. The circles of the typed and Orlith rows mark the source, and the two
// rows without one are the running total and the time.
vorn::AnyElement WritingRecordView::render_tooltip(GrowthPoint const& point, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    auto const colors = presentation::colors(theme);
    // The plus marks what the day itself added, as in +1,234, and a day without words reads +0.
    // The running total is written without it.
    auto plus = [](std::uint64_t n) { return "+" + figures::grouped(n); };
    return vorn::into_any_element(
        vorn::div()
            .flex()
            .flex_col()
            .gap(rems(0.375f))
            .child(view::text(presentation::day_text(point.day), style::s14_18, 500, colors.tooltip_text, theme))
            .child(tooltip_row("Typed", colors.tooltip_text, plus(point.typed_words), colors, theme))
            .child(tooltip_row("Orlith", colors.accent, plus(point.ai_entered_words), colors, theme))
            .child(tooltip_row("Pasted", colors.muted_text, plus(point.pasted_words), colors, theme))
            .child(tooltip_row("Total so far", std::nullopt, figures::grouped(point.total_so_far), colors, theme).mt(rems(0.25f)))
            .child(tooltip_row("Active time", std::nullopt, presentation::active_time(point.active_seconds), colors, theme)));
}

// Takes the series by value because the canvas callback needs its own copy. Children are added
// from back to front: grid lines, chart, end dots and labels, then the inspected day's marker and
// tooltip.
vorn::AnyElement WritingRecordView::render_plot(std::vector<GrowthPoint> series, std::uint64_t top, vorn::Window&,
                                                vorn::Context<WritingRecordView>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const colors = presentation::colors(theme);
    // The bounds are looked up under the name the probe below is given, so the two strings must
    // stay equal. Until there are bounds the width is 0, and what depends on it is not drawn.
    auto const known = anchors_.get("writing-record-plot");
    float const width = known ? known->size.width.value : 0.0f;
    std::size_t const n = series.size();

    // The box is relative so that its absolute children are placed from its own corner, the same
    // origin y_of and x_of count from.
    vorn::Div plot = vorn::div().relative().w_full().h(px(growth::plot_height)).child(anchors_.probe("writing-record-plot"));
    // Lines at 0, 44, 88 and 132 px. They divide the box, not the scale: values start 6 px down,
    // so a line should not be read as an exact quarter of the top.
    for (float at : {0.0f, 0.25f, 0.5f, 0.75f}) {
        plot = std::move(plot).child(
            vorn::div().absolute().left(px(0)).w_full().top(px(at * growth::plot_height)).h(px(1)).border_t(px(1)).border_color(colors.divider));
    }
    growth::Paint const paint{colors.chart_fill, colors.accent, colors.text};
    // Painting happens after this function has returned, so the callback captures the series, top
    // and colours by value. The first callback has nothing to prepare, and its 0 arrives as the
    // unused int.
    plot = std::move(plot).child(
        vorn::canvas([](vorn::Bounds<vorn::Pixels>, vorn::Window&, vorn::App&) { return 0; },
                     [series, top, paint](vorn::Bounds<vorn::Pixels> bounds, int, vorn::Window& window, vorn::App&) {
                         growth::paint_growth(bounds, series, top, paint, window);
                     })
            .absolute()
            .left(px(0))
            .top(px(0))
            .size_full());

    // The last point may only be read when there is one.
    if (n > 0) {
        // The end labels and dots, right-aligned on the plot's right edge.
        GrowthPoint const& last = series.back();
        auto const labels = growth::end_labels(last, top);
        plot = std::move(plot).child(end_dot(growth::y_of(last.total_so_far, top), colors.accent, colors.surface));
        plot = std::move(plot).child(
            view::text(figures::grouped(last.total_so_far) + " total", style::s12_16, 500, colors.text, theme)
                .absolute()
                .right(px(0))
                .top(px(labels.total_top))
                .whitespace_nowrap());
        // The typed dot depends on the label as well: where end_labels leaves the label out, no
        // second dot is drawn close to the total's.
        if (labels.typed_top) {
            plot = std::move(plot).child(end_dot(growth::y_of(last.typed_so_far, top), colors.text, colors.surface));
            plot = std::move(plot).child(
                view::text(figures::grouped(last.typed_so_far) + " typed", style::s13_18, 400, colors.secondary_text, theme)
                    .absolute()
                    .right(px(0))
                    .top(px(*labels.typed_top))
                    .whitespace_nowrap());
        }
    }
    // The inspected index is kept between renders, so it may lie past the end of a series that has
    // become shorter. The known bounds are needed because left() takes pixels and x_of works from
    // the width.
    if (inspected_day_ && *inspected_day_ < n && known) {
        std::size_t const i = *inspected_day_;
        float const x = growth::x_of(i, n, width);
        // The tooltip comes last so that it covers the marker line and both dots. The line stands
        // on the day itself, while tooltip_left may move the box sideways to keep it inside the
        // plot.
        plot = std::move(plot)
                   .child(vorn::div().absolute().left(px(x)).top(px(0)).h_full().w(px(1)).border_l(px(1)).border_color(colors.marker))
                   .child(dot_at(x, growth::y_of(series[i].total_so_far, top), colors.accent, colors.surface))
                   .child(dot_at(x, growth::y_of(series[i].typed_so_far, top), colors.text, colors.surface))
                   .child(vorn::div()
                              .id("writing-record-tooltip")
                              .absolute()
                              .left(px(growth::tooltip_left(i, n, width)))
                              .top(px(16))
                              .w(px(growth::tooltip_width))
                              .p(rems(0.5f))
                              .rounded(rems(0.5f))
                              .bg(colors.tooltip_background)
                              .shadow(theme.palette().shadow_popover)
                              .text_color(colors.tooltip_text)
                              .child(render_tooltip(series[i], cx)));
    }
    return vorn::into_any_element(std::move(plot));
}

vorn::AnyElement WritingRecordView::render_growth(api::writing_record::WritingRecord const& record, vorn::Window& window,
                                                  vorn::Context<WritingRecordView>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const colors = presentation::colors(theme);
    vorn::Div section = vorn::div()
                            .id("writing-record-growth")
                            .role(vorn::A11yRole::Group)
                            .aria_label(SharedString::from_static("Writing activity"))
                            .flex()
                            .flex_col()
                            .child(view::heading("Writing activity", style::s16_22, cx).pb(rems(1.5f)));
    // Worked out again from the record on each call, so the indices held in the view are checked
    // against this series and not against an earlier one.
    std::vector<GrowthPoint> series = growth::growth(record.daily);
    // From here on there is at least one point, which front(), back() and n - 1 below rely on.
    if (series.empty()) {
        return vorn::into_any_element(std::move(section).child(
            view::text("No daily writing activity was recorded for this period.", style::s13_18, 400, colors.muted_text, theme)
                .text_center()
                .p_y(rems(2.0f))
                .p_x(rems(1.0f))));
    }
    // The top, the count, the sentence and the end dates are taken now because the series is moved
    // into render_plot further down.
    std::uint64_t const top = growth::scale_top(series);
    std::size_t const n = series.size();
    // With nothing inspected this is the selected day, or else the last day with words, so the
    // slider has a value before any input.
    std::size_t const current = growth::current_day(series, inspected_day_, selected_day_);
    // current_day returns an inspected index unchecked. With 40 inspected and only 30 days left,
    // series[current] would read past the end, so the sentence stays empty and no numeric value is
    // set.
    bool const stale = inspected_day_ && *inspected_day_ >= n;
    std::string sentence = stale ? std::string() : growth::day_sentence(series[current]);
    auto const [first_day, last_day] = presentation::end_day_texts(series.front().day, series.back().day);

    // As tall as the plot, with its two labels pushed to the ends: the scale's top above and zero
    // below.
    vorn::Div axis = vorn::div()
                         .flex()
                         .flex_col()
                         .justify_between()
                         .items_end()
                         .w(px(34))
                         .h(px(growth::plot_height))
                         .flex_none()
                         .child(view::text(figures::grouped(top), style::s12_16, 500, colors.muted_text, theme))
                         .child(view::text("0", style::s12_16, 500, colors.muted_text, theme));
    // A basis of 0 with grow gives the column the width left beside the axis, and the minimum of 0
    // lets it become narrower than its contents.
    vorn::Div plot_column = vorn::div()
                                .flex()
                                .flex_col()
                                .flex_grow(1.0f)
                                .flex_shrink(1.0f)
                                .flex_basis(px(0))
                                .min_w(px(0))
                                .child(render_plot(std::move(series), top, window, cx))
                                .child(vorn::div()
                                           .flex()
                                           .flex_row()
                                           .justify_between()
                                           .mt(rems(0.375f))
                                           .h(rems(0.75f))
                                           .child(view::text(first_day, style::s12_16, 500, colors.muted_text, theme))
                                           .child(view::text(last_day, style::s12_16, 500, colors.muted_text, theme)));

    // Exposed as a slider over the days: the position is the day's index, and the sentence is the
    // value in words. The pointer handlers sit on the whole row, axis included, so an x may lie
    // outside the plot.
    vorn::Div chart = vorn::div()
                          .id("writing-record-chart")
                          .track_focus(chart_focus_)
                          .role(vorn::A11yRole::Slider)
                          .aria_label(SharedString(std::string(chart_label)))
                          .aria_value(SharedString(std::move(sentence)))
                          .aria([&](vorn::AriaProperties& aria) {
                              // A stale index would lie above the maximum, so no value is given at
                              // all.
                              aria.numeric_value = stale ? std::optional<double>() : static_cast<double>(current);
                              aria.min_numeric_value = 0.0;
                              // Indices count from 0, so 30 days give a range from 0 to 29; the
                              // early return above keeps n - 1 from wrapping.
                              aria.max_numeric_value = static_cast<double>(n - 1);
                              aria.numeric_value_step = 1.0;
                          })
                          .relative()
                          .flex()
                          .flex_row()
                          .gap(rems(0.5f))
                          .pt(rems(0.375f))
                          .pb(rems(0.5f))
                          .rounded(rems(0.5f))
                          .on_mouse_move(cx.listener<vorn::MouseMoveEvent>(
                              [](WritingRecordView& view, vorn::MouseMoveEvent const& event, vorn::Window&,
                                 vorn::Context<WritingRecordView>& cx) { view.inspect_at(event.position.x.value, cx); }))
                          .on_hover(cx.listener<bool>([](WritingRecordView& view, bool const& hovered, vorn::Window&,
                                                         vorn::Context<WritingRecordView>& cx) {
                              // Only leaving is handled here, since the moves inside the chart
                              // already choose the day.
                              if (!hovered) {
                                  view.leave_chart(cx);
                              }
                          }))
                          .on_click(cx.listener<vorn::ClickEvent>([](WritingRecordView& view, vorn::ClickEvent const& event,
                                                                     vorn::Window& window, vorn::Context<WritingRecordView>& cx) {
                              // A click that did not come from the mouse has no position to find a
                              // day by and is passed over.
                              if (auto const* mouse = std::get_if<vorn::MouseClickEvent>(&event.event)) {
                                  // The place of the release decides, not that of the press.
                                  view.click_chart(mouse->up.position.x.value, window, cx);
                              }
                          }))
                          .on_key_down(cx.listener<vorn::KeyDownEvent>([n](WritingRecordView& view, vorn::KeyDownEvent const& event,
                                                                           vorn::Window& window, vorn::Context<WritingRecordView>& cx) {
                              // With a modifier held chart_key is not even asked, so such
                              // combinations travel on to other handlers. A plain key is stopped
                              // only when chart_key reports that it used it.
                              if (!event.keystroke.modifiers.any() &&
                                  view.chart_key(event.keystroke.key, n, window, cx)) {
                                  cx->stop_propagation();
                              }
                          }))
                          .child(std::move(axis))
                          .child(std::move(plot_column));
    // Laid over the chart as an absolute child, so the ring appearing or going away does not move
    // the layout.
    if (ui::shows_focus_ring(chart_focus_, window)) {
        chart = std::move(chart).child(
            vorn::div().absolute().inset(px(0)).rounded(rems(0.5f)).border(px(2)).border_color(colors.focus_ring));
    }
    return vorn::into_any_element(std::move(section).child(std::move(chart)));
}

}  // namespace workspace::writing_record
