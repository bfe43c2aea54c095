// The evidence log: its header with the source and model filters, the receipts' status, the
// shown page of entries cut into date sections, and the footer with the pager.

#include <fmt/format.h>

#include "ui/button.h"
#include "ui/icon/icon.h"
#include "ui/press.h"
#include "vorn/window/window.h"
#include "workspace/writing_record/drawing.h"
#include "workspace/writing_record/figures.h"
#include "workspace/writing_record/view.h"

namespace workspace::writing_record {

namespace view::log {

namespace {

using util::SharedString;
using vorn::px;
using vorn::rems;

}  // namespace

// Draws the evidence log from the record passed in and the view's own state. render_log is the
// entry point: it turns daily figures and receipts into entries, picks the page to show, cuts that
// page into runs of one day, and hands each run to render_day, which draws the rows. Row and pager
// helpers only style an element and attach no click, so their callers add the label and the
// handler. Clicks go back to the view through a weak handle and call its methods, which change the
// source, page, unfolded bursts or receipts that a later render reads.
vorn::Div log_row(std::string id, bool nested, vorn::App& app)
{
    auto const colors = presentation::colors(theme::ActiveTheme::theme(app));
    return vorn::div()
        .id(vorn::ElementId(SharedString(std::move(id))))
        .role(vorn::A11yRole::Button)
        .flex()
        .flex_row()
        .items_center()
        .gap(rems(0.75f))
        .p_x(rems(0.5f))
        .p_y(rems(0.375f))
        .ml(nested ? rems(1.25f) : rems(0.0f))
        .rounded(rems(0.375f))
        .cursor_pointer()
        .hover([bg = colors.row_highlight](vorn::StyleRefinement s) {
            s.background = vorn::solid_background(bg);
            return s;
        });
}

// Fills a row made by log_row with its cells, left to right: an optional fixed-width label, the
// text, which takes the remaining width, then the time and a chevron. The unfolded flag only picks
// the chevron, so a single receipt, which passes false, points right.
vorn::Div log_cells(vorn::Div row, std::optional<std::string> label, std::string text, std::string time, bool unfolded,
                    vorn::Window& window, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    auto const colors = presentation::colors(theme);
    namespace style = presentation::style;
    // A receipt nested under a burst passes no label, because the burst's row above already names
    // the feature. With a label, the fixed width keeps the text of all labelled rows starting at
    // the same place.
    if (label) {
        row = std::move(row).child(
            view::text(std::move(*label), style::s13_18, 500, colors.text, theme).flex_none().w(rems(8.0f)).truncate());
    }
    // A flex item does not normally shrink below the width of its content, so the zero minimum
    // width is what lets long text be cut short instead of pushing the time and chevron out of the
    // row.
    return std::move(row)
        .child(view::text(std::move(text), style::s13_18, 400, colors.secondary_text, theme).flex_1().min_w(px(0)).truncate())
        .child(vorn::div()
                   .flex()
                   .flex_row()
                   .items_center()
                   .gap(rems(0.25f))
                   .flex_none()
                   .child(view::text(std::move(time), style::s12_16, 500, colors.muted_text, theme).whitespace_nowrap())
                   .child(ui::icon::Icon{unfolded ? ui::icon::IconName::ChevronDown : ui::icon::IconName::ChevronRight, 0.875f,
                                         colors.muted_text}
                              .render(window, app)));
}

// Gives a pager arrow its look and its accessible state, but no action. The caller has to leave
// out the click handler under the same condition it passes as disabled, since the flag by itself
// does not stop a click.
vorn::Div pager_button(std::string id, std::string_view glyph, std::string_view label, bool disabled, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    auto const colors = presentation::colors(theme);
    vorn::Div button = vorn::div()
                           .id(vorn::ElementId(SharedString(std::move(id))))
                           .role(vorn::A11yRole::Button)
                           .aria_label(SharedString(std::string(label)))
                           .aria([disabled](vorn::AriaProperties& aria) { aria.disabled = disabled; })
                           .size(px(24))
                           .flex()
                           .items_center()
                           .justify_center()
                           .rounded(rems(0.375f));
    // The builder calls consume the element and return it, so each step moves the element out and
    // assigns the result back. Dropping the assignment would lose the element.
    button = ui::type_style(std::move(button), presentation::style::s14_20, theme)
                 .text_color(disabled ? colors.faint_text : colors.text)
                 .child(SharedString(std::string(glyph)));
    // The pointer cursor and hover colour would suggest that a disabled arrow can be pressed, so
    // only an enabled one gets them.
    if (!disabled) {
        button = std::move(button).cursor_pointer().hover([bg = colors.row_highlight](vorn::StyleRefinement s) {
            s.background = vorn::solid_background(bg);
            return s;
        });
    }
    return button;
}

}  // namespace view::log

namespace {

using util::SharedString;
using vorn::px;
using vorn::rems;
namespace style = presentation::style;
using api::writing_record::Receipt;

// Words the daily figures for a section header to suit the source filter. A single source shows
// its count even at zero, as in "0 pasted words", while All leaves out the zero counts and joins
// the others.
std::string aggregate_text(api::writing_record::DailyActivity const& day, EvidenceSource source)
{
    switch (source) {
    case EvidenceSource::Typed: return fmt::format("{} typed words", figures::grouped(day.typed_words));
    case EvidenceSource::Pasted: return fmt::format("{} pasted words", figures::grouped(day.pasted_words));
    case EvidenceSource::Orlith: return fmt::format("{} Orlith words", figures::grouped(day.ai_entered_words));
    // All leaves the switch and goes on to the joined text built below.
    case EvidenceSource::All: break;
    }
    std::string text;
    // The separator depends on whether text already holds something, not on the position of the
    // part, so a skipped zero leaves no stray dot. With 120 typed, 0 Orlith and 30 pasted, the
    // result is "120 typed · 30 pasted".
    auto part = [&](std::uint64_t count, std::string_view name) {
        if (count > 0) {
            text += fmt::format("{}{} {}", text.empty() ? "" : " · ", figures::grouped(count), name);
        }
    };
    part(day.typed_words, "typed");
    part(day.ai_entered_words, "Orlith");
    part(day.pasted_words, "pasted");
    // All three counts were zero, so a plain phrase stands in for an empty header text.
    return text.empty() ? "No recorded entry" : text;
}

// A click that runs `f(view, window, cx)` while the view lives, the click alone.
template <typename E, typename F>
E pressed(E element, vorn::Context<WritingRecordView>& cx, F f)
{
    // The handler outlives this render, so it keeps a weak handle and its own copy of f, not the
    // outer cx. The cx that f receives is the one update supplies at click time, and the result of
    // update is dropped because nothing here acts on a failed one.
    return ui::press::clicks_alone(std::move(element), [self = cx.weak_entity(), f](vorn::ClickEvent const&, vorn::Window& window,
                                                                                   vorn::App& app) {
        (void)self.update(app, [&](WritingRecordView& view, vorn::Context<WritingRecordView>& cx) { f(view, window, cx); });
    });
}

// "1 word", "12 words".
std::string words(std::uint64_t n) { return presentation::counted(n, "word"); }

}  // namespace

// Draws one receipt, either as an entry of its own or, when nested, indented under its unfolded
// burst. The spoken label names the feature in both cases, so a nested row still makes sense when
// read out without the burst's row.
vorn::AnyElement WritingRecordView::render_receipt_row(Receipt const& receipt, bool nested, vorn::Window& window,
                                                       vorn::Context<WritingRecordView>& cx)
{
    std::string const feature(evidence::feature_label(receipt.feature));
    // Carries its own leading separator, so a receipt that replaced nothing adds nothing to the
    // line. With 12 words proposed and 3 replaced, the row reads "+12 words · 3 replaced · "
    // followed by the page label.
    std::string const replaced =
        receipt.replaced_word_count > 0 ? fmt::format(" · {} replaced", figures::grouped(receipt.replaced_word_count)) : "";
    std::string text = fmt::format("+{} words{} · {}", figures::grouped(receipt.proposed_word_count), replaced,
                                   presentation::page_label(receipt.page));
    // The element id comes from the receipt's id and not from its position, so it stays with the
    // receipt when paging or filtering moves the row.
    vorn::Div row = view::log::log_row("receipt-" + receipt.id, nested, cx)
                        .aria_label(SharedString(fmt::format("Open {} receipt from {}, {} entered", feature,
                                                             presentation::receipt_utc_time(receipt.resolved_at),
                                                             words(receipt.proposed_word_count))));
    row = view::log::log_cells(std::move(row), nested ? std::nullopt : std::optional(feature), std::move(text),
                               presentation::receipt_clock(receipt.resolved_at), false, window, cx);
    // Captures a copy of the receipt. The reference belongs to data read for this render, and the
    // click may come after that data has been replaced.
    return vorn::into_any_element(pressed(std::move(row), cx, [receipt](WritingRecordView& view, vorn::Window& window,
                                                                        vorn::Context<WritingRecordView>& cx) {
        view.open_receipt(receipt, window, cx);
    }));
}

// Draws one day's section. The entries must not be empty, since the first one is read without a
// check, and they must all share a day, since that first one supplies the date for the whole
// section. The index is the section's position on the page, used for its id and its divider.
vorn::AnyElement WritingRecordView::render_day(std::size_t index, std::vector<evidence::Entry const*> const& entries,
                                               vorn::Window& window, vorn::Context<WritingRecordView>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const colors = presentation::colors(theme);
    std::string const date = presentation::day_text(evidence::day_of(*entries.front()));
    vorn::Div header = vorn::div()
                           .flex()
                           .flex_row()
                           .items_baseline()
                           .gap(rems(0.75f))
                           .p_x(rems(0.5f))
                           .child(view::text(date, style::s14_20, 500, colors.text, theme));
    // The day's totals appear only when the run opens with the daily entry. If a page starts
    // part-way through a day, its first entry is a receipt or a burst and the header shows the
    // date alone.
    if (auto const* day = std::get_if<evidence::DayEntry>(entries.front())) {
        header = std::move(header).child(view::text(aggregate_text(*day->day, source_), style::s13_18, 400, colors.secondary_text, theme));
        // A day with no active seconds gets no activity text, rather than a zero.
        if (day->day->active_seconds > 0) {
            header = std::move(header).child(view::text(presentation::active_time(day->day->active_seconds) + " active",
                                                        style::s13_18, 400, colors.muted_text, theme));
        }
    }
    vorn::Div section = vorn::div()
                            .id(vorn::ElementId(SharedString(fmt::format("writing-record-day-{}", index))))
                            .role(vorn::A11yRole::Group)
                            .aria_label(SharedString(date))
                            .flex()
                            .flex_col()
                            .gap(rems(0.25f))
                            .p_y(rems(0.75f))
                            .child(std::move(header));
    // The line is drawn above every section but the first, so it separates days without adding a
    // rule under the log's header.
    if (index > 0) {
        section = std::move(section).border_t(px(1)).border_color(colors.divider);
    }
    // Entries keep the order they were given in. A daily entry matches neither branch and so adds
    // no row; the header has already dealt with the one at the front.
    for (evidence::Entry const* entry : entries) {
        if (auto const* receipt = std::get_if<evidence::ReceiptEntry>(entry)) {
            section = std::move(section).child(render_receipt_row(*receipt->receipt, false, window, cx));
        } else if (auto const* burst = std::get_if<evidence::BurstEntry>(entry)) {
            // The first receipt speaks for the whole burst: its id keys the row and the unfolded
            // state, and its feature and page are the ones shown. A burst must therefore hold at
            // least one receipt.
            Receipt const& first = *burst->receipts.front();
            // toggle_burst is given this same id on a click. If the two keys differed, the row
            // would not reflect what was toggled.
            bool const unfolded = expanded_.contains(first.id);
            std::uint64_t proposed = 0;
            // Both ends start from the first receipt and are widened in the loop, so the time
            // range is right whichever way the receipts are ordered.
            auto earliest = first.resolved_at.seconds;
            auto latest = earliest;
            for (Receipt const* r : burst->receipts) {
                proposed = figures::saturating_add(proposed, r->proposed_word_count);
                earliest = std::min(earliest, r->resolved_at.seconds);
                latest = std::max(latest, r->resolved_at.seconds);
            }
            std::string const from = presentation::receipt_clock(util::DateTime{earliest});
            std::string const to = presentation::receipt_clock(util::DateTime{latest});
            std::string const feature(evidence::feature_label(first.feature));
            std::string text = fmt::format("{} operations · +{} words · {}", burst->receipts.size(), figures::grouped(proposed),
                                           presentation::page_label(first.page));
            // Compares the formatted clock texts and not the seconds, so a burst whose two ends
            // read the same shows one time, even if they are some seconds apart.
            std::string time = from == to ? from : fmt::format("{} \u2013 {}", from, to);
            // The spoken label has to be built here, because the next statement moves text and
            // time into the cells. The expanded property tells assistive technology what the
            // chevron shows on screen.
            vorn::Div row = view::log::log_row("burst-" + first.id, false, cx)
                                .aria_label(SharedString(fmt::format("{}: {}, {}", feature, text, time)))
                                .aria([unfolded](vorn::AriaProperties& aria) { aria.expanded = unfolded; });
            row = view::log::log_cells(std::move(row), feature, std::move(text), std::move(time), unfolded, window, cx);
            // A burst's click folds or unfolds it, unlike a receipt's, which opens the receipt.
            // The id is captured by value because first points into data that may be gone by then.
            section = std::move(section).child(pressed(std::move(row), cx, [key = first.id](WritingRecordView& view, vorn::Window&,
                                                                                           vorn::Context<WritingRecordView>& cx) {
                view.toggle_burst(key, cx);
            }));
            // Unfolded receipts are added to the section itself, as siblings after the burst's row
            // and not inside it. A press on one is thus separate from the burst's own handler, and
            // only the indent shows that they belong together.
            if (unfolded) {
                for (Receipt const* r : burst->receipts) {
                    section = std::move(section).child(render_receipt_row(*r, true, window, cx));
                }
            }
        }
    }
    return vorn::into_any_element(std::move(section));
}

// Builds the control that shows the current model choice and opens the menu. One pass over the
// record's models collects the menu's entries and finds the name to show for the active filter.
vorn::AnyElement WritingRecordView::render_model_filter(api::writing_record::WritingRecord const& record, vorn::Window& window,
                                                        vorn::Context<WritingRecordView>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const colors = presentation::colors(theme);
    // The default choice comes first, so the menu can lead back to no filter whatever models the
    // record lists.
    std::vector<ModelEntry> entries{{ModelChoice{}, "All models"}};
    std::optional<std::string> shown;
    for (auto const& model : record.ai_by_model) {
        // Usage without a model key becomes a choice of its own, so it can be picked separately
        // and is not confused with "All models".
        ModelChoice choice = model.model_key ? ModelChoice{ModelChoice::Model{*model.model_key}} : ModelChoice{ModelChoice::NotRecorded{}};
        // This comparison must come before the push below, which moves the choice away. Once a
        // name is found it is kept, so the first matching model supplies the text.
        if (!shown && !model_filter_.is_all() && choice == model_filter_) {
            shown = model.display_name;
        }
        entries.push_back({std::move(choice), model.display_name});
    }
    // Falls back to "All models" both when no filter is set and when the chosen model is not in
    // this record's list.
    std::string const text = shown.value_or("All models");
    vorn::Div control = vorn::div()
                            .id("writing-record-model")
                            .role(vorn::A11yRole::Button)
                            .aria_label(SharedString(fmt::format("Model filter: {}", text)))
                            .relative()
                            .flex()
                            .flex_row()
                            .items_center()
                            .gap(rems(0.25f))
                            .max_w(rems(12.0f))
                            .h(px(28))
                            .p_x(rems(0.625f))
                            .rounded(rems(0.5f))
                            .border(px(1))
                            .border_color(theme.palette().border)
                            .cursor_pointer()
                            .hover([bg = colors.row_highlight](vorn::StyleRefinement s) {
                                s.background = vorn::solid_background(bg);
                                return s;
                            })
                            .child(anchors_.probe("writing-record-model"))
                            .child(view::text(text, style::s13_18, 500, colors.text, theme).min_w(px(0)).truncate())
                            .child(ui::icon::Icon{ui::icon::IconName::ChevronDown, 0.75f, colors.muted_text}.render(window, cx));
    // The handler owns a copy of the entries, so the menu offers the choices as they stood when
    // this control was drawn.
    return vorn::into_any_element(pressed(std::move(control), cx, [entries](WritingRecordView& view, vorn::Window& window,
                                                                            vorn::Context<WritingRecordView>& cx) {
        view.open_model_menu(entries, window, cx);
    }));
}

// Ends in one of three ways: the note with a retry when loading more receipts failed, the note
// alone when no pager is needed, or the note with the range and both arrows.
vorn::AnyElement WritingRecordView::render_footer(evidence::Paging const& paging, vorn::Window& window,
                                                  vorn::Context<WritingRecordView>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const colors = presentation::colors(theme);
    vorn::Div footer = vorn::div()
                           .flex()
                           .flex_row()
                           .items_center()
                           .justify_between()
                           .gap(rems(1.0f))
                           .child(view::text("Typed and pasted entry is aggregated by UTC day, not recorded per keystroke or paste.",
                                             style::s12_16, 400, colors.muted_text, theme)
                                      .flex_1()
                                      .min_w(px(0)));
    // Tested before pager_shown, so the failure and its retry appear whether or not there is a
    // pager. The arrows stay hidden as long as the status is MoreFailed.
    if (receipts_.status == LogStatus::MoreFailed) {
        ui::button::Button retry{vorn::ElementId("writing-record-more-retry"), SharedString::from_static("Retry next page")};
        retry.size = ui::ControlSize::Small;
        // Passes true to read_receipts to ask for the next page again, where the retry for the
        // first load in render_log passes false. Swapping the flags would make each button repeat
        // the other's request.
        retry.on_click = [self = cx.weak_entity()](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
            (void)self.update(app, [](WritingRecordView& view, vorn::Context<WritingRecordView>& cx) { view.read_receipts(true, cx); });
        };
        return vorn::into_any_element(std::move(footer).child(
            vorn::div()
                .id("writing-record-more-failed")
                .role(vorn::A11yRole::Alert)
                .aria_label(SharedString::from_static("More receipts could not be loaded."))
                .flex()
                .flex_row()
                .items_center()
                .gap(rems(0.75f))
                .child(view::text("More receipts could not be loaded.", style::s13_18, 400, colors.secondary_text, theme))
                .child(std::move(retry).render(window, cx))));
    }
    if (!paging.pager_shown) {
        return vorn::into_any_element(std::move(footer));
    }
    // Next is also off while more receipts are loading, so repeated clicks cannot move on before
    // that load has settled.
    bool const next_disabled = !paging.can_move_on || receipts_.status == LogStatus::LoadingMore;
    vorn::Div previous = view::log::pager_button("writing-record-previous", "‹", "Previous page", paging.shown_page == 0, cx);
    // Pages count from zero, so page 0 has nothing before it. This test is the exact opposite of
    // the disabled flag passed above, and the two must change together, or the arrow's look and
    // its behaviour would disagree.
    if (paging.shown_page > 0) {
        previous = pressed(std::move(previous), cx, [](WritingRecordView& view, vorn::Window&, vorn::Context<WritingRecordView>& cx) {
            view.previous_page(cx);
        });
    }
    vorn::Div next = view::log::pager_button("writing-record-next", "›", "Next page", next_disabled, cx);
    if (!next_disabled) {
        next = pressed(std::move(next), cx,
                       [](WritingRecordView& view, vorn::Window&, vorn::Context<WritingRecordView>& cx) { view.next_page(cx); });
    }
    return vorn::into_any_element(std::move(footer).child(
        vorn::div()
            .flex()
            .flex_row()
            .items_center()
            .gap(rems(0.25f))
            .flex_none()
            .child(view::text(paging.range, style::s12_16, 500, colors.muted_text, theme).whitespace_nowrap())
            .child(std::move(previous))
            .child(std::move(next))));
}

// Puts the log together from top to bottom: header and filters, a card if the first load is
// running or has failed, the entries of the shown page or a line of text in their place, then the
// footer.
vorn::AnyElement WritingRecordView::render_log(api::writing_record::WritingRecord const& record, vorn::Window& window,
                                               vorn::Context<WritingRecordView>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const colors = presentation::colors(theme);

    vorn::Div sources = vorn::div()
                            .id("writing-record-sources-filter")
                            .role(vorn::A11yRole::Group)
                            .aria_label(SharedString::from_static("Filter evidence by source"))
                            .flex()
                            .flex_row()
                            .gap(rems(0.25f));
    for (EvidenceSource const source : evidence::all_sources) {
        std::string_view const label = evidence::label(source);
        // The id is built from the label, so two sources with the same label would end up sharing
        // an element id.
        ui::button::Button button{vorn::ElementId(SharedString(fmt::format("writing-record-source-{}", label))),
                                  SharedString(std::string(label))};
        button.size = ui::ControlSize::Small;
        button.variant = ui::button::ButtonVariant::Ghost;
        button.toggled = source == source_;
        // The loop variable is captured by value, because the click comes long after the loop has
        // ended. The inner lambda can use references, as it only runs within the handler's call to
        // update.
        button.on_click = [self = cx.weak_entity(), source](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
            (void)self.update(app, [&](WritingRecordView& view, vorn::Context<WritingRecordView>& cx) { view.choose_source(source, cx); });
        };
        sources = std::move(sources).child(std::move(button).render(window, cx));
    }
    vorn::Div header = vorn::div()
                           .flex()
                           .flex_row()
                           .flex_wrap()
                           .items_center()
                           .justify_between()
                           .gap(rems(0.75f))
                           .child(view::heading("Evidence log", style::s16_22, cx))
                           .child(vorn::div().flex().flex_row().items_center().gap(rems(0.75f)).child(std::move(sources)));
    // With no models in the record there is nothing to choose between, so the control is left out.
    if (!record.ai_by_model.empty()) {
        header = std::move(header).child(render_model_filter(record, window, cx));
    }

    vorn::Div log = vorn::div()
                        .id("writing-record-log")
                        .role(vorn::A11yRole::Group)
                        .aria_label(SharedString::from_static("Evidence log"))
                        .relative()
                        .flex()
                        .flex_col()
                        .gap(rems(1.0f))
                        .child(anchors_.probe("writing-record-log"))
                        .child(std::move(header));

    // Shared frame for the loading and failed messages, with room for a button at the end. It
    // borrows theme and colors by reference, so it may only be used within this render.
    auto card = [&](std::string_view id, std::string_view text, std::optional<vorn::AnyElement> action) {
        vorn::Div box = vorn::div()
                            .id(vorn::ElementId(SharedString(std::string(id))))
                            .role(vorn::A11yRole::Status)
                            .aria_label(SharedString(std::string(text)))
                            .flex()
                            .flex_row()
                            .items_center()
                            .justify_between()
                            .gap(rems(1.0f))
                            .p(rems(0.75f))
                            .border(px(1))
                            .border_color(theme.palette().border)
                            .rounded(rems(0.75f))
                            .child(view::text(std::string(text), style::s13_18, 400, colors.secondary_text, theme));
        if (action) {
            box = std::move(box).child(std::move(*action));
        }
        return box;
    };
    // These cards are added above the entries and do not replace them, so daily figures still show
    // while receipts are loading or have failed. The states for later pages are handled elsewhere:
    // LoadingMore by the empty text and the pager, MoreFailed by the footer.
    if (receipts_.status == LogStatus::Loading) {
        log = std::move(log).child(card("writing-record-receipts-loading", "Loading AI operation receipts…", std::nullopt));
    } else if (receipts_.status == LogStatus::Failed) {
        ui::button::Button retry{vorn::ElementId("writing-record-receipts-retry"), SharedString::from_static("Try again")};
        retry.size = ui::ControlSize::Small;
        retry.on_click = [self = cx.weak_entity()](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
            (void)self.update(app, [](WritingRecordView& view, vorn::Context<WritingRecordView>& cx) { view.read_receipts(false, cx); });
        };
        log = std::move(log).child(card("writing-record-receipts-failed",
                                        "AI operation receipts could not be loaded. Daily aggregates remain available.",
                                        std::move(retry).render(window, cx)));
    }

    // The last argument only says whether a model filter is set, not which model it names. The
    // result must stay in place for the rest of this method, because the runs below hold pointers
    // to its elements.
    auto const entries = evidence::entries(record.daily, receipts_.receipts, source_, !model_filter_.is_all());
    // The number of entries alone cannot tell whether the log ends here, so paging is also told if
    // a cursor for further receipts exists. It returns begin and end as a half-open range of
    // indexes into entries.
    auto const paging = evidence::paging(entries.size(), log_page_, receipts_.next_cursor.has_value());
    // An empty range can mean that the page's receipts are still on their way, so that case gets
    // its own wording instead of a claim that nothing matches.
    if (paging.begin == paging.end) {
        std::string_view const empty = receipts_.status == LogStatus::LoadingMore
                                           ? "Loading more receipts…"
                                           : "No evidence entries match this filter in the selected period.";
        log = std::move(log).child(view::text(std::string(empty), style::s13_18, 400, colors.muted_text, theme).p_y(rems(1.0f)));
    } else {
        vorn::Div days = vorn::div().flex().flex_col();
        std::size_t section = 0;
        std::vector<evidence::Entry const*> run;
        for (std::size_t i = paging.begin; i < paging.end; ++i) {
            // A change of day closes the current run before the new entry joins it. For entries on
            // days A, A, B, the third one draws the two A entries as section 0 and then starts a
            // run with B. Only neighbours are compared, so a day's entries have to be adjacent to
            // share a section.
            if (!run.empty() && evidence::day_of(*run.front()) != evidence::day_of(entries[i])) {
                days = std::move(days).child(render_day(section++, run, window, cx));
                run.clear();
            }
            run.push_back(&entries[i]);
        }
        // The loop draws a run only when another day follows, so the last one is still waiting
        // here. It cannot be empty, because this branch has at least one entry to show, and that
        // meets render_day's precondition.
        days = std::move(days).child(render_day(section, run, window, cx));
        log = std::move(log).child(std::move(days));
    }
    // Added on every path, even with no entries, so the retry for a failed next page and the pager
    // can be reached from an empty page too.
    return vorn::into_any_element(std::move(log).child(render_footer(paging, window, cx)));
}

}  // namespace workspace::writing_record
