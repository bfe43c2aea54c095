// The modal dialog: its scrim, card, header, body and actions.

#include "ui/dialog.h"

#include <algorithm>
#include <chrono>

#include "theme/theme.h"
#include "ui/dialog_focus.h"
#include "ui/heading.h"
#include "ui/icon_button.h"
#include "ui/motion/motion.h"
#include "ui/roles.h"
#include "vorn/elements/anchored.h"
#include "vorn/elements/deferred.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace ui::dialog {

namespace {

using vorn::px;
using vorn::rems;

// Builds a modal dialog out of nested elements: header, body and actions go into a card, the card
// into a full-window scrim, and the scrim into a deferred layer. The setters are rvalue-qualified
// and hand the whole dialog on by move, so calls are chained on a temporary and end in render,
// which empties the members it draws. One shared dismiss handler links the close button, the scrim
// press and the DismissDialog action; it only reports, and nothing here removes the dialog. Focus
// is handed to hold_focus while the scrim is assembled. This timing is shared by card and scrim,
// so both arrive together.
constexpr motion::Timing entrance{{0.16f, 1.0f, 0.3f, 1.0f}, std::chrono::milliseconds(120)};

}  // namespace

Dialog Dialog::description(util::SharedString text) &&
{
    // Copied into the element before the move below, because the text is needed twice: drawn in
    // the header and given to assistive technology as the aria description.
    description_element_ = vorn::into_any_element(text);
    description_ = std::move(text);
    return std::move(*this);
}

Dialog Dialog::description_element(vorn::AnyElement element) &&
{
    // Replaces only what is drawn. The aria description comes from description_ alone, so a dialog
    // given just an element announces none.
    description_element_ = std::move(element);
    return std::move(*this);
}

Dialog Dialog::mark_close(vael_target::Wrapper wrapper) &&
{
    // Has an effect only when render builds a close button, which takes both a label and a dismiss
    // handler.
    close_wrapper_ = std::move(wrapper);
    return std::move(*this);
}

Dialog Dialog::close_label(util::SharedString label) &&
{
    close_label_ = std::move(label);
    return std::move(*this);
}

Dialog Dialog::on_dismiss(DismissHandler handler) &&
{
    on_dismiss_ = std::move(handler);
    return std::move(*this);
}

Dialog Dialog::action(vorn::AnyElement button) &&
{
    // Call order is display order: the row is aligned to the right, so the last action added sits
    // at the far end.
    actions_.push_back(std::move(button));
    return std::move(*this);
}

Dialog Dialog::wide() &&
{
    wide_ = true;
    return std::move(*this);
}

Dialog Dialog::top_anchored() &&
{
    top_anchored_ = true;
    return std::move(*this);
}

Dialog Dialog::alert() &&
{
    alert_ = true;
    return std::move(*this);
}

Dialog Dialog::first_focus(vorn::FocusHandle handle) &&
{
    // Consulted only in the first frame that can place the focus; a different handle passed in
    // later frames doesn't move it.
    first_focus_ = std::move(handle);
    return std::move(*this);
}

vorn::AnyElement close_button(util::SharedString label, press::ClickHandler on_click, vorn::App& app)
{
    icon_button::IconButton button("close-dialog", std::move(label), icon::IconName::Close);
    button.icon_size = 0.875f;
    button.dark = theme::ActiveTheme::theme(app).is_dark;
    button.on_click = std::move(on_click);
    return vorn::into_any_element(std::move(button));
}

// Takes the smaller of 32% of the height and what is left after 20 rems, but never less than one
// rem. With a 16 pixel rem, a height of 900 gives min(580, 288) = 288, a height of 400 gives
// min(80, 128) = 80, and a height of 300 would give -20, so the floor of 16 applies.
float top_anchored_padding(float height, float rem) { return std::max(rem, std::min(height - 20.0f * rem, 0.32f * height)); }

vorn::AnyElement Dialog::render(vorn::Window& window, vorn::App& app) &&
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = theme.palette();
    float const rem = window.rem_size().value;
    vorn::Size<vorn::Pixels> const viewport = window.viewport_size();

    // One handler for the close button, Escape and the scrim.
    std::shared_ptr<DismissHandler const> const dismiss =
        on_dismiss_ ? std::make_shared<DismissHandler const>(std::move(*on_dismiss_)) : nullptr;

    std::optional<vorn::AnyElement> close;
    // A label without a handler gives no button, since a press would have nothing to call.
    if (close_label_ && dismiss) {
        vorn::AnyElement button = close_button(*close_label_, [dismiss](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
            (*dismiss)(window, app);
        }, app);
        // Wrapped before the margin is added, so the wrapper encloses the button itself and not
        // the layout box around it.
        if (close_wrapper_) {
            button = (*close_wrapper_)(std::move(button));
        }
        // The negative margin pulls the button into the header's side padding: at a 16 pixel rem
        // it ends 20 - 5 = 15 pixels from the card's edge. flex_none keeps a long title from
        // squeezing it.
        close = vorn::into_any_element(vorn::div().flex_none().mr(rems(-0.3125f)).child(std::move(button)));
    }

    std::optional<vorn::AnyElement> header;
    // The title, the drawn description and the close button are placed only in this header, so a
    // top-anchored dialog shows none of them. Its title still names the card through aria_label.
    if (!top_anchored_) {
        vorn::Font title_font = theme.faces.sans;
        title_font.weight = 500.0f;
        vorn::Div heading = vorn::div()
                                .flex()
                                .flex_col()
                                .flex_1()
                                .gap(rems(0.25f))
                                .min_w(px(0))
                                .child(ui::heading(vorn::div().id("dialog-title"), title_, 2)
                                           .text_color(palette.*roles::text)
                                           .font(title_font)
                                           .text_size(rems(1.0f))
                                           .letter_spacing(-0.008f)
                                           .line_height(rems(1.5f))
                                           .child(title_));
        if (description_element_) {
            vorn::Font body_font = theme.faces.sans;
            body_font.weight = 400.0f;
            heading = std::move(heading).child(vorn::div()
                                                   .text_color(palette.*roles::text_secondary)
                                                   .font(body_font)
                                                   .text_size(rems(0.875f))
                                                   .letter_spacing(-0.004f)
                                                   .line_height(rems(1.375f))
                                                   .child(std::move(*description_element_)));
        }
        header = vorn::into_any_element(vorn::div()
                                            .flex()
                                            .flex_row()
                                            .items_start()
                                            .justify_between()
                                            .gap(rems(1.0f))
                                            .p_x(rems(1.25f))
                                            .child(std::move(heading))
                                            .children(std::move(close)));
    }

    // A zero minimum height lets the body shrink below its content once the card reaches its
    // maximum height; otherwise it would push the actions out of the clipped card.
    vorn::Div body = vorn::div().flex().flex_col().min_h(px(0));
    body.children_list() = std::move(children_);
    // Top-anchored content runs to the card's edges and brings its own side padding.
    if (!top_anchored_) {
        body = std::move(body).p_x(rems(1.25f));
    }

    std::optional<vorn::AnyElement> actions;
    // No empty row is added, as the card's gap would still leave a space for it below the body.
    if (!actions_.empty()) {
        actions = vorn::into_any_element(
            vorn::div().p_x(rems(1.25f)).child(vorn::div().flex().flex_row().justify_end().gap(rems(0.5f)).children(std::move(actions_))));
    }

    vorn::Div card = vorn::div()
                         .id(id_)
                         .role(alert_ ? vorn::A11yRole::AlertDialog : vorn::A11yRole::Dialog)
                         .aria_label(title_)
                         .aria([&](vorn::AriaProperties& aria) {
                             if (description_) {
                                 aria.description = *description_;
                             }
                         })
                         .flex()
                         .flex_col()
                         .w(rems(wide_ ? 32.0f : 24.0f))
                         .max_w(vorn::relative(1.0f))
                         .rounded(rems(1.0f))
                         .bg(palette.*roles::dialog_surface)
                         .shadow(roles::dialog_shadows(palette))
                         .overflow_hidden()
                         // A press on the card, padding included, never reaches the scrim.
                         .on_mouse_down(vorn::MouseButton::left(),
                                        [](vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) { app.stop_propagation(); });
    if (top_anchored_) {
        // At a 16 pixel rem the cap is 480 pixels, until 60% of the window is less: a height of
        // 700 gives 420.
        card = std::move(card).max_h(px(std::min(30.0f * rem, 0.6f * viewport.height.value)));
    } else {
        card = std::move(card).gap(rems(1.0f)).p_y(rems(1.25f)).max_h(vorn::relative(0.9f));
    }
    card = std::move(card).children(std::move(header)).child(std::move(body)).children(std::move(actions));

    bool const still = app.reduced_motion;
    vorn::AnyElement arriving_card =
        motion::animate("dialog-card", std::move(card),
                        {{0.0f, 0.95f, 0.0f, motion::Origin::Center}, motion::resting}, entrance, still);

    vorn::Div scrim = vorn::div()
                          .id("dialog-scrim")
                          .key_context("Dialog")
                          .occlude()
                          .w(viewport.width)
                          .h(viewport.height)
                          .flex()
                          .justify_center()
                          .p(rems(1.0f))
                          .bg(palette.*roles::scrim);
    // Kept under the dialog's own id, so that each dialog of a view remembers its own focus.
    window.element_id_stack.push(id_);
    // Runs on every render. The first one creates the remembered focus state and later ones update
    // it, so the id stack must be the same each time for the state to be found again.
    scrim = hold_focus(std::move(scrim), vorn::ElementId("dialog-focus"), first_focus_, window, app);
    // Must balance the push on every path, or elements drawn afterwards would get their ids under
    // this dialog.
    window.element_id_stack.pop();
    if (top_anchored_) {
        // Set after the all-round padding, so that only the top changes. The scrim is a row, so
        // items_start and items_center decide the card's vertical place while justify_center keeps
        // it in the middle across.
        scrim = std::move(scrim).items_start().pt(px(top_anchored_padding(viewport.height.value, rem)));
    } else {
        scrim = std::move(scrim).items_center();
    }
    // Without a handler the scrim still covers the window and holds the focus, but neither a press
    // on it nor DismissDialog has any effect here.
    if (dismiss) {
        scrim = std::move(scrim)
                    .on_action<DismissDialog>([dismiss](DismissDialog const&, vorn::Window& window, vorn::App& app) { (*dismiss)(window, app); })
                    .on_mouse_down(vorn::MouseButton::left(),
                                   [dismiss](vorn::MouseDownEvent const&, vorn::Window& window, vorn::App& app) { (*dismiss)(window, app); });
    }
    vorn::AnyElement shown_scrim = motion::animate("dialog-scrim", std::move(scrim).child(std::move(arriving_card)),
                                                   {{0.0f, 1.0f, 0.0f, motion::Origin::Center}, motion::resting}, entrance, still);
    // Anchored at the window's origin and deferred, so the scrim covers the whole window wherever
    // the owning view places the dialog in its tree.
    return vorn::into_any_element(
        vorn::deferred(vorn::anchored().position({px(0), px(0)}).child(std::move(shown_scrim))).with_priority(dialog_priority));
}

}  // namespace ui::dialog
