// Drawing the companion's settings pane.

#include <functional>
#include <memory>

#include "theme/theme.h"
#include "ui/heading.h"
#include "ui/link_text.h"
#include "ui/menu_slot.h"
#include "ui/switch.h"
#include "ui/type_styled.h"
#include "util/log.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/settings/layout.h"
#include "workspace/settings/vael/vael.h"
#include "workspace/settings/vael/view/line.h"

namespace workspace::settings::vael {
namespace {

using util::SharedString;

// Draws the companion's settings pane from the state the pane holds: the learning switch, the
// computer-use switches and the timeline of memories, with open menus on top. Nothing is changed
// while drawing; switches, links and menu options carry handlers that later update the pane, which
// is then drawn again. Handlers that can run after the pane has closed hold it weakly. A pending
// request to bring the memories into view is put off to the next frame, since it needs the layout
// this drawing leads to.
constexpr std::string_view learning_description =
    "While Vael follows you, it notes who’s who and what’s still open in your story, to catch slips and remember where you "
    "left off. What it learned stays below until you clear it.";

// One switch of the computer-use card. The kind picks both the state shown and what the press
// changes; the id names the switch's element, so it must differ from row to row.
struct ComputerRow {
    ComputerUseKind kind;
    std::string_view title;
    std::string_view description;
    std::string_view id;
};

// Drawn in this order. render_computer reads the state of a kind other than Apps from
// reads_files_, so a third kind needs its own case there.
constexpr ComputerRow computer_rows[] = {
    {ComputerUseKind::Apps, "Any app",
     "Let Vael use apps on your computer, such as Notes, Mail or your browser, when what you ask needs them.", "vael-any-app"},
    {ComputerUseKind::Files, "Files and notes",
     "Let Vael read your files and notes on this computer and bring them into Orlith when you ask. It never changes them.",
     "vael-files-and-notes"},
};

// Wraps `f` as the shared handler a switch takes. The pane is held weakly, so the handler does not
// keep it alive, and a change that arrives after the pane is gone is dropped: the result of update
// is ignored on purpose.
template <typename F>
ui::switch_::ChangeHandler on_change(vorn::WeakEntity<VaelSettings> self, F f)
{
    return std::make_shared<std::function<void(bool const&, vorn::Window&, vorn::App&)>>(
        [self = std::move(self), f = std::move(f)](bool const& on, vorn::Window&, vorn::App& app) {
            (void)self.update(app, [&](VaelSettings& pane, vorn::Context<VaelSettings>& cx) { f(pane, on, cx); });
        });
}

}  // namespace

vorn::AnyElement VaelSettings::render_learning(vorn::Window& window, vorn::Context<VaelSettings>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    SharedString const title = SharedString::from_static("Learn from my writing");
    // While a save runs the switch shows the value being saved, not the last known one. Otherwise
    // it is on for every state but Off, so Loading and Failed are drawn as on, and the next line
    // keeps those two from being pressed.
    ui::switch_::Switch learn(vorn::ElementId("vael-learn"), title, learns_saving_ ? learns_saving_->value : learns_ != Learns::Off);
    learn.disabled = learns_saving_ || learns_ == Learns::Loading || learns_ == Learns::Failed;
    learn.on_change = on_change(cx.weak_entity(), [](VaelSettings& pane, bool on, vorn::Context<VaelSettings>& cx) { pane.set_learning(on, cx); });
    // The first argument of row marks the last row of a card, as in render_computer; this card has
    // one row, so it is true.
    vorn::Div column = vorn::div().flex().flex_col().gap(vorn::rems(0.5f)).w_full().child(
        layout::card(SharedString::from_static("Vael"), cx)
            .child(layout::row(true, cx)
                       .child(layout::row_copy(title, SharedString(learning_description), cx))
                       .child(std::move(learn).render(window, cx))));
    // A failed save is told before a failed load, and the two share one id, so at most one line is
    // drawn. The failed load also offers a retry; after a failed save the switch itself is the way
    // to try again.
    if (learns_save_failed_) {
        column = std::move(column).child(
            view::line("vael-learn-problem", SharedString::from_static("Unable to save that. Try again."), theme.palette().danger_text, cx));
    } else if (learns_ == Learns::Failed) {
        // The link can outlive the pane, so the handler holds it weakly. Here the result of update
        // is looked at, and a retry that finds no pane is logged.
        auto retry = std::make_shared<std::function<void(vorn::Window&, vorn::App&)>>([self = cx.weak_entity()](vorn::Window&, vorn::App& app) {
            if (!self.update(app, [](VaelSettings& pane, vorn::Context<VaelSettings>& cx) { pane.retry(cx); })) {
                util::log::debug("workspace::settings::vael::view", "the settings closed before the retry");
            }
        });
        column = std::move(column).child(view::line("vael-learn-problem", SharedString(), theme.palette().danger_text, cx)
                                             .child(ui::link_text::LinkText(vorn::ElementId("retry-vael-learn"))
                                                        .text(SharedString::from_static("Unable to load this setting. "))
                                                        .link(SharedString::from_static("Try again"), std::move(retry))
                                                        .render(window, cx)));
    }
    return vorn::into_any_element(std::move(column));
}

vorn::AnyElement VaelSettings::render_computer(vorn::Window& window, vorn::Context<VaelSettings>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    SharedString const heading = SharedString::from_static("Computer use");
    vorn::Div card = layout::card(heading, cx);
    for (std::size_t index = 0; index < std::size(computer_rows); ++index) {
        ComputerRow const& row = computer_rows[index];
        Allowed const state = row.kind == ComputerUseKind::Apps ? uses_apps_ : reads_files_;
        SharedString const title(row.title);
        // NotRead is drawn as on but disabled, so a press cannot send a value before the true one
        // is known.
        ui::switch_::Switch toggle(vorn::ElementId(SharedString(row.id)), title, state != Allowed::Off);
        toggle.disabled = state == Allowed::NotRead;
        // The kind is copied into the handler, which runs long after this loop has moved on.
        toggle.on_change = on_change(cx.weak_entity(), [kind = row.kind](VaelSettings& pane, bool on, vorn::Context<VaelSettings>& cx) {
            pane.switch_computer_use(kind, on, cx);
        });
        // True for the last row of the table, here index 1 of 2.
        card = std::move(card).child(layout::row(index + 1 == std::size(computer_rows), cx)
                                         .child(layout::row_copy(title, SharedString(row.description), cx))
                                         .child(std::move(toggle).render(window, cx)));
    }
    // The same words serve as the card's label and as the level 2 heading drawn above it.
    vorn::Div title = ui::heading(vorn::div().id(vorn::ElementId("vael-computer-use")), heading, 2).text_color(theme.palette().text);
    return vorn::into_any_element(vorn::div()
                                      .flex()
                                      .flex_col()
                                      .gap(vorn::rems(0.75f))
                                      .w_full()
                                      .child(ui::type_style(std::move(title), theme::type_scale::title, theme).child(heading))
                                      .child(std::move(card)));
}

vorn::AnyElement VaelSettings::render(vorn::Window& window, vorn::Context<VaelSettings>& cx)
{
    // The header can be scrolled to only once it has been laid out, so the work waits for the next
    // frame. Several drawings may queue a callback before that frame comes, which is why each one
    // checks the flag again before it calls reveal. The pane may be gone by then, hence the weak
    // handle.
    if (reveal_memories_) {
        window.on_next_frame([self = cx.weak_entity()](vorn::Window&, vorn::App& app) {
            (void)self.update(app, [](VaelSettings& pane, vorn::Context<VaelSettings>& cx) {
                if (pane.reveal_memories_) {
                    pane.reveal(cx);
                }
            });
        });
    }
    // The window may have no input state; the keyboard then counts as not used last.
    // render_memories receives the answer.
    vorn::WindowInput const* input = window.input();
    bool const keyboard_last = input && input->input_modality() == vorn::InputModality::Keyboard;
    // The options of the pane's menus dispatch these actions instead of calling the pane. Handling
    // them on the page, which also tracks the pane's focus, brings them to clear_stories and
    // choose_scope from the menus it hosts.
    vorn::Div page = layout::page(SharedString::from_static("Vael"), cx)
                         .track_focus(focus_handle_)
                         .on_action<forgetting::ClearStories>(cx.listener<forgetting::ClearStories>(
                             [](VaelSettings& pane, forgetting::ClearStories const& action, vorn::Window& window, vorn::Context<VaelSettings>& cx) {
                                 pane.clear_stories(action, window, cx);
                             }))
                         .on_action<note_edit::ChooseNoteScope>(cx.listener<note_edit::ChooseNoteScope>(
                             [](VaelSettings& pane, note_edit::ChooseNoteScope const& action, vorn::Window&, vorn::Context<VaelSettings>& cx) {
                                 pane.choose_scope(action, cx);
                             }))
                         .child(render_learning(window, cx))
                         .child(render_computer(window, cx))
                         .child(render_memories(keyboard_last, window, cx));
    // Added after the sections, as children of the same page, so that the page's action handlers
    // lie above the menus too.
    for (auto& popup : menu_.render(ui::menu_slot::host_priority, window, cx)) {
        page = std::move(page).child(std::move(popup));
    }
    return vorn::into_any_element(std::move(page));
}

}  // namespace workspace::settings::vael
