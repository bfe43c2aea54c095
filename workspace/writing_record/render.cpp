/*
 * Lays out the whole screen from the view's current state: a scrolling page with a centred column,
 * a back button fixed over it, and then the receipt dialog and menu popups when there are any.
 * `render` is the entry point and calls the others, which read `record_`, `page_missing_` and
 * `title_` and return finished elements. The title is drawn with or without a record, while the
 * summary and the body wait until `record_` has a value. Going back is not done here: the view
 * emits an event, and the workspace that subscribed to it navigates.
 */
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/icon/icon.h"
#include "ui/press.h"
#include "vorn/window/window.h"
#include "workspace/writing_record/drawing.h"
#include "workspace/writing_record/summary.h"
#include "workspace/writing_record/view.h"

// The writing record's frame: the scrolling page with its centred column of the header, the
// state cards and the body, the back control over it, and the screen's two overlays.
namespace workspace::writing_record {

namespace {

using util::SharedString;
using vorn::px;
using vorn::rems;

}  // namespace

// Children are added from back to front: the page, the back button, the receipt, then the popups.
// Moving one changes what lies over what. Builder calls consume the element they are called on, so
// each step assigns the result back to its variable.
vorn::AnyElement WritingRecordView::render(vorn::Window& window, vorn::Context<WritingRecordView>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    vorn::Div column = vorn::div()
                           .id("writing-record-column")
                           .role(vorn::A11yRole::Group)
                           .aria_label(SharedString::from_static("Writing record"))
                           .flex()
                           .flex_col()
                           .gap(rems(3.0f))
                           .w_full()
                           .max_w(px(712))
                           .min_w(px(0))
                           .child(render_header(window, cx));
    // There may be no cards or several; they sit between the header and the body.
    for (auto& card : render_states(window, cx)) {
        column = std::move(column).child(std::move(card));
    }
    // The body takes its own reference, so a new read cannot pull the record from under it.
    if (Record const* record = record_.value()) {
        Record const held = *record;
        column = std::move(column).child(render_record(*held, window, cx));
    }

    // The page is the scrolling element and `scroll_` follows it; wheel events are also passed to
    // the view's `page_scrolled`. The 72 pixels of top padding keep the header clear of the back
    // button, which at a 16-pixel rem starts 24 pixels down and is 28 high, so it ends at 52.
    vorn::Div page = vorn::div()
                         .id("writing-record-page")
                         .track_scroll(scroll_)
                         .size_full()
                         .overflow_y_scroll()
                         .relative()
                         .on_scroll_wheel(cx.listener<vorn::ScrollWheelEvent>(
                             [](WritingRecordView& view, vorn::ScrollWheelEvent const&, vorn::Window&,
                                vorn::Context<WritingRecordView>& cx) { view.page_scrolled(cx); }))
                         .child(vorn::div()
                                    .w_full()
                                    .flex()
                                    .flex_row()
                                    .justify_center()
                                    .pt(px(72))
                                    .pr(px(48))
                                    .pb(px(120))
                                    .pl(px(48))
                                    .child(std::move(column)));

    // The root is positioned so that the absolutely placed back button is measured from it and not
    // from the page. Focus, key context and the action handlers sit here as well, so an action
    // sent from anywhere inside the screen can reach them.
    vorn::Div root = vorn::div()
                         .id("writing-record")
                         .track_focus(focus_)
                         .key_context(key_context)
                         .size_full()
                         .relative()
                         .bg(theme.palette().app_background)
                         .on_action<BackToEditor>(cx.listener<BackToEditor>(
                             [](WritingRecordView&, BackToEditor const&, vorn::Window&, vorn::Context<WritingRecordView>& cx) {
                                 cx.emit(WritingRecordEvent::BackToEditor);
                             }))
                         .on_action<ChooseModel>(cx.listener<ChooseModel>(
                             [](WritingRecordView& view, ChooseModel const& action, vorn::Window&,
                                vorn::Context<WritingRecordView>& cx) { view.choose_model(action.choice, cx); }))
                         .child(std::move(page))
                         // Over the page, not in it: the way back stays at hand however far the page scrolls.
                         .child(render_back(window, cx));
    if (inspected_receipt_) {
        // `render_receipt` takes a reference, so it is given a copy that stays valid even if the
        // view's own field changes during the render.
        api::writing_record::Receipt const shown = *inspected_receipt_;
        root = std::move(root).child(render_receipt(shown, window, cx));
    }
    for (auto& popup : menu_.render(ui::menu_slot::host_priority, window, cx)) {
        root = std::move(root).child(std::move(popup));
    }
    return vorn::into_any_element(std::move(root));
}

// The title needs no record, so it also stands while the record loads or after a failed read. The
// summary lines are added only once there is a record.
vorn::AnyElement WritingRecordView::render_header(vorn::Window&, vorn::Context<WritingRecordView>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const colors = presentation::colors(theme);
    // The same text serves as the heading's name and as its visible child. The workspace has
    // already trimmed it, or put "Untitled project" in its place.
    SharedString const title{title_};
    vorn::Div header =
        vorn::div().flex().flex_col().child(ui::type_style(ui::heading(vorn::div().id("writing-record-title"), title, 1),
                                                           presentation::style::s14_18, theme)
                                                .text_color(colors.secondary_text)
                                                .child(title));
    if (Record const* record = record_.value()) {
        auto const& summary = (*record)->summary;
        // Two rem with a line height of 1.1875: 32 pixels on a 38-pixel line at a 16-pixel rem.
        constexpr theme::TypeStyle summary_style{2.0f, 500.0f, 1.1875f, -0.02f, theme::Face::Sans};
        std::string const entered = view::summary::entered_line(summary);
        std::string const sentence = view::summary::composition_sentence(summary);
        // The two lines are drawn apart but carry one label, so they are read as a single
        // statement, such as "400 words entered. 75% by hand, 25% Orlith."
        vorn::Div lines = ui::type_style(vorn::div().id("writing-record-summary"), summary_style, theme)
                              .role(vorn::A11yRole::Label)
                              .aria_label(SharedString(sentence.empty() ? entered : entered + " " + sentence))
                              .mt(rems(1.25f))
                              .text_color(colors.text)
                              .child(vorn::div().child(SharedString(entered)));
        // The sentence is empty when no words were entered. The first line then stands alone, and
        // the label above leaves out the joining space too.
        if (!sentence.empty()) {
            lines = std::move(lines).child(vorn::div().child(SharedString(sentence)));
        }
        header = std::move(header).child(std::move(lines));
    }
    return vorn::into_any_element(std::move(header));
}

// `alert` picks the accessibility role and `emphasised` only the text colour, so either can be set
// without the other. The id should differ between cards, since several can be in the column
// together. An action, when given, is moved into the card after the text and lands at the far end
// of the row.
vorn::AnyElement WritingRecordView::state_card(std::string_view id, bool alert, bool emphasised, std::string_view text,
                                               std::optional<vorn::AnyElement> action, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = theme.palette();
    vorn::Div card = vorn::div()
                         .id(vorn::ElementId(SharedString(std::string(id))))
                         .role(alert ? vorn::A11yRole::Alert : vorn::A11yRole::Status)
                         .aria_label(SharedString(std::string(text)))
                         .flex()
                         .flex_row()
                         .items_center()
                         .justify_between()
                         .gap(rems(1.25f))
                         .p(rems(1.0f))
                         .min_h(px(60))
                         .border(px(0.5f))
                         .border_color(palette.border)
                         .rounded(rems(1.0f))
                         .bg(palette.surface_raised)
                         .shadow(palette.shadow_card)
                         .child(view::text(std::string(text), presentation::style::s13_18, 400,
                                           emphasised ? palette.text : palette.text_secondary, theme));
    if (action) {
        card = std::move(card).child(std::move(*action));
    }
    return vorn::into_any_element(std::move(card));
}

// The tests are separate and not a chain, because a missing page can coincide with a record that
// is still loading or has failed. Cards come out in the order of the tests.
std::vector<vorn::AnyElement> WritingRecordView::render_states(vorn::Window& window, vorn::Context<WritingRecordView>& cx)
{
    std::vector<vorn::AnyElement> cards;
    // The workspace sets this when the open project's listing does not hold the requested page. It
    // drops the page at the same time, so the record read is the project's, as the text says.
    if (page_missing_) {
        cards.push_back(state_card("writing-record-page-missing", true, true,
                                   "This page is no longer available. The project-level record is shown instead.", std::nullopt, cx));
    }
    if (record_.is_not_read()) {
        cards.push_back(state_card("writing-record-loading", false, false, "Loading writing record…", std::nullopt, cx));
    }
    if (record_.is_failed()) {
        ui::button::Button retry{vorn::ElementId("writing-record-retry"), SharedString::from_static("Try again")};
        // The handler holds the view weakly, as a click handler can outlive it. The result is
        // ignored because with no view there is nothing to read again.
        retry.on_click = [self = cx.weak_entity()](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
            (void)self.update(app, [](WritingRecordView& view, vorn::Context<WritingRecordView>& cx) { view.read_record(cx); });
        };
        cards.push_back(state_card("writing-record-failed", true, true, "Orlith could not load this writing record.",
                                   std::move(retry).render(window, cx), cx));
    }
    return cards;
}

vorn::AnyElement WritingRecordView::render_back(vorn::Window& window, vorn::Context<WritingRecordView>& cx)
{
    theme::Palette const& palette = theme::ActiveTheme::theme(cx).palette();
    // Absolute placement takes the button out of the layout, so the page keeps the full size of
    // the root beneath it. The button shows only an icon, so its label is the one text that names
    // it.
    vorn::Div back = vorn::div()
                         .id("back-to-editor")
                         .role(vorn::A11yRole::Button)
                         .aria_label(SharedString::from_static("Back to editor"))
                         .absolute()
                         .top(rems(1.5f))
                         .left(rems(1.5f))
                         .size(px(28))
                         .rounded(rems(0.5f))
                         .flex()
                         .items_center()
                         .justify_center()
                         .cursor_pointer()
                         .text_color(palette.text_secondary)
                         .hover([bg = palette.row_hover](vorn::StyleRefinement s) {
                             s.background = vorn::solid_background(bg);
                             return s;
                         })
                         .child(ui::icon::Icon{ui::icon::IconName::ArrowLeft, 0.875f, palette.text_secondary}.render(window, cx));
    // A click emits the same event as the `BackToEditor` action on the root, so both ways out end
    // in the same navigation. A change to one should be made to the other.
    back = ui::press::clicks_alone(std::move(back), cx.listener<vorn::ClickEvent>([](WritingRecordView&, vorn::ClickEvent const&,
                                                                                    vorn::Window&, vorn::Context<WritingRecordView>& cx) {
                                       cx.emit(WritingRecordEvent::BackToEditor);
                                   }));
    return vorn::into_any_element(std::move(back));
}

}  // namespace workspace::writing_record
