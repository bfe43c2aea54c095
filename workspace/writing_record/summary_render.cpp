/*
 * Builds the element tree for the body of a loaded record: a bar and legend for the sources of the
 * words, a row of figures, a list of models, then the growth chart and the log. Control enters at
 * render_record, which looks up the theme, decides which sections have anything to show and stacks
 * them in a column. The section builders keep no state: they read the record passed in and return
 * a finished element, so a changed record shows up on the next render. Counts are summed in 128
 * bits and turned into floating point only where a width is needed.
 */
#include "vorn/window/window.h"
#include "workspace/writing_record/drawing.h"
#include "workspace/writing_record/figures.h"
#include "workspace/writing_record/summary.h"
#include "workspace/writing_record/view.h"

// The record's body: the overview (composition, four figures, the models used), then the growth
// chart and the evidence log.
namespace workspace::writing_record {

namespace view::summary {

namespace {

using util::SharedString;
using vorn::px;
using vorn::rems;
namespace style = presentation::style;

// Bar segments and legend dots both take their colour from here, which is what ties a legend entry
// to its segment. The switch has no default, so a compiler that warns about unhandled enumerators
// can point out a newly added kind.
vorn::Hsla color_of(SourceKind kind, presentation::Colors const& colors)
{
    switch (kind) {
    case SourceKind::Typed: return colors.text;
    case SourceKind::Orlith: return colors.accent;
    case SourceKind::Pasted: return colors.muted_text;
    }
    // Reached only for a value outside the three enumerators; it gives the function a result on
    // every path.
    return colors.text;
}

vorn::Div dot(vorn::Hsla color) { return vorn::div().size(px(7)).flex_none().rounded_full().bg(color); }

}  // namespace

vorn::AnyElement render_composition(api::writing_record::EntrySummary const& summary, theme::Theme const& theme)
{
    auto const colors = presentation::colors(theme);
    // Sources without words are dropped before drawing, because the loop below treats the first
    // and last index as the visible ends of the bar. An empty source left at either end would take
    // the rounded corners and add a stray gap.
    std::vector<Source> kept;
    for (Source const& source : sources(summary)) {
        if (source.words > 0) {
            kept.push_back(source);
        }
    }
    vorn::Div bar = vorn::div().flex().flex_row().gap(rems(0.125f)).w_full().h(px(22)).rounded(rems(0.375f)).overflow_hidden();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // A zero basis with the word count as grow factor shares the width in proportion to the
        // counts, after the gaps are taken off. With 610, 300 and 90 words the segments get 61%,
        // 30% and 9% of it. Rounding a large count to float hardly matters, since only the ratios
        // count.
        vorn::Div segment = vorn::div()
                                .h_full()
                                .flex_basis(px(0))
                                .flex_grow(static_cast<float>(kept[i].words))
                                .flex_shrink(1.0f)
                                .bg(color_of(kept[i].kind, colors));
        // The two corner checks are separate rather than if and else, so a lone source passes both
        // and is rounded at both ends.
        if (i == 0) {
            segment = std::move(segment).rounded_tl(rems(0.375f)).rounded_bl(rems(0.375f));
        }
        if (i + 1 == kept.size()) {
            segment = std::move(segment).rounded_tr(rems(0.375f)).rounded_br(rems(0.375f));
        }
        // The builder calls consume the div and hand it back, so the result has to be assigned on
        // each pass.
        bar = std::move(bar).child(std::move(segment));
    }
    vorn::Div legend = vorn::div()
                           .id("writing-record-sources")
                           .role(vorn::A11yRole::Group)
                           .aria_label(SharedString::from_static("Entry sources"))
                           .pt(rems(0.5f))
                           .flex()
                           .flex_row()
                           .flex_wrap()
                           .gap(rems(1.25f));
    // Walks the same filtered list in the same order as the bar, so the legend reads left to right
    // like the segments. The label is a view, hence the copy into a string for the element.
    for (Source const& source : kept) {
        legend = std::move(legend).child(
            ui::type_style(vorn::div(), style::s13_18, theme)
                .flex()
                .flex_row()
                .items_center()
                .gap(rems(0.375f))
                .text_color(colors.muted_text)
                .child(dot(color_of(source.kind, colors)))
                .child(vorn::div()
                           .flex()
                           .flex_row()
                           .items_baseline()
                           .gap(rems(0.25f))
                           .child(view::text(figures::grouped(source.words), style::s13_18, 700, colors.text, theme))
                           .child(SharedString(std::string(source.label)))));
    }
    return vorn::into_any_element(vorn::div().flex().flex_col().gap(rems(0.75f)).child(std::move(bar)).child(std::move(legend)));
}

// Needs no words to be useful: the figures are drawn for an empty record too. Each column has a
// zero basis and equal growth, so the widths don't depend on the text, and the zero minimum width
// lets a column shrink below its content.
vorn::AnyElement render_stats(api::writing_record::WritingRecord const& record, theme::Theme const& theme)
{
    auto const colors = presentation::colors(theme);
    vorn::Div row = vorn::div().flex().flex_row().gap(rems(2.0f)).border_t(px(1)).border_color(colors.divider).pt(rems(1.25f));
    for (Stat const& stat : stats(record)) {
        row = std::move(row).child(vorn::div()
                                       .flex()
                                       .flex_col()
                                       .gap(rems(0.25f))
                                       .flex_basis(px(0))
                                       .flex_grow(1.0f)
                                       .flex_shrink(1.0f)
                                       .min_w(px(0))
                                       .child(view::text(stat.label, style::s13_18, 400, colors.muted_text, theme))
                                       .child(view::text(stat.value, style::s14_20, 500, colors.text, theme)));
    }
    return vorn::into_any_element(std::move(row));
}

// Goes over the models twice, first for the total and then for the rows, since a row's bar needs
// the sum of all models. The shares are relative to that sum and not to all the words of the
// record.
vorn::AnyElement render_models(std::vector<api::writing_record::ModelActivity> const& models, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    auto const colors = presentation::colors(theme);
    // Wider than the counts themselves, so that adding several large 64-bit counts can't wrap and
    // give bars that are too long.
    unsigned __int128 total = 0;
    for (auto const& model : models) {
        total += model.words;
    }
    vorn::Div list = vorn::div()
                         .id("writing-record-models")
                         .role(vorn::A11yRole::Group)
                         .aria_label(SharedString::from_static("Models used"))
                         .border_t(px(1))
                         .border_color(colors.divider)
                         .pt(rems(1.25f))
                         .flex()
                         .flex_col()
                         .gap(rems(1.0f))
                         .child(view::heading("Models used", style::weighted(style::s14_20, 500), app));
    for (auto const& model : models) {
        // Models can be listed with operations but no words; the check for zero then gives empty
        // bars instead of dividing zero by zero. Otherwise 300 words out of 1,200 give 0.25, a
        // quarter of the track.
        float const share = total == 0 ? 0.0f : static_cast<float>(static_cast<double>(model.words) / static_cast<double>(total));
        std::string const counts = fmt::format("{} words · {}", figures::grouped(model.words),
                                               presentation::counted(model.operations, "operation"));
        // Name and bar share the row five to seven, down to their minimum widths. Within the text
        // part only the name is cut short when space runs out; the counts keep their size. A model
        // without a key gets the muted colour for its bar.
        list = std::move(list).child(
            vorn::div()
                .flex()
                .flex_row()
                .items_center()
                .gap(rems(1.25f))
                .child(ui::type_style(vorn::div(), style::s13_18, theme)
                           .flex()
                           .flex_row()
                           .items_center()
                           .gap(rems(0.5f))
                           .flex_basis(px(0))
                           .flex_grow(5.0f)
                           .min_w(px(180))
                           .child(vorn::div().min_w(px(0)).flex_shrink(1.0f).truncate().text_color(colors.text).child(
                               SharedString(model.display_name)))
                           .child(vorn::div().flex_none().text_color(colors.muted_text).child(SharedString(counts))))
                .child(vorn::div()
                           .flex_basis(px(0))
                           .flex_grow(7.0f)
                           .min_w(px(120))
                           .h(rems(0.25f))
                           .rounded_full()
                           .bg(colors.track)
                           .overflow_hidden()
                           .child(vorn::div()
                                      .h_full()
                                      .w(vorn::relative(share))
                                      .rounded_full()
                                      .bg(model.model_key ? colors.accent : colors.muted_text))));
    }
    return vorn::into_any_element(std::move(list));
}

}  // namespace view::summary

vorn::AnyElement WritingRecordView::render_record(api::writing_record::WritingRecord const& record, vorn::Window& window,
                                                  vorn::Context<WritingRecordView>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    vorn::Div overview = vorn::div()
                             .id("writing-record-overview")
                             .role(vorn::A11yRole::Group)
                             .aria_label(util::SharedString::from_static("Writing record overview"))
                             .flex()
                             .flex_col()
                             .gap(vorn::rems(2.0f));
    // Without words there would be no segments and no legend entries, only an empty strip, so the
    // section is left out. The sum is 128 bits wide and can't wrap round to zero.
    if (view::summary::total_words(record.summary) > 0) {
        overview = std::move(overview).child(view::summary::render_composition(record.summary, theme));
    }
    overview = std::move(overview).child(view::summary::render_stats(record, theme));
    // Checked here because render_models adds its heading and top border even for an empty list.
    if (!record.ai_by_model.empty()) {
        overview = std::move(overview).child(view::summary::render_models(record.ai_by_model, cx));
    }
    return vorn::into_any_element(vorn::div()
                                      .flex()
                                      .flex_col()
                                      .gap(vorn::px(56))
                                      .min_w(vorn::px(0))
                                      .child(std::move(overview))
                                      .child(render_growth(record, window, cx))
                                      .child(render_log(record, window, cx)));
}

}  // namespace workspace::writing_record
