// Drawing the chat composer.

#include <string>

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/focus.h"
#include "ui/icon/icon.h"
#include "ui/icon_button.h"
#include "ui/motion/height.h"
#include "ui/motion/motion.h"
#include "ui/text_area/actions.h"
#include "ui/text_editing/actions.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/chat/attachments/cards.h"
#include "workspace/chat/attachments/colours.h"
#include "workspace/chat/composer/actions.h"
#include "workspace/chat/composer/composer.h"
#include "workspace/chat/composer/handlers.h"
#include "workspace/chat/composer/lens/view.h"
#include "workspace/chat/composer/view.h"

namespace workspace::chat::composer {

using vorn::px;
using vorn::rems;

namespace card_view {

namespace colours = attachments::colours;

// Draws the composer as a card, with the lens row beneath it while the lens is active and any open
// menu on top. Inside the card come the context cards, the attachments and their status, the
// draft, and a bar with the model control, the add button and the send or stop button. Presses in
// the draft are offered to the lens before the draft handles them. Buttons either call the
// composer or emit an event for its owner, and menu choices return as actions handled on the root
// element.
constexpr theme::TypeStyle status_type{0.8125f, 400.0f, 18.0f / 13.0f, 0.0f, theme::Face::Sans};
constexpr theme::TypeStyle control_label{0.875f, 500.0f, 18.0f / 14.0f, -0.004f, theme::Face::Sans};
constexpr theme::TypeStyle hint_type{0.875f, 400.0f, 20.0f / 14.0f, -0.004f, theme::Face::Sans};
constexpr theme::TypeStyle chip_type{0.75f, 500.0f, 1.333f, 0.0f, theme::Face::Sans};

// Times the easing of the card's height when its content grows or shrinks; the timing below is for
// a context chip's entrance.
constexpr ui::motion::Timing card_height{{0.2f, 0.0f, 0.0f, 1.0f}, std::chrono::milliseconds(180)};
constexpr ui::motion::Timing chip_arrives{{0.16f, 1.0f, 0.3f, 1.0f}, std::chrono::milliseconds(120)};

using Cx = vorn::Context<Composer>;


// The first character a key-down types, unless a command modifier turns it into a shortcut.
std::optional<char32_t> typed_character(vorn::Keystroke const& keystroke)
{
    auto const& held = keystroke.modifiers;
    // Shift is not in this test, so a shifted character still counts as typed. Control with "a"
    // gives nothing, while plain "a" gives that character.
    if (!keystroke.key_text || keystroke.key_text->empty() || held.control || held.alt || held.platform) {
        return std::nullopt;
    }
    // Decodes from offset 0 only, so further characters in the same key text are ignored.
    return util::utf8::decode_lossy(*keystroke.key_text, 0).c;
}

bool shift_held(vorn::Window& window)
{
    vorn::WindowInput const* input = window.input();
    // With no window input, Shift counts as not held.
    return input != nullptr && input->modifiers().shift;
}

// The draft's presses go to the lens first; one it takes stops there.
template <typename A>
vorn::Div offer_action(vorn::Div area, std::string_view key, Cx& cx)
{
    // Capturing runs before the draft's own handler for the action, which is what lets the lens
    // take the press. If the composer is gone the update does nothing, the flag stays false and
    // the action goes on. The key name is held as a view, so it must outlive the element; the
    // callers pass literals.
    return std::move(area).capture_action<A>([self = cx.weak_entity(), key](A const&, vorn::Window& window, vorn::App& app) {
        bool consumed = false;
        (void)self.update(app, [&](Composer& composer, Cx& cx) { consumed = composer.lens_key(key, std::nullopt, shift_held(window), window, cx); });
        if (consumed) {
            app.stop_propagation();
        }
    });
}

vorn::AnyElement render_draft(Composer& composer, Cx& cx)
{
    // The draft is wrapped rather than changed: the handlers below sit on this parent element, so
    // the capture phase reaches them before the draft inside.
    vorn::Div area = vorn::div().id("chat-draft").w_full().child(vorn::AnyView(composer.draft));
    // Submit and Newline are both offered as "enter", because either can come from that key while
    // a mention is open. The lens gets the Shift state alongside and can tell the presses apart by
    // it.
    area = offer_action<ui::text_area::actions::Submit>(std::move(area), "enter", cx);
    area = offer_action<ui::text_area::actions::Newline>(std::move(area), "enter", cx);
    area = offer_action<ui::text_area::actions::MoveUp>(std::move(area), "up", cx);
    area = offer_action<ui::text_area::actions::MoveDown>(std::move(area), "down", cx);
    area = offer_action<ui::text_area::actions::Cancel>(std::move(area), "escape", cx);
    area = offer_action<ui::text_editing::DeleteBackward>(std::move(area), "backspace", cx);
    // Tab arrives as a focus move, so it has to be caught here for the lens to see it before the
    // focus leaves the draft.
    area = offer_action<ui::FocusNext>(std::move(area), "tab", cx);
    // Presses seen as key-downs take this route, and it is the one that carries a typed character,
    // which the action handlers above leave empty. Both routes end in the same lens call and stop
    // the event only when it was consumed.
    return vorn::into_any_element(std::move(area).capture_key_down([self = cx.weak_entity()](vorn::KeyDownEvent const& event, vorn::Window& window, vorn::App& app) {
        bool consumed = false;
        (void)self.update(app, [&](Composer& composer, Cx& cx) {
            consumed = composer.lens_key(event.keystroke.key, typed_character(event.keystroke), shift_held(window), window, cx);
        });
        if (consumed) {
            app.stop_propagation();
        }
    }));
}

vorn::AnyElement render_card_chip(CardChip const& chip, theme::Theme const& theme, Cx& cx)
{
    theme::Palette const& palette = theme.palette();
    // The element ids include the chip's id, so that several chips in the row keep separate
    // identities. The label names the card, since a bare "Remove" would sound the same on each
    // chip.
    ui::icon_button::IconButton remove(vorn::ElementId(util::SharedString(fmt::format("chat-card-remove-{}", chip.id))),
                                       util::SharedString(fmt::format("Remove {} from chat context", chip.title.view())),
                                       ui::icon::IconName::Close);
    remove.icon_size = 0.75f;
    remove.size = ui::ControlSize::Tiny;
    // The click only reports the id: the card list is not touched here, and the chip stays until
    // the owner of the list answers the event. The id is copied because the chip is only borrowed
    // during drawing.
    remove.on_click = on_composer(cx, [id = chip.id](Composer&, vorn::Window&, Cx& cx) {
        cx.emit(ComposerEvent{ComposerEvent::Kind::RemoveCard, id});
    });
    // A lower-case copy serves the spoken label alone, and the visible line below keeps the
    // original. A kind "Note" with the title "Plan" is announced as "Selected note card Plan".
    std::string kind(chip.kind);
    for (char& c : kind) {
        // The cast to unsigned char is required: passing a negative char to tolower is undefined,
        // and bytes of non-ASCII text can be negative where char is signed.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    vorn::Div body = vorn::div()
                         .id(vorn::ElementId(util::SharedString(fmt::format("chat-card-{}", chip.id))))
                         .aria_label(util::SharedString(fmt::format("Selected {} card {}", kind, chip.title.view())))
                         .flex()
                         .flex_row()
                         .items_center()
                         .gap(rems(0.5f))
                         .p_y(rems(0.25f))
                         .p_x(rems(0.5f))
                         .max_w(vorn::relative(1.0f))
                         .min_h(rems(2.0f))
                         .overflow_hidden()
                         .rounded(rems(0.5f))
                         .border(px(1))
                         .border_color(palette.*colours::border)
                         .bg(palette.*colours::surface_sunken)
                         .child(vorn::div()
                                    .flex_none()
                                    .size(rems(1.5f))
                                    .rounded(rems(0.375f))
                                    .bg(palette.*colours::surface_raised)
                                    .flex()
                                    .items_center()
                                    .justify_center()
                                    .child(ui::icon::Icon{ui::icon::IconName::CanvasCardScribble, 1.25f, palette.*colours::chip_icon}))
                         .child(ui::type_style(vorn::div().flex().flex_col().gap(rems(0.125f)).min_w(px(0)), chip_type, theme)
                                    .child(vorn::div().truncate().text_color(palette.*colours::text).child(chip.title))
                                    .child(vorn::div().truncate().text_color(palette.*colours::text_faint).child(util::SharedString(chip.kind))))
                         .child(vorn::div().ml(vorn::auto_length).flex_none().child(std::move(remove)));
    // The entrance is keyed by the chip's id, so it belongs to that card rather than to a position
    // in the row. The reduced motion setting is handed on to the animation.
    return ui::motion::animate(vorn::ElementId(util::SharedString(fmt::format("chat-card-arrives-{}", chip.id))), std::move(body),
                               ui::motion::Motion{{0.0f, 0.96f, 2.0f}, ui::motion::resting}, chip_arrives, cx->reduced_motion);
}

std::optional<vorn::AnyElement> render_attachment_status(Composer& composer, theme::Theme const& theme, Cx& cx)
{
    theme::Palette const& palette = theme.palette();
    auto const& attachments = composer.attachments;
    // Nothing is drawn unless there is an error or a read in progress. Errors take precedence:
    // when both hold, the error lines show and the "Preparing" text doesn't.
    if (attachments.errors.empty() && !attachments.reading()) {
        return std::nullopt;
    }
    vorn::Div row = vorn::div().flex().flex_col().pt(rems(0.75f)).p_x(rems(1.0f));
    // No errors at this point means that a read is running, given the check above.
    if (attachments.errors.empty()) {
        return vorn::into_any_element(std::move(row).child(
            ui::type_style(vorn::div().id("preparing-attachments").role(vorn::A11yRole::Status).text_color(palette.*colours::text), status_type, theme)
                .child(util::SharedString::from_static("Preparing attachments…"))));
    }
    // The lines themselves are not in the accessibility tree: the alert is named by all of them.
    std::string heard;
    for (auto const& error : attachments.errors) {
        // The separator goes before each message except the first, so "A" and "B" are heard as "A
        // B".
        heard += heard.empty() ? "" : " ";
        heard += error.view();
    }
    // The height is capped and the rest scrolls, so a long list of errors can't push the draft and
    // the buttons far away.
    vorn::Div lines = ui::type_style(vorn::div()
                                         .id("attachment-errors")
                                         .role(vorn::A11yRole::Alert)
                                         .aria_label(util::SharedString(std::move(heard)))
                                         .max_h(rems(6.0f))
                                         .overflow_y_scroll()
                                         .flex()
                                         .flex_col()
                                         .text_color(palette.*colours::text_error),
                                     status_type, theme);
    for (auto const& error : attachments.errors) {
        lines = std::move(lines).child(vorn::div().child(error));
    }
    ui::button::Button go_on("continue-without-failed", util::SharedString::from_static("Continue without failed attachments"));
    go_on.size = ui::ControlSize::Tiny;
    go_on.variant = ui::button::ButtonVariant::Ghost;
    // The row doesn't clear the errors itself; the composer does what is needed and the next
    // drawing reads its state again.
    go_on.on_click = on_composer(cx, [](Composer& composer, vorn::Window& window, Cx& cx) { composer.continue_without_failed(window, cx); });
    return vorn::into_any_element(std::move(row).child(std::move(lines)).child(vorn::div().flex().child(std::move(go_on))));
}

vorn::AnyElement render_model_control(Composer& composer, theme::Theme const& theme, vorn::Window& window, Cx& cx)
{
    theme::Palette const& palette = theme.palette();
    auto const* model = composer.model_in_effect();
    // The prompt shows when no model is in effect: before the catalog has arrived, or when the
    // chosen key is not in the list.
    util::SharedString const label = model ? util::SharedString(model->short_name()) : util::SharedString::from_static("Select model");
    auto const effort = composer.chat_effort();
    // The effort is spoken only when there is one, as in "Chat model: X, effort: High" for a model
    // X. The visible parts are separate elements, so this label joins them into one phrase.
    std::string const aria = effort ? fmt::format("Chat model: {}, effort: {}", label.view(), view::effort_label(*effort))
                                    : fmt::format("Chat model: {}", label.view());
    // Copied out of the palette so that the hover closure owns its value. The same fill marks the
    // control while its menu is open.
    vorn::Hsla const hover = palette.*colours::hover_fill;
    vorn::Div control = ui::type_style(vorn::div()
                                           .id("chat-model")
                                           .aria([&](vorn::AriaProperties& a) {
                                               a.role = vorn::A11yRole::Button;
                                               a.label = util::SharedString(aria);
                                           })
                                           .relative()
                                           .flex()
                                           .flex_row()
                                           .items_center()
                                           .gap(rems(0.375f))
                                           .h(rems(1.75f))
                                           .min_w(px(0))
                                           .max_w(px(240))
                                           .p_x(rems(0.625f))
                                           .rounded_full()
                                           .whitespace_nowrap()
                                           .cursor_pointer()
                                           .text_color(palette.*colours::text)
                                           .hover([hover](vorn::StyleRefinement s) {
                                               s.background = vorn::solid_background(hover);
                                               return s;
                                           }),
                                       control_label, theme);
    if (composer.menu_open(ComposerMenu::Models)) {
        control = std::move(control).bg(hover);
    }
    // The zero minimum width lets a long name shrink and be cut off within the control's 240
    // pixels, while the effort beside it doesn't shrink and stays readable.
    control = std::move(control).child(vorn::div().min_w(px(0)).truncate().child(label));
    if (effort) {
        control = std::move(control).child(
            vorn::div().flex_none().text_color(palette.*colours::text_faint).child(util::SharedString::from_static(view::effort_label(*effort))));
    }
    // The probe records the control's bounds under the name that the menu's opening looks up. If
    // the two names differ, or the probe is left out, no bounds are found and a click opens
    // nothing.
    control = std::move(control)
                  .child(ui::icon::Icon{ui::icon::IconName::ChevronDown, 0.875f, palette.*colours::text_faint})
                  .child(composer.anchors.probe(util::SharedString::from_static("chat-model")));
    // Picking a model by the pointer leaves the focus in the draft, where the writer goes on typing.
    control = ui::keeps_focus_on_press(ui::reachable(std::move(control), "chat-model", 0.875f * window.rem_size().value, window, cx));
    return vorn::into_any_element(
        std::move(control).on_click(on_composer(cx, [](Composer& composer, vorn::Window& window, Cx& cx) { composer.open_models(window, cx); })));
}

vorn::AnyElement render_add_files(Composer& composer, Cx& cx)
{
    ui::icon_button::IconButton add("chat-attach", util::SharedString::from_static("Add files"), ui::icon::IconName::Plus);
    add.icon_size = 0.875f;
    add.circular = true;
    // Blocked while an answer streams and while an attaching operation is still under way, so a
    // second file choice can't start from this button in the meantime.
    add.disabled = composer.turn_phase == TurnPhase::Streaming || composer.attachments.attaching.has_value();
    add.on_click = on_composer(cx, [](Composer& composer, vorn::Window&, Cx& cx) { composer.choose_files(cx); });
    return vorn::into_any_element(std::move(add));
}

vorn::AnyElement render_send(Composer& composer, Cx& cx)
{
    // One place in the bar serves both buttons: Stop while an answer streams, Send otherwise. Each
    // only emits its event, and the turn itself is run by whoever listens. The phase therefore has
    // to change elsewhere before the other button appears.
    if (composer.turn_phase == TurnPhase::Streaming) {
        ui::icon_button::IconButton stop("chat-stop", util::SharedString::from_static("Stop"), ui::icon::IconName::Stop);
        stop.icon_size = 1.0f;
        stop.circular = true;
        stop.primary = true;
        stop.on_click = on_composer(cx, [](Composer&, vorn::Window&, Cx& cx) { cx.emit(ComposerEvent{ComposerEvent::Kind::Stop, {}}); });
        return vorn::into_any_element(std::move(stop));
    }
    ui::icon_button::IconButton send("chat-send", util::SharedString::from_static("Send"), ui::icon::IconName::ArrowUp);
    send.icon_size = 0.75f;
    send.circular = true;
    send.primary = true;
    // Readiness is asked for at each drawing, so whatever changes it must also cause a redraw for
    // the button to follow.
    send.disabled = !composer.ready(cx);
    send.on_click = on_composer(cx, [](Composer&, vorn::Window&, Cx& cx) { cx.emit(ComposerEvent{ComposerEvent::Kind::Send, {}}); });
    return vorn::into_any_element(std::move(send));
}

vorn::AnyElement render_card(Composer& composer, vorn::Window& window, theme::Theme const& theme, Cx& cx)
{
    theme::Palette const& palette = theme.palette();
    // Whether there are context cards also decides the spacing further down, so it is worked out
    // once here.
    bool const chips = !composer.cards.empty();
    vorn::Div body = vorn::div().flex().flex_col().gap(rems(chips ? 1.0f : 0.75f));
    if (chips) {
        vorn::Div row = vorn::div()
                            .id("chat-cards")
                            .aria_label(util::SharedString::from_static("Chat context"))
                            .flex()
                            .flex_wrap()
                            .gap(rems(0.5f))
                            .pt(rems(0.5f))
                            .p_x(rems(0.5f));
        for (CardChip const& chip : composer.cards) {
            row = std::move(row).child(render_card_chip(chip, theme, cx));
        }
        body = std::move(body).child(std::move(row));
    }
    // This captures the composer and the context by reference, so it may be called only while this
    // function runs. It must not be stored in an element or a handler.
    attachments::RemoveFor const remove_for = [&](std::uint64_t id) { return composer.remove_attachment(id, cx); };
    // Attachments and their status are optional blocks, each added only when its function returns
    // an element, so an empty one leaves no gap in the column.
    if (auto row = attachments::render_attachments(composer.attachments, remove_for, window, cx)) {
        body = std::move(body).child(std::move(*row));
    }
    if (auto status = render_attachment_status(composer, theme, cx)) {
        body = std::move(body).child(std::move(*status));
    }
    vorn::Div column = vorn::div().flex().flex_col().gap(rems(0.5f)).p_x(rems(1.0f));
    // Without a chip row the draft needs its own space at the top; with one, the gap between the
    // blocks already provides it.
    if (!chips) {
        column = std::move(column).pt(rems(0.75f));
    }
    if (auto lens_chips = lens::view::render_lens_chips(composer, window, cx)) {
        column = std::move(column).child(std::move(*lens_chips));
    }
    column = std::move(column).child(render_draft(composer, cx));
    // An open query without options means that the typed mention matches nothing, so the text says
    // so below the draft. With no open query this stays hidden, even if the option list is empty.
    if (composer.lens.query && composer.lens.options().empty()) {
        column = std::move(column).child(ui::type_style(vorn::div().id("chat-lens-no-match").text_color(palette.*colours::text), hint_type, theme)
                                             .child(util::SharedString::from_static("No matching Lens")));
    }
    body = std::move(body).child(std::move(column));

    // The model control sits at the left and the two buttons at the right. The button group
    // doesn't shrink, so in a narrow card the model name gives way first.
    vorn::Div controls = vorn::div()
                             .flex()
                             .flex_row()
                             .items_center()
                             .justify_between()
                             .gap(rems(0.5f))
                             .pt(rems(0.5f))
                             .pr(rems(0.5f))
                             .pb(rems(0.5f))
                             .pl(rems(0.375f))
                             .child(render_model_control(composer, theme, window, cx))
                             .child(vorn::div()
                                        .flex()
                                        .flex_none()
                                        .items_center()
                                        .gap(rems(0.5f))
                                        .child(render_add_files(composer, cx))
                                        .child(render_send(composer, cx)));

    // This is a copy, so the fade for the canvas doesn't alter the shared palette. The alpha is
    // multiplied, not set: 1.0 becomes 0.96, and a colour that is already translucent keeps its
    // proportion.
    vorn::Hsla background = palette.*colours::surface_raised;
    if (composer.on_canvas) {
        background.a *= 0.96f;
    }
    vorn::Div card = vorn::div()
                         .id("chat-composer-card")
                         .rounded(rems(1.0f))
                         .bg(background)
                         .shadow(composer.on_canvas ? palette.shadow_popover : palette.shadow_card)
                         .flex()
                         .flex_col()
                         .gap(rems(chips ? 1.0f : 0.0f))
                         .child(std::move(body))
                         .child(std::move(controls));
    // The fixed id ties successive drawings to the same animation, so a change of content eases
    // from the height shown before instead of jumping.
    return vorn::into_any_element(ui::motion::height::EasedHeight("chat-composer-height", card_height, std::move(card)));
}

}  // namespace card_view

// Assembles the root element: the card first, then the lens row if there is one, then the popups.
// The handlers hold weak references, so an action that arrives after the composer is gone has no
// effect.
vorn::AnyElement Composer::render(vorn::Window& window, vorn::Context<Composer>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    bool const lens_row = lens.active();
    vorn::Div root = vorn::div()
                         .id("chat-composer")
                         .relative()
                         .flex()
                         .flex_col()
                         .child(card_view::render_card(*this, window, theme, cx));
    // The menu rows' actions, in the bubble phase: they come back from the refocused draft.
    auto self = cx.weak_entity();
    // The handlers store the choice as given and ask for a redraw. They don't check it against the
    // catalog, because the lookups for the model and effort do so each time they are read.
    // Retrying needs no redraw request of its own: the finished read makes one, whether it
    // succeeds or fails.
    root = std::move(root)
               .on_action<ChooseChatModel>([self](ChooseChatModel const& chosen, vorn::Window&, vorn::App& app) {
                   (void)self.update(app, [&](Composer& composer, card_view::Cx& cx) {
                       composer.chosen_model = chosen.key;
                       cx.notify();
                   });
               })
               .on_action<ChooseChatEffort>([self](ChooseChatEffort const& chosen, vorn::Window&, vorn::App& app) {
                   (void)self.update(app, [&](Composer& composer, card_view::Cx& cx) {
                       composer.chosen_effort = chosen.effort;
                       cx.notify();
                   });
               })
               .on_action<RetryChatModels>([self](RetryChatModels const&, vorn::Window&, vorn::App& app) {
                   (void)self.update(app, [&](Composer& composer, card_view::Cx& cx) { composer.read_catalog(cx); });
               })
               .on_action<ChooseLensPolicy>([self](ChooseLensPolicy const& chosen, vorn::Window&, vorn::App& app) {
                   (void)self.update(app, [&](Composer& composer, card_view::Cx& cx) {
                       composer.lens.policy = chosen.policy;
                       cx.notify();
                   });
               })
               .on_action<ChooseLensAudience>([self](ChooseLensAudience const& chosen, vorn::Window&, vorn::App& app) {
                   (void)self.update(app, [&](Composer& composer, card_view::Cx& cx) {
                       composer.lens.audience = chosen.audience;
                       cx.notify();
                   });
               });
    if (lens_row) {
        // The gap is set only together with the row, so an inactive lens adds no space to the
        // root.
        root = std::move(root).gap(rems(0.5f)).child(lens::view::render_lens_row(*this, theme, cx));
    }
    // Popups are children of the root rather than of the card, which keeps them out of the element
    // whose height is animated.
    for (auto& popup : menu.render(ui::menu_slot::host_priority, window, cx)) {
        root = std::move(root).child(std::move(popup));
    }
    return vorn::into_any_element(std::move(root));
}

}  // namespace workspace::chat::composer
