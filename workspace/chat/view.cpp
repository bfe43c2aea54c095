// The chat panel as drawn each frame: the header with the session's title and the close control,
// the transcript with the answer in progress and the last problem, the prompts of an empty chat,
// and the composer; drops of files and page selections land on it.

#include <algorithm>

#include <fmt/format.h>

#include "editor/selection_drag.h"
#include "theme/theme.h"
#include "theme/type_scale.h"
#include "ui/anchors.h"
#include "ui/button.h"
#include "ui/chrome_button.h"
#include "ui/focus.h"
#include "ui/icon/artwork.h"
#include "ui/icon/icon.h"
#include "ui/menu_slot.h"
#include "ui/thinking_avatar.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "workspace/chat/composer/composer.h"
#include "workspace/chat/composer/lens/lens.h"
#include "workspace/chat/drop_overlay.h"
#include "workspace/chat/files/files.h"
#include "workspace/chat/lens/avatar.h"
#include "workspace/chat/links.h"
#include "workspace/chat/markdown/kept.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/proposals/view.h"
#include "workspace/chat/reasoning/view.h"
#include "workspace/chat/suggestions.h"
#include "workspace/chat/transcript_scroll.h"
#include "workspace/chat/turn/transcript.h"

namespace workspace::chat {

using vorn::px;
using vorn::rems;

namespace view {

using Cx = vorn::Context<ChatPanel>;

// Wraps a panel action as a click handler. The handler holds only a weak reference, so a drawn
// button does not keep the panel alive, and the result of the update is dropped on purpose.
template <typename F>
ui::press::ClickHandler on_panel(Cx& cx, F f)
{
    return [self = cx.weak_entity(), f = std::move(f)](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
        (void)self.update(app, [&](ChatPanel& panel, Cx& cx) { f(panel, window, cx); });
    };
}

// The lenses' thinking row: its text and accessible label by the number of personas.
std::pair<std::string, std::string> thinking_words(std::vector<api::lens::Persona> const& personas)
{
    // A lens turn may name no persona at all; the row then has fixed words and render_live adds no
    // avatars.
    if (personas.empty()) {
        return {"Reader reactions", "Reader reactions"};
    }
    // With a single persona the name fits in the row, so the drawn text and the accessible label
    // are the same.
    if (personas.size() == 1) {
        std::string const one = fmt::format("{} thinking", composer::lens::label(personas.front()));
        return {one, one};
    }
    // With several, the drawn text stays short and the names go only into the accessible label:
    // personas labelled A and B give "Lenses debating: A, B". The separator is added before every
    // name but the first.
    std::string names;
    for (api::lens::Persona persona : personas) {
        names += names.empty() ? "" : ", ";
        names += composer::lens::label(persona);
    }
    return {"Lenses debating", fmt::format("Lenses debating: {}", names)};
}

// A drawn message's row in the transcript, by what sets its height. A message still streaming
// keeps one key by its place while its text grows: a key that changed with every chunk would be
// a row never measured at each frame, each asking for one more, so that the window drew back to
// back while an answer streamed and left no time for the accessibility bus.
std::uint64_t row_key(Message const& message, std::size_t index, bool growing)
{
    // The text is left out here on purpose. When the stream ends, the key changes once to the one
    // below, so the finished row is measured again at its final height.
    if (growing) {
        return std::hash<std::size_t>()(index) * 0xc2b2ae3d27d4eb4full;
    }
    std::hash<std::string_view> const hash;
    // The text is part of the key, so a message whose text changes is measured anew. The product
    // is taken before the exclusive or. A missing id counts as an empty one, so two messages
    // without ids and with equal text share a key.
    return hash(message.id.value_or(std::string())) * 0x9e3779b97f4a7c15ull ^ hash(message.text);
}

}  // namespace view

// Builds the handlers for a reasoning trace. They run on a later click, when the transcript may
// have changed since the frame that drew them, so they take a weak reference to the panel and look
// the trace up again.
reasoning::view::Actions ChatPanel::trace_actions(vorn::Context<ChatPanel>& cx)
{
    auto actions = std::make_shared<reasoning::view::TraceActions>();
    actions->toggle = [self = cx.weak_entity()](std::optional<std::size_t> index, reasoning::TraceFold fold, vorn::Window&, vorn::App& app) {
        (void)self.update(app, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
            // No index means the answer under way, as render_live passes it. That answer may have
            // ended between the drawing and the click, so it is checked again before its fold is
            // toggled.
            if (!index) {
                if (panel.transcript_->answer()) {
                    panel.transcript_->answer()->reasoning.toggle(fold);
                }
            } else if (Message* message = panel.transcript_->message(*index); message != nullptr && message->reasoning) {
                // The index is looked up at the time of the click: a session opened since may have
                // fewer messages, and then `message` gives null. A message without reasoning is
                // left alone as well.
                message->reasoning->toggle(fold);
            }
            // The fold lives in the transcript, not in a drawn element, so the panel has to be
            // asked to draw again.
            cx.notify();
        });
    };
    actions->open_files = [self = cx.weak_entity()](std::string const& file_id, vorn::Window& window, vorn::App& app) {
        (void)self.update(app, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) { panel.open_files(file_id, window, cx); });
    };
    return actions;
}

// Builds the one handler a proposal's card needs. The card hands over its proposal and whether it
// is being dismissed, and `decide` does the rest on the panel.
proposals::view::Actions ChatPanel::card_actions(vorn::Context<ChatPanel>& cx)
{
    return std::make_shared<proposals::view::CardActions const>(proposals::view::CardActions{
        [self = cx.weak_entity()](proposals::Proposal const& proposal, bool dismissing, vorn::Window& window, vorn::App& app) {
            (void)self.update(app, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) { panel.decide(proposal, dismissing, window, cx); });
        }});
}

// Called first in `render`, so the scroll state is resolved before render_transcript passes its
// rows and handle to the list.
void ChatPanel::resolve_follow()
{
    scroll_->resolve();
}

// Draws the bar above the transcript: the session's title, which opens the sessions menu, on the
// left, and the files control and the close button on the right.
vorn::AnyElement ChatPanel::render_header(vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& p = theme.palette();
    // Taken once, so the drawn title and the accessible label agree within the frame.
    std::string const shown = title();
    vorn::Div title_control = ui::type_style(vorn::div(), theme::type_scale::label, theme)
                                  .id("chat-title")
                                  .role(vorn::A11yRole::Button)
                                  .aria_label(util::SharedString(fmt::format("Chat session: {}", shown)))
                                  .flex()
                                  .flex_row()
                                  .items_center()
                                  .gap(rems(0.25f))
                                  .p_x(rems(0.5f))
                                  .p_y(rems(0.25f))
                                  .rounded(rems(0.375f))
                                  .text_color(p.text)
                                  .hover([bg = p.row_hover](vorn::StyleRefinement s) {
                                      s.background = vorn::solid_background(bg);
                                      return s;
                                  })
                                  .child(util::SharedString(shown))
                                  .child(ui::icon::Icon{ui::icon::IconName::ChevronDown, 0.75f, p.icon})
                                  .child(anchors_->probe(util::SharedString::from_static("chat-title")));
    // The sessions menu takes the focus itself; a click must not leave it on the panel as a whole.
    title_control = ui::keeps_focus_on_press(
                        ui::reachable(std::move(title_control).relative(), "chat-title", 0.375f * window.rem_size().value, window, cx))
                                  .on_click(cx.listener<vorn::ClickEvent>([](ChatPanel& panel, vorn::ClickEvent const&, vorn::Window& window,
                                                                             vorn::Context<ChatPanel>& cx) { panel.open_sessions(window, cx); }));
    ui::chrome_button::ChromeButton close(vorn::ElementId("close-chat"), util::SharedString::from_static("Close chat"),
                                          ui::icon::IconName::Close);
    // The panel does not close itself. It emits the event, and the workspace, which owns the side
    // panel, closes it in answer.
    close.on_click = view::on_panel(cx, [](ChatPanel&, vorn::Window&, vorn::Context<ChatPanel>& cx) { cx.emit(ChatPanelEvent{events::Close{}}); });
    vorn::Div controls = vorn::div().flex().flex_row().items_center().gap(rems(0.25f));
    // The files control is optional; without it the close button stands alone on the right.
    if (auto files_control = render_files_control(window, cx)) {
        controls = std::move(controls).child(std::move(*files_control));
    }
    // The title's target is marked as on for as long as the sessions menu is open, so its state
    // follows the menu and not the last click.
    return vorn::into_any_element(vorn::div()
                                      .flex()
                                      .flex_row()
                                      .items_center()
                                      .justify_between()
                                      .gap(rems(0.5f))
                                      .p_x(rems(0.75f))
                                      .h(rems(2.75f))
                                      .flex_none()
                                      .child(ui::vael_target::VaelTarget("chat.sessions", std::move(title_control))
                                                 .label(util::SharedString::from_static("Choose or create a chat"))
                                                 .on(title_menu_->open.has_value()))
                                      .child(std::move(controls).child(std::move(close))));
}

// Draws the answer under way while it has no place among the messages yet. Its result goes below
// the message rows, as a thinking row for a lens turn or as trace, text and cards for a plain one.
std::optional<vorn::AnyElement> ChatPanel::render_live(vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    // Streams carry the indexes of messages in the transcript, which render_transcript draws as
    // rows; once there is one, drawing the answer here too would show it twice.
    if (!transcript_->answer() || !transcript_->answer()->streams.empty()) {
        return std::nullopt;
    }
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    // One past the last message: with 4 messages the live answer is drawn as index 4, the place
    // `Transcript::streaming` reports as streaming.
    std::size_t const index = transcript_->messages().size();
    // A lens turn shows who is thinking and returns early, so no trace, text or card is drawn for
    // it here.
    if (std::holds_alternative<turn::answering::LensTurn>(transcript_->answer()->lens_label)) {
        auto const [text, label] = view::thinking_words(transcript_->answer()->personas);
        vorn::Div row = ui::type_style(vorn::div(), theme::type_scale::body, theme)
                            .id("chat-lens-thinking")
                            .role(vorn::A11yRole::Label)
                            .aria_label(util::SharedString(label))
                            .flex()
                            .flex_row()
                            .items_center()
                            .gap(rems(0.5f))
                            .text_color(theme.palette().text_secondary);
        if (!transcript_->answer()->personas.empty()) {
            vorn::Div avatars = vorn::div().flex().flex_row().gap(rems(0.25f));
            for (api::lens::Persona persona : transcript_->answer()->personas) {
                // The id is made from the persona's label, so an avatar keeps its identity from
                // frame to frame, in the still form and in the moving one.
                auto const id = vorn::ElementId(util::SharedString(fmt::format("chat-lens-thinking-{}", composer::lens::label(persona))));
                // With reduced motion asked for, the avatar is drawn still at the same size, so
                // the row's layout does not depend on the setting.
                if (cx->reduced_motion) {
                    avatars = std::move(avatars).child(vorn::div().id(id).child(lens::avatar(persona, 1.25f)));
                } else {
                    // The persona's numeric value is the index into the artwork, so the order of
                    // that table has to match the order of the enum; a persona added to one needs
                    // its entry in the other.
                    avatars = std::move(avatars).child(
                        ui::thinking_avatar::thinking_avatar(id, ui::icon::personas[static_cast<std::size_t>(persona)], 1.25f));
                }
            }
            row = std::move(row).child(std::move(avatars));
        }
        return vorn::into_any_element(std::move(row).child(util::SharedString(text)));
    }
    vorn::Div live = vorn::div().flex().flex_col().gap(rems(0.5f));
    // Either text or a proposal is enough: an answer that brings only cards has begun too.
    bool const begun = !transcript_->answer()->text.empty() || !transcript_->answer()->proposals.empty();
    // The empty index is what the toggle handler in trace_actions reads as the live answer; a
    // number here would make a click fold the trace of a stored message instead.
    if (auto trace = reasoning::view::render_reasoning(std::nullopt, transcript_->answer()->reasoning, begun, true, trace_actions(cx), window, cx)) {
        live = std::move(live).child(std::move(*trace));
    }
    if (!transcript_->answer()->text.empty()) {
        // The live text is no message yet, so a temporary one is built for this frame to share the
        // drawing of stored messages. It has no id and is not marked as the writer's, so it is
        // drawn as an answer.
        Message const transient{.text = transcript_->answer()->text};
        live = std::move(live).child(render_message(index, transient, window, cx));
    }
    if (!transcript_->answer()->proposals.empty()) {
        // The cards get the messages and the attempts together, the same pair from which
        // `begin_flow` reads a proposal's decision.
        proposals::view::Context const context{transcript_->messages(), transcript_->attempts(), std::optional<std::uint32_t>(links_->page_number()), card_actions(cx)};
        if (auto cards = proposals::view::render_proposals(index, transcript_->answer()->proposals, context, window, cx)) {
            live = std::move(live).child(std::move(*cards));
        }
    }
    return vorn::into_any_element(std::move(live));
}

// Draws the scrolling part in a fixed order: the message rows, the live answer, then the last
// problem with its button. Only the message rows go through the measured list; the rest are plain
// children after it.
vorn::AnyElement ChatPanel::render_transcript(vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    vorn::Div list = vorn::div()
                         .id("chat-transcript")
                         .role(vorn::A11yRole::Group)
                         .aria_label(util::SharedString::from_static("Chat messages"))
                         .track_scroll(scroll_->handle())
                         .flex_1()
                         .min_h(px(0))
                         .overflow_y_scroll()
                         .flex()
                         .flex_col()
                         .gap(rems(1.0f))
                         .p_x(rems(1.0f))
                         .p_y(rems(0.75f))
                         .on_scroll_wheel(cx.listener<vorn::ScrollWheelEvent>(
                             [](ChatPanel& panel, vorn::ScrollWheelEvent const& event, vorn::Window& window, vorn::Context<ChatPanel>& cx) {
                                 // The delta may come in lines or pixels, so it is converted with
                                 // the window's line height first. Only a value above zero is
                                 // upward; a purely sideways movement has zero here and counts as
                                 // not upward.
                                 bool const upward = event.delta.to_pixels(window.line_height()).y.value > 0.0f;
                                 panel.scroll_->scrolled(upward);
                                 cx.notify();
                             }));
    // Client events are never drawn: the list's rows are the other messages.
    std::vector<std::size_t> shown;
    // Runs in step with `shown`: the key at a row belongs to the message whose index `shown` holds
    // at that row, so the two are always filled together.
    std::vector<std::uint64_t> keys;
    shown.reserve(transcript_->messages().size());
    keys.reserve(transcript_->messages().size());
    // If message 1 of three is a client event, `shown` becomes 0 and 2, so row 1 of the list is
    // message 2.
    for (std::size_t i = 0; i < transcript_->messages().size(); ++i) {
        if (!transcript_->messages()[i].client_event) {
            shown.push_back(i);
            // The message's own index goes into the key, not its row. A streaming message is keyed
            // by that place and a finished one by its content.
            keys.push_back(view::row_key(transcript_->messages()[i], i, streaming(i)));
        }
    }
    // Has to come before any message of this frame is drawn, the rows as well as the live answer
    // further down.
    kept_blocks_->next_frame();
    // The gap passed here, in pixels, repeats the list's own gap of 1 rem; if one changes, the
    // other has to change with it, or the measured rows no longer match the drawn ones.
    list = vorn::measured_list(std::move(list), scroll_->rows(), keys, rems(1.0f).to_pixels(window.rem_size()), scroll_->handle(), window,
                               [&](std::size_t row) {
                                   // The list counts rows, while the rest of the panel counts
                                   // messages with client events included. Folds and streaming go
                                   // by the message's index, so the row is translated before
                                   // drawing.
                                   std::size_t const index = shown[row];
                                   // The result is used without a check, so render_column has to
                                   // give a column for every message that is not a client event.
                                   return *render_column(index, transcript_->messages()[index], window, cx);
                               });
    // Comes after the rows, so the answer under way reads as the newest entry.
    if (auto live = render_live(window, cx)) {
        list = std::move(list).child(std::move(*live));
    }
    if (transcript_->problem()) {
        list = std::move(list).child(ui::type_style(vorn::div(), theme::type_scale::body, theme)
                                         .id("chat-problem")
                                         .role(vorn::A11yRole::Label)
                                         .aria_label(*transcript_->problem())
                                         .text_color(theme.palette().danger_text)
                                         .child(*transcript_->problem()));
        // The button needs a stored question and no answer under way. A problem shown during a
        // running answer therefore appears as text alone, and the question cannot go out a second
        // time beside that answer.
        if (transcript_->failed_question() && !transcript_->answer()) {
            ui::button::Button again{vorn::ElementId("chat-try-again"), util::SharedString::from_static("Try again")};
            again.on_click = view::on_panel(cx, [](ChatPanel& panel, vorn::Window&, view::Cx& cx) { panel.try_again(cx); });
            list = std::move(list).child(vorn::div().flex().flex_row().child(std::move(again).render(window, cx)));
        }
    }
    return vorn::into_any_element(std::move(list));
}

// Draws the prompts offered in an empty chat. Each is a button that sends its text at once,
// without passing through the composer's box.
std::optional<vorn::AnyElement> ChatPanel::render_suggestions(vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    composer::Composer const& box = cx.read_entity(links_->composer());
    // One message, an answer under way or one visible character in the composer hides the prompts.
    // White space alone does not, since the trimmed text is compared; clearing the box brings them
    // back.
    if (!transcript_->messages().empty() || transcript_->answer() || !box.trimmed_text(cx).empty()) {
        return std::nullopt;
    }
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& p = theme.palette();
    // Read once for all prompts, so each lens prompt of this frame carries the same mode.
    auto const turn = box.turn_mode();
    vorn::Div prompts = vorn::div().flex().flex_col().items_start().gap(rems(0.5f));
    auto const offered = suggestions::suggestions(links_->page().page_id, box.lens.personas);
    for (std::size_t i = 0; i < offered.size(); ++i) {
        // Copied out of the list, which ends with this frame, because the click handler below
        // keeps the prompt.
        suggestions::Suggestion const prompt = offered[i];
        // Only a prompt marked for the lens takes the composer's mode with it; the others go out
        // as plain turns even while a lens is chosen.
        std::optional<realtime::chat::lens::TurnMode> mode = prompt.lens ? turn : std::nullopt;
        // The position tells the prompts apart, so two with the same text still have separate ids.
        vorn::ElementId const id = vorn::ElementId::named_integer(util::SharedString::from_static("chat-suggestion"), i);
        vorn::Div suggestion = ui::type_style(vorn::div(), theme::type_scale::body, theme)
                                               .id(id)
                                               .role(vorn::A11yRole::Button)
                                               .aria_label(util::SharedString(std::string(prompt.text)))
                                               .p_x(rems(0.75f))
                                               .p_y(rems(0.5f))
                                               .rounded(rems(0.75f))
                                               .bg(p.surface_muted)
                                               .text_color(p.text)
                                               .hover([bg = p.item_hover](vorn::StyleRefinement s) {
                                                   s.background = vorn::solid_background(bg);
                                                   return s;
                                               })
                                               .child(util::SharedString(std::string(prompt.text)))
                                               .on_click(view::on_panel(cx, [prompt, mode](ChatPanel& panel, vorn::Window&,
                                                                                           vorn::Context<ChatPanel>& cx) {
                                                   // The mode is the one captured when the prompt was
                                                   // drawn, not one read at the click.
                                                   panel.send_text(std::string(prompt.text), mode, cx);
                                               }));
        // A click sends the prompt and leaves the focus in the composer, where the writer goes on.
        prompts = std::move(prompts).child(
            ui::keeps_focus_on_press(ui::reachable(std::move(suggestion).relative(), id, 0.75f * window.rem_size().value, window, cx)));
    }
    return vorn::into_any_element(std::move(prompts));
}

// Puts the panel together from top to bottom: header, transcript, then the prompts and the
// composer. The transcript takes the height that is left, and the popups and the dialog are added
// last.
vorn::AnyElement ChatPanel::render(vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    // Both steps act on the panel's state and come before any part is drawn, so the parts below
    // see the same state in this frame.
    resolve_follow();
    follow_target_pointers(window, cx);
    theme::Palette const& p = theme::ActiveTheme::theme(cx).palette();
    vorn::Div bottom = vorn::div().flex_none().flex().flex_col().gap(rems(0.75f)).p(rems(0.75f));
    // The prompts share the fixed lower part with the composer, so they stay in place while the
    // transcript scrolls.
    if (auto prompts = render_suggestions(window, cx)) {
        bottom = std::move(bottom).child(std::move(*prompts));
    }
    bottom = std::move(bottom).child(ui::vael_target::VaelTarget("chat.message", vorn::AnyView(links_->composer()))
                                         .label(util::SharedString::from_static("Write a message to project chat")));
    vorn::Div panel =
        vorn::div()
            .id("chat-panel")
            .role(vorn::A11yRole::Group)
            .aria_label(util::SharedString::from_static("Chat"))
            .track_focus(links_->focus())
            .relative()
            .size_full()
            .flex()
            .flex_col()
            .bg(p.app_background)
            .on_drop<vorn::ExternalPaths>(cx.listener<vorn::ExternalPaths>(
                [](ChatPanel& panel, vorn::ExternalPaths const& dropped, vorn::Window&, vorn::Context<ChatPanel>& cx) {
                    // The event is read only, so the paths are copied into a vector that can be
                    // moved on to the composer.
                    std::vector<std::filesystem::path> paths(dropped.paths.begin(), dropped.paths.end());
                    (void)panel.links_->composer().update(cx, [&](composer::Composer& box, vorn::Context<composer::Composer>& c) {
                        // A drop anywhere on the panel attaches to the message being written;
                        // nothing is sent by it.
                        box.attach_paths(std::move(paths), c);
                    });
                }))
            .on_drop<editor::selection_drag::SelectionDrag>(cx.listener<editor::selection_drag::SelectionDrag>(
                [](ChatPanel& panel, editor::selection_drag::SelectionDrag const& drag, vorn::Window&, vorn::Context<ChatPanel>& cx) {
                    panel.quote(drag, cx);
                }))
            .child(render_header(window, cx))
            .child(render_transcript(window, cx))
            .child(std::move(bottom))
            .child(drop_overlay(cx));
    // Popups are children of the panel as a whole and not of the header, and come after its
    // content.
    for (auto& popup : title_menu_->render(ui::menu_slot::host_priority, window, cx)) {
        panel = std::move(panel).child(std::move(popup));
    }
    // The files dialog, when there is one, is the last child, after the popups too.
    if (auto dialog = render_files_dialog(window, cx)) {
        panel = std::move(panel).child(std::move(*dialog));
    }
    return vorn::into_any_element(std::move(panel));
}

}  // namespace workspace::chat
