/*
 * Builds the dialog for a single receipt out of the receipt's stored fields: a table of labelled
 * values, then a panel with the guarantee that goes with its evidence class. `render` calls it on
 * each pass while a receipt is being inspected, so nothing is kept here between renders. The
 * wording comes from the `evidence` and `presentation` helpers, and this code decides only the
 * order and the look. Dismissal goes back to the view through a weak handle, and the view's
 * `close_receipt` does the closing.
 */
#include <fmt/format.h>

#include "ui/dialog.h"
#include "util/log.h"
#include "vorn/window/window.h"
#include "workspace/writing_record/drawing.h"
#include "workspace/writing_record/view.h"

// The receipt dialog: what one receipt records, and what it guarantees.
namespace workspace::writing_record {

namespace {

using util::SharedString;
using vorn::px;
using vorn::rems;
namespace style = presentation::style;

// Shown under the guarantee of every receipt, whatever its evidence class, so it has to hold for
// all of them.
constexpr std::string_view metadata_only =
    "It contains operation metadata and counts only. It does not contain manuscript text, prompts, generated text, keystrokes, or "
    "chat content.";

}  // namespace

vorn::AnyElement WritingRecordView::render_receipt(api::writing_record::Receipt const& receipt, vorn::Window& window,
                                                   vorn::Context<WritingRecordView>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const colors = presentation::colors(theme);
    // The feature and the date are made once and used twice, in the table and in the dialog's
    // description, so the two places cannot disagree.
    std::string const feature(evidence::feature_label(receipt.feature));
    std::string const date = presentation::day_text(presentation::utc_day(receipt.resolved_at));
    // The order here is the order on screen. Labels are views of literals, which last for the
    // whole program, while the values own their text, since several are built on the spot and a
    // view of them would dangle. The day and the clock under "Recorded" both come from
    // `resolved_at` in UTC, so they cannot straddle two dates.
    std::pair<std::string_view, std::string> const rows[] = {
        {"Orlith feature", feature},
        {"Operation", std::string(evidence::operation_label(receipt.operation))},
        {"Recorded", fmt::format("{}, {}", date, presentation::receipt_utc_time(receipt.resolved_at))},
        {"Page", presentation::page_label(receipt.page)},
        {"Words entered", presentation::counted(receipt.proposed_word_count, "word")},
        {"Words replaced", presentation::counted(receipt.replaced_word_count, "word")},
        {"Model", receipt.model ? receipt.model->display_name : std::string("Model not recorded")},
        {"Evidence", std::string(evidence::evidence_label(receipt.evidence_class))},
    };
    vorn::Div table = vorn::div().flex().flex_col();
    bool first = true;
    // Gives each row an element id of its own, ending in 0 to 7. The set and order of rows are
    // fixed, so a row keeps its id from one render to the next.
    std::size_t index = 0;
    for (auto const& [label, value] : rows) {
        // Each row reads as one "label: value" line to assistive technology.
        vorn::Div row = vorn::div()
                            .id(vorn::ElementId(SharedString(fmt::format("writing-record-receipt-row-{}", index++))))
                            .role(vorn::A11yRole::Label)
                            .aria_label(SharedString(fmt::format("{}: {}", label, value)))
                            .flex()
                            .flex_row()
                            .justify_between()
                            .gap(rems(1.0f))
                            .p_y(rems(0.5f))
                            .child(view::text(std::string(label), style::s13_18, 400, colors.muted_text, theme).flex_none())
                            .child(view::text(value, style::s13_18, 500, colors.text, theme).text_right().min_w(px(0)));
        // The line is drawn above a row and left out for the first, so eight rows get seven
        // dividers and none at the table's outer edges.
        if (!first) {
            row = std::move(row).border_t(px(1)).border_color(colors.divider);
        }
        first = false;
        table = std::move(table).child(std::move(row));
    }
    // The body carries `receipt_focus_`, so that handle has an element to land on only while the
    // dialog is rendered. The guarantee is chosen by the same `evidence_class` that fills the
    // "Evidence" row above it.
    vorn::Div body = vorn::div()
                         .id("writing-record-receipt-body")
                         .track_focus(receipt_focus_)
                         .flex()
                         .flex_col()
                         .gap(rems(1.25f))
                         .child(std::move(table))
                         .child(vorn::div()
                                    .id("writing-record-receipt-guarantee")
                                    .role(vorn::A11yRole::Group)
                                    .aria_label(SharedString::from_static("What this receipt guarantees"))
                                    .flex()
                                    .flex_col()
                                    .gap(rems(0.5f))
                                    .p(rems(0.75f))
                                    .rounded(rems(0.75f))
                                    .bg(theme.palette().surface_secondary)
                                    .child(view::heading("What this receipt guarantees", style::weighted(style::s14_20, 500), cx))
                                    .child(view::text(std::string(evidence::guarantee(receipt.evidence_class)), style::s13_18, 400,
                                                      colors.secondary_text, theme))
                                    .child(view::text(std::string(metadata_only), style::s13_18, 400, colors.secondary_text, theme)));
    return ui::dialog::Dialog(vorn::ElementId("writing-record-receipt"), SharedString::from_static("Writing record receipt"))
        .description(SharedString(fmt::format("{} · {}", feature, date)))
        .close_label(SharedString::from_static("Close"))
        .on_dismiss([self = cx.weak_entity()](vorn::Window& window, vorn::App& app) {
            // The callback may run after the view is gone, so it holds a weak handle and not the
            // view itself. When the update finds no view there is nothing left to close, and that
            // is only logged at debug level.
            auto alive = self.update(app, [&](WritingRecordView& view, vorn::Context<WritingRecordView>& cx) {
                view.close_receipt(window, cx);
            });
            if (!alive) {
                util::log::debug("workspace::writing_record::receipt", "the writing record closed with its receipt");
            }
        })
        .child(std::move(body))
        .render(window, cx);
}

}  // namespace workspace::writing_record
