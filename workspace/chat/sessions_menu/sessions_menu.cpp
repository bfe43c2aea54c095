// The chat's sessions menu and its rename in place.

#include "workspace/chat/sessions_menu/sessions_menu.h"

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/anchors.h"
#include "ui/focus_events.h"
#include "ui/icon_button.h"
#include "ui/menu_row.h"
#include "ui/menu_slot.h"
#include "ui/popup_opening.h"
#include "ui/pressed_outside.h"
#include "ui/roles.h"
#include "ui/vael_target.h"
#include "util/utf8.h"
#include "vorn/app/dismiss_event.h"
#include "vorn/elements/text.h"
#include "vorn/input/action_registry.h"
#include "vorn/window/frame.h"
#include "workspace/chat/panel.h"

namespace workspace::chat {

namespace sessions_menu {

using vorn::px;
using vorn::rems;
using Cx = vorn::Context<SessionsMenu>;

namespace {

// The actions menu draws above the sessions menu, which the panel's slot draws at the hosts' level.
constexpr std::size_t actions_priority = 3;
// The key under which `render_actions` records the drawn bounds of the actions menu and
// `pressed_outside` looks them up.
constexpr std::string_view actions_anchor = "chat-session-actions";

// Whether `at` is less than the reopen refusal after `then`, or before it.
bool just_after(vorn::Instant then, vorn::Instant at)
{
    // The order is tested first, so the subtraction is made only when `at` is not before `then`. A
    // gap of exactly the refusal time no longer counts as just after.
    return at < then || at - then < ui::menu_slot::reopen_refusal;
}

}  // namespace

void register_actions() { vorn::register_actions<RenameChatSession>(); }

// Besides labelling the row, this text fills the rename field and is what `finish_rename` compares
// with. A session without a title can therefore be opened for renaming and submitted unchanged
// without being named "Untitled".
std::string row_title(api::chat_sessions::ChatSession const& session)
{
    return session.title.empty() ? std::string("Untitled") : session.title;
}

std::string row_id(std::string_view session_id) { return fmt::format("chat-session-{}", session_id); }
// Also the anchor key for the button's bounds: `render_session` records them and `render_actions`
// reads them, so both have to build the name here. Session "abc" gives "chat-session-button-abc".
std::string button_id(std::string_view session_id) { return fmt::format("chat-session-button-{}", session_id); }

// The panel is held weakly, so the menu does not keep it alive; each use upgrades the handle and
// copes with a panel that is gone.
SessionsMenu::SessionsMenu(vorn::WeakEntity<ChatPanel> panel, Cx& cx) : focus_handle_(cx->focus_handle()), panel_(std::move(panel)) {}

// Gives the listed sessions and the id of the open one, read anew from the panel on each call, so
// row numbers have to be checked against the list again whenever they are used. With the panel
// gone both are empty, and only the create row remains.
std::pair<std::vector<api::chat_sessions::ChatSession>, std::optional<std::string>> SessionsMenu::sessions(vorn::App& app) const
{
    auto panel = panel_.upgrade();
    if (!panel) {
        return {};
    }
    ChatPanel const& shown = app.read_entity(*panel);
    return {shown.listed_sessions(), shown.open_session_id()};
}

// Announces the dismissal and then moves the focus. Without window input the menu is still
// dismissed, but the focus is left alone.
void SessionsMenu::close(vorn::Window& window, Cx& cx)
{
    cx.emit(vorn::DismissEvent{});
    vorn::WindowInput* input = window.input();
    if (!input) {
        return;
    }
    // Back where the writer was, as every menu does; the panel as a whole only when that control
    // is no longer drawn, so that a reader never hears the panel in between.
    if (returns_to_ && input->rendered_frame().dispatch_tree.focusable_node_id(returns_to_->id())) {
        input->focus(*returns_to_, cx);
    } else if (auto panel = panel_.upgrade()) {
        input->focus(cx.read_entity(*panel).menu_opener(), cx);
    }
}

// Row 0 makes a new chat and row n stands for `listed[n - 1]`. With three sessions the rows run
// from 0 to 3, and row 2 opens `listed[1]`. A row past the end only closes the menu.
void SessionsMenu::choose(std::size_t row, vorn::Window& window, Cx& cx)
{
    // Copied before the menu closes, so that the row is looked up in the list as it stood when it
    // was chosen.
    auto [listed, open] = sessions(cx);
    close(window, cx);
    auto panel = panel_.upgrade();
    if (!panel) {
        return;
    }
    if (row == 0) {
        (void)panel->update(cx, [](ChatPanel& p, vorn::Context<ChatPanel>& c) { p.new_chat(c); });
    } else if (row - 1 < listed.size()) {
        std::string id = listed[row - 1].id;
        (void)panel->update(cx, [&](ChatPanel& p, vorn::Context<ChatPanel>& c) { p.open_session(std::move(id), std::nullopt, c); });
    }
}

// Moves down one row and wraps round; with nothing selected it starts at the create row. While a
// title is being edited the selection stays put.
void SessionsMenu::select_next(vorn::App& app, Cx& cx)
{
    if (renaming) {
        return;
    }
    // The create row adds one, so there is at least one row and the remainder below never divides
    // by zero.
    std::size_t const rows = sessions(app).first.size() + 1;
    selected = selected ? (*selected + 1) % rows : 0;
    cx.notify();
}

void SessionsMenu::select_previous(vorn::App& app, Cx& cx)
{
    if (renaming) {
        return;
    }
    std::size_t const rows = sessions(app).first.size() + 1;
    // The row count is added before one is taken off because the index is unsigned. With four
    // rows, 0 becomes (0 + 4 - 1) % 4 = 3 and 2 becomes 1; with nothing selected it starts at the
    // last row.
    selected = selected ? (*selected + rows - 1) % rows : rows - 1;
    cx.notify();
}

void SessionsMenu::choose_selected(vorn::Window& window, Cx& cx)
{
    if (selected && !renaming) {
        choose(*selected, window, cx);
    }
}

// F2 renames the selected session. The create row has no session to rename, so F2 on it is let
// through.
void SessionsMenu::key_down(vorn::KeyDownEvent const& event, vorn::Window& window, Cx& cx)
{
    if (event.keystroke.key != "f2" || renaming || !selected || *selected == 0) {
        return;
    }
    auto const listed = sessions(cx).first;
    // The selection is only a number and can outlast a list that has since become shorter.
    if (*selected - 1 >= listed.size()) {
        return;
    }
    // Stopped only now that the key is certain to be used; in the cases above it travels on to
    // other handlers.
    cx->stop_propagation();
    start_rename(listed[*selected - 1].id, window, cx);
}

void SessionsMenu::pressed_outside(vorn::MouseDownEvent const& event, vorn::Window& window, Cx& cx)
{
    if (actions) {
        // The actions menu lies outside the menu's own bounds; a press in it is a press inside.
        if (auto shown = anchors_.get(actions_anchor); shown && shown->contains(event.position)) {
            return;
        }
    }
    // Sent ahead of the dismissal in `close`, so that a subscriber can note that a press was the
    // cause before it drops the menu, as the two subscriptions in `open_actions` do.
    cx.emit(ui::menu_slot::PressedOutside{});
    close(window, cx);
}

// Opens the actions menu for one session, unless this click belongs to the press that has just
// closed it. Pressing the dots while their menu is open counts as a press outside that menu and
// closes it; the click that follows would open it straight away again.
void SessionsMenu::open_actions(std::string id, std::string title, vorn::Window& window, Cx& cx)
{
    vorn::Instant const now = cx->background_executor().now();
    // The note is taken out whatever the outcome, so it can refuse one click at most. After
    // session "a" has had its menu closed this way, a quick click on the dots of "b" still opens
    // that one.
    if (auto closed = std::exchange(actions_closed, std::nullopt); closed && closed->first == id && just_after(closed->second, now)) {
        return;
    }
    vorn::FocusHandle const opener = focus_handle_;
    // The menu is built around this menu's own focus handle, which the root element in `render`
    // tracks. Its one item carries the session id in a `RenameChatSession` action, and the handler
    // for that action in `render` calls `start_rename`.
    auto menu = ui::context_menu::ContextMenu::make(opener, window, cx, [&](ui::context_menu::ContextMenu built, vorn::Window&, vorn::App&) {
        return std::move(built)
            .label(util::SharedString(fmt::format("Chat actions for {}", title)))
            .item(util::SharedString::from_static("Rename"), RenameChatSession(id));
    });
    if (vorn::WindowInput* input = window.input()) {
        input->focus(cx.read_entity(menu).focus_handle(), cx);
    }
    std::vector<vorn::Subscription> subscriptions;
    subscriptions.push_back(cx.subscribe(menu, [](SessionsMenu& self, vorn::Entity<ui::context_menu::ContextMenu>,
                                                 ui::menu_slot::PressedOutside const&, Cx& cx) {
        // The id has to be read while `actions` is still set, which the dismissal handler below
        // undoes. With no actions menu there is nothing to refuse later, so an old note is
        // cleared.
        if (self.actions) {
            self.actions_closed = std::pair(self.actions->id, cx->background_executor().now());
        } else {
            self.actions_closed.reset();
        }
    }));
    subscriptions.push_back(cx.subscribe(menu, [](SessionsMenu& self, vorn::Entity<ui::context_menu::ContextMenu>,
                                                 vorn::DismissEvent const&, Cx& cx) {
        self.actions.reset();
        cx.notify();
    }));
    // The id, the menu and its subscriptions are kept as one value, so resetting `actions` lets go
    // of all of them together.
    actions = Actions{std::move(id), std::move(menu), std::move(subscriptions)};
    cx.notify();
}

// Puts a text field in place of the session's row, reached by F2 or by the Rename action. An id
// that is no longer listed changes nothing. The edit ends in one of three ways: submit and loss of
// focus go through `finish_rename`, while cancel throws the text away.
void SessionsMenu::start_rename(std::string const& id, vorn::Window& window, Cx& cx)
{
    auto const listed = sessions(cx).first;
    auto const found = std::ranges::find(listed, id, &api::chat_sessions::ChatSession::id);
    if (found == listed.end()) {
        return;
    }
    std::string const title = row_title(*found);
    auto field = cx.new_entity<ui::text_field::TextField>([&](vorn::Context<ui::text_field::TextField>& c) {
        return std::move(ui::text_field::TextField(util::SharedString::from_static("Chat title"), c)).with_text(title);
    });
    std::vector<vorn::Subscription> subscriptions;
    subscriptions.push_back(cx.subscribe_in(field, window, [](SessionsMenu& self, vorn::Entity<ui::text_field::TextField> const&,
                                                              ui::text_field::TextFieldEvent const& event, vorn::Window& window, Cx& cx) {
        if (event == ui::text_field::TextFieldEvent::Submit) {
            self.finish_rename(true, window, cx);
        } else if (event == ui::text_field::TextFieldEvent::Cancel) {
            // Emptied before the focus moves: leaving the field counts as a blur, and
            // `finish_rename` would otherwise save the text that was just cancelled.
            self.renaming.reset();
            if (vorn::WindowInput* input = window.input()) {
                input->focus(self.focus_handle_, cx);
            }
            cx.notify();
        }
    }));
    vorn::FocusHandle const field_focus = cx.read_entity(field).focus_handle;
    subscriptions.push_back(ui::focus_events::after_blur(field_focus, window, cx, [](SessionsMenu& self, vorn::Window& window, Cx& cx) {
        // No refocus here, because the focus has already gone where the writer put it and must not
        // be pulled back to the menu.
        self.finish_rename(false, window, cx);
    }));
    if (vorn::WindowInput* input = window.input()) {
        input->focus(field_focus, cx);
    }
    // The field moves into `renaming` last, after its focus handle has been read from it.
    // `render_session` draws the field in place of the row whose id matches.
    renaming = Renaming{id, std::move(field), std::move(subscriptions)};
    cx.notify();
}

// Ends the edit and sends the new title to the panel if there is something to change. `refocus` is
// true for a submit from the keyboard, which hands the focus back to the menu so that its keys
// work again.
void SessionsMenu::finish_rename(bool refocus, vorn::Window& window, Cx& cx)
{
    // Taking the value out makes the edit finish only once. On submit, the focus change below can
    // blur the field and call this again; that call finds nothing and returns.
    auto done = std::exchange(renaming, std::nullopt);
    if (!done) {
        return;
    }
    std::string const title(util::utf8::trim_white_space(cx.read_entity(done->field).content.text.view()));
    if (refocus) {
        if (vorn::WindowInput* input = window.input()) {
            input->focus(focus_handle_, cx);
        }
    }
    auto const listed = sessions(cx).first;
    auto const found = std::ranges::find(listed, done->id, &api::chat_sessions::ChatSession::id);
    auto panel = panel_.upgrade();
    // Both sides are compared without surrounding white space, so "  Plan  " over "Plan" sends
    // nothing. Nor does a blank title, so a chat cannot lose its name this way, or a session that
    // left the list during the edit.
    if (found != listed.end() && panel && !title.empty() && title != util::utf8::trim_white_space(row_title(*found))) {
        (void)panel->update(cx, [&](ChatPanel& p, vorn::Context<ChatPanel>& c) { p.rename_session(done->id, title, c); });
    }
    // Needed even when nothing was sent, since the field has to give way to the ordinary row
    // again.
    cx.notify();
}

// Draws the actions menu beside the dots button it belongs to. The place comes from the bounds
// recorded for that button, so until there are any, nothing is drawn although `actions` is set.
std::optional<vorn::AnyElement> SessionsMenu::render_actions() const
{
    if (!actions) {
        return std::nullopt;
    }
    auto const button = anchors_.get(button_id(actions->id));
    if (!button) {
        return std::nullopt;
    }
    // The probe shares a relatively positioned box with the menu, so that the bounds it records
    // are those `pressed_outside` needs to tell a press in the actions menu from one elsewhere.
    vorn::AnyElement held = vorn::into_any_element(
        vorn::div().relative().child(vorn::AnyView(actions->menu)).child(anchors_.probe(util::SharedString(std::string(actions_anchor)))));
    return ui::menu_slot::place(ui::menu_slot::Placement::beside(*button), std::move(held), actions_priority);
}

// `index` counts sessions from 0, while `selected` counts rows with the create row first, hence
// the `index + 1` below: the session at index 1 is lit when `selected` is 2.
vorn::AnyElement SessionsMenu::render_session(std::size_t index, api::chat_sessions::ChatSession const& session, bool current,
                                              vorn::Window& window, Cx& cx)
{
    theme::Palette const& p = theme::ActiveTheme::theme(cx).palette();
    std::string const title = row_title(session);
    // While its title is edited the row is the field alone, with neither the click that opens the
    // session nor the dots button.
    if (renaming && renaming->id == session.id) {
        return vorn::into_any_element(vorn::div()
                                          .flex()
                                          .flex_row()
                                          .items_center()
                                          .h(rems(1.75f))
                                          .p_x(rems(0.5f))
                                          .rounded(rems(0.5f))
                                          .child(vorn::AnyView(renaming->field)));
    }
    // One string serves as the button's element id and its anchor key; the title takes it with
    // "-title" added, so that the two elements in a row have different ids.
    std::string const button = button_id(session.id);
    bool const actions_open = actions && actions->id == session.id;
    ui::menu_row::MenuRow row =
        ui::menu_row::MenuRow(vorn::ElementId(util::SharedString(button + "-title")), util::SharedString(title))
            .selected(current || selected == index + 1)
            .checked(current)
            .label_layout(ui::menu_row::LabelLayout::Truncate)
            .on_click(cx.listener<vorn::ClickEvent>([id = session.id](SessionsMenu& self, vorn::ClickEvent const&, vorn::Window& window, Cx& cx) {
                // The row captured the session's id rather than its index, so a click opens the
                // session that was drawn even if the list has changed since. Closing comes first,
                // as in `choose`.
                self.close(window, cx);
                if (auto panel = self.panel_.upgrade()) {
                    (void)panel->update(cx, [&](ChatPanel& p, vorn::Context<ChatPanel>& c) { p.open_session(id, std::nullopt, c); });
                }
            }));
    ui::icon_button::IconButton dots(vorn::ElementId(util::SharedString(button)), util::SharedString(fmt::format("Open actions for {}", title)),
                                     ui::icon::IconName::Dots);
    dots.toggled = actions_open;
    // Id and title are captured by value, as the handler runs long after the `session` reference
    // given to this call.
    dots.on_click = cx.listener<vorn::ClickEvent>([id = session.id, title](SessionsMenu& self, vorn::ClickEvent const&, vorn::Window& window, Cx& cx) {
        self.open_actions(id, title, window, cx);
    });
    // The zero minimum widths let a long title shrink and be cut short, while the dots button,
    // which does not flex, keeps its full width.
    vorn::Div container = vorn::div()
                              .id(vorn::ElementId(util::SharedString(row_id(session.id))))
                              .flex()
                              .flex_row()
                              .items_center()
                              .rounded(rems(0.5f))
                              .min_w(px(0))
                              .child(vorn::div().flex_1().min_w(px(0)).child(std::move(row).render(window, cx)))
                              .child(vorn::div().flex_none().relative().child(std::move(dots).render(window, cx)).child(
                                  anchors_.probe(util::SharedString(button))));
    // The colour goes on the container rather than the title alone, so it reaches behind the dots
    // button as well.
    if (current || actions_open) {
        container = std::move(container).bg(ui::menu_row::colours(p, ui::menu_row::Tone::Primary, true, false, false).selected);
    }
    return vorn::into_any_element(std::move(container));
}

// Reads the sessions once, so that all rows of one drawing come from the same list, then stacks
// the create row, the sessions and, when open, the actions menu.
vorn::AnyElement SessionsMenu::render(vorn::Window& window, Cx& cx)
{
    auto const [listed, open] = sessions(cx);
    vorn::AnyElement create = vorn::into_any_element(
        ui::vael_target::VaelTarget("chat.create", ui::menu_row::MenuRow(vorn::ElementId("create-new-chat"), util::SharedString::from_static("Create new chat"))
                                                       .selected(selected == 0)
                                                       .on_click(cx.listener<vorn::ClickEvent>([](SessionsMenu& self, vorn::ClickEvent const&,
                                                                                                 vorn::Window& window, Cx& cx) { self.choose(0, window, cx); }))
                                                       .render(window, cx))
            .label(util::SharedString::from_static("Create a new chat")));
    // Takes up at most half the window's height and scrolls beyond that: in a window 800 pixels
    // high the menu stops at 400.
    vorn::Div menu = ui::context_menu::menu_surface(cx)
                         .id("chat-sessions")
                         .key_context("ContextMenu")
                         .track_focus(focus_handle_)
                         .role(vorn::A11yRole::Menu)
                         .aria_label(util::SharedString::from_static("Chat sessions"))
                         .occlude()
                         .w(rems(12.0f))
                         .max_h(px(window.viewport_size().height.value * 0.5f))
                         .overflow_y_scroll()
                         .child(std::move(create));
    for (std::size_t i = 0; i < listed.size(); ++i) {
        // With no session open the optional is empty and equals no id, so no row is marked as
        // current.
        menu = std::move(menu).child(render_session(i, listed[i], open == listed[i].id, window, cx));
    }
    if (auto shown = render_actions()) {
        menu = std::move(menu).child(std::move(*shown));
    }
    // A left press inside stops at the menu and does not reach what lies beneath. A press outside
    // its bounds goes to `pressed_outside`, which still has to tell the actions menu apart. The
    // keyboard actions end in the same methods as the mouse does, so both follow the same row
    // numbering.
    return vorn::into_any_element(
        std::move(menu)
            .on_mouse_down(vorn::MouseButton::left(), [](vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) { app.stop_propagation(); })
            .on_mouse_down_out(cx.listener<vorn::MouseDownEvent>(
                [](SessionsMenu& self, vorn::MouseDownEvent const& event, vorn::Window& window, Cx& cx) { self.pressed_outside(event, window, cx); }))
            .on_key_down(cx.listener<vorn::KeyDownEvent>(
                [](SessionsMenu& self, vorn::KeyDownEvent const& event, vorn::Window& window, Cx& cx) { self.key_down(event, window, cx); }))
            .on_action<ui::context_menu::SelectNextItem>(cx.listener<ui::context_menu::SelectNextItem>(
                [](SessionsMenu& self, ui::context_menu::SelectNextItem const&, vorn::Window&, Cx& cx) { self.select_next(cx, cx); }))
            .on_action<ui::context_menu::SelectPreviousItem>(cx.listener<ui::context_menu::SelectPreviousItem>(
                [](SessionsMenu& self, ui::context_menu::SelectPreviousItem const&, vorn::Window&, Cx& cx) { self.select_previous(cx, cx); }))
            .on_action<ui::context_menu::ChooseItem>(cx.listener<ui::context_menu::ChooseItem>(
                [](SessionsMenu& self, ui::context_menu::ChooseItem const&, vorn::Window& window, Cx& cx) { self.choose_selected(window, cx); }))
            .on_action<ui::context_menu::DismissMenu>(cx.listener<ui::context_menu::DismissMenu>(
                [](SessionsMenu& self, ui::context_menu::DismissMenu const&, vorn::Window& window, Cx& cx) { self.close(window, cx); }))
            .on_action<RenameChatSession>(cx.listener<RenameChatSession>(
                [](SessionsMenu& self, RenameChatSession const& action, vorn::Window& window, Cx& cx) { self.start_rename(action.id, window, cx); })));
}

}  // namespace sessions_menu

// Opens the menu below the chat's title. The title's recorded bounds give the position, so before
// there are any the call does nothing.
void ChatPanel::open_sessions(vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    auto const title = anchors_->get("chat-title");
    if (!title) {
        return;
    }
    open_popup(TitleMenu{}, ui::menu_slot::Placement::below(*title), std::nullopt,
               [](vorn::Window& window, vorn::Context<ChatPanel>& cx) {
                   return cx.new_entity<sessions_menu::SessionsMenu>([&](vorn::Context<sessions_menu::SessionsMenu>& c) {
                       sessions_menu::SessionsMenu menu(cx.weak_entity(), c);
                       if (vorn::WindowInput* input = window.input()) {
                           // The focus is read while the menu is being made, before the menu can
                           // take it, and is what `close` goes back to. If nothing had the focus,
                           // `close` falls back on the panel's own menu opener.
                           if (auto focused = input->focused(cx)) {
                               menu.return_focus_to(std::move(*focused));
                           }
                       }
                       return menu;
                   });
               },
               window, cx);
}

}  // namespace workspace::chat
