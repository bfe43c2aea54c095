// The header's "Files" and the dialog over the panel that lists the open session's files and draws
// the chosen one, both drawn afresh each frame from the panel's files state.

#include <algorithm>

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/focus.h"
#include "ui/roles.h"
#include "ui/type_styled.h"
#include "util/log.h"
#include "vorn/elements/text.h"
#include "vorn/elements/uniform_list.h"
#include "vorn/window/window.h"
#include "workspace/chat/files/files.h"
#include "workspace/chat/links.h"
#include "workspace/chat/markdown/view.h"
#include "workspace/chat/panel.h"

namespace workspace::chat {

namespace files::view {

inline constexpr std::string_view log_target = "workspace::chat::files::view";

using vorn::px;
using vorn::rems;
using Cx = vorn::Context<ChatPanel>;
using Operation = void (ChatPanel::*)(Cx&);

// A waiting or unavailable line.
vorn::AnyElement status(std::string_view id, std::string_view text)
{
    // The text is both the visible content and the accessible name, and both strings are copied
    // because the parameters are only views.
    return vorn::into_any_element(vorn::div()
                                      .id(vorn::ElementId(util::SharedString(std::string(id))))
                                      .role(vorn::A11yRole::Status)
                                      .aria_label(util::SharedString(std::string(text)))
                                      .child(util::SharedString(std::string(text))));
}

// A failure with its retry, which runs `operation` on the panel.
vorn::AnyElement problem_with_retry(std::string_view id, std::string_view text, Operation operation, vorn::Window& window, Cx& cx)
{
    // The button's id is derived from the line's, so "chat-files-problem" gets
    // "chat-files-problem-retry" and the two problems the dialog can show at once keep separate
    // buttons.
    ui::button::Button retry(vorn::ElementId(util::SharedString(fmt::format("{}-retry", id))), util::SharedString::from_static("Try again"));
    retry.size = ui::ControlSize::Small;
    // The member pointer is captured by value and called on the panel at click time, so one helper
    // serves both `list_files` and `read_file`.
    retry.on_click = cx.listener<vorn::ClickEvent>([operation](ChatPanel& panel, vorn::ClickEvent const&, vorn::Window&, Cx& cx) {
        (panel.*operation)(cx);
    });
    // An alert rather than the status role of `status`, since a failure should be announced at
    // once while waiting need not interrupt.
    return vorn::into_any_element(vorn::div()
                                      .id(vorn::ElementId(util::SharedString(std::string(id))))
                                      .role(vorn::A11yRole::Alert)
                                      .aria_label(util::SharedString(std::string(text)))
                                      .flex()
                                      .flex_row()
                                      .items_center()
                                      .gap(rems(0.5f))
                                      .child(util::SharedString(std::string(text)))
                                      .child(std::move(retry).render(window, cx)));
}

vorn::AnyElement file_row(api::chat_files::ChatFileEntry const& entry, bool selected, vorn::Window& window, Cx& cx)
{
    theme::Palette const& p = theme::ActiveTheme::theme(cx).palette();
    // Built from the entry's id and not its place in the list, so that a row keeps its focus when
    // a refreshed listing moves it.
    vorn::ElementId const id(util::SharedString(fmt::format("chat-file-{}", entry.id)));
    vorn::FocusHandle const focus = ui::tab_stop(id, window, cx);
    // The fixed height of 1.75 rem is half of a sum: the list adds 0.25 rem below each row and
    // counts on 2 rem in all, so the two must change together. `relative` anchors the focus ring,
    // and the zero minimum width lets a long path shrink and be truncated instead of widening the
    // row.
    vorn::Div row = vorn::div()
                        .id(id)
                        .track_focus(focus)
                        .role(vorn::A11yRole::Button)
                        .aria_label(util::SharedString(entry.path))
                        .aria([selected](vorn::AriaProperties& aria) { aria.selected = selected; })
                        .relative()
                        .flex()
                        .flex_row()
                        .items_center()
                        .h(rems(1.75f))
                        .p_x(rems(0.5f))
                        .rounded(rems(0.5f))
                        .cursor_pointer()
                        .text_color(selected ? p.text : p.*ui::roles::text_muted)
                        .child(vorn::div().min_w(px(0)).truncate().child(util::SharedString(entry.path)))
                        .on_click(cx.listener<vorn::ClickEvent>(
                            [file = entry.id](ChatPanel& panel, vorn::ClickEvent const&, vorn::Window&, Cx& cx) {
                                panel.choose_file(file, cx);
                            }));
    if (selected) {
        row = std::move(row).bg(p.*ui::roles::fill_selected);
    }
    // The ring is a child laid outside the row's edges, so showing it doesn't shift the text. Its
    // corner is the row's own radius plus the 4 px it stands off: with a rem of 16 px that is 8 +
    // 4 = 12 px, which keeps the two curves parallel.
    if (ui::shows_focus_ring(focus, window)) {
        float const rem = window.rem_size().value;
        row = std::move(row).child(vorn::div()
                                       .absolute()
                                       .inset(px(-4.0f))
                                       .border(px(2.0f))
                                       .border_color(p.*ui::roles::focus_ring)
                                       .rounded(px(rem * 0.5f + 4.0f)));
    }
    return vorn::into_any_element(std::move(row));
}

}  // namespace files::view

std::optional<vorn::AnyElement> ChatPanel::render_files_control(vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    // A chat whose list is known but empty still gets the control, as the pointer isn't null. A
    // refresh or a failed refresh keeps its entries and so keeps the control, while a first
    // listing, a first failure and a 404 show none.
    if (files::on_show(files_->listing) == nullptr) {
        return std::nullopt;
    }
    ui::button::Button button(vorn::ElementId("chat-files"), util::SharedString::from_static("Files"));
    button.accessible_label = util::SharedString::from_static("Chat files");
    button.size = ui::ControlSize::Small;
    button.variant = ui::button::ButtonVariant::Ghost;
    button.on_click = cx.listener<vorn::ClickEvent>(
        [](ChatPanel& panel, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<ChatPanel>& cx) {
            // Opens on the list alone; `open_files` lists again at once, so the entries on show
            // may be replaced shortly after.
            panel.open_files(std::nullopt, window, cx);
        });
    return std::move(button).render(window, cx);
}

std::optional<vorn::AnyElement> ChatPanel::render_files_dialog(vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    using namespace files::view;
    if (!files_->dialog) {
        return std::nullopt;
    }
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    files::FilesDialog const& dialog = *files_->dialog;
    // A view into the dialog's own string, used while this frame is built. Left empty it equals no
    // entry's id, so no row is drawn as selected.
    std::optional<std::string_view> selected_id;
    if (dialog.selected) {
        selected_id = dialog.selected->file_id;
    }

    files::Entries const* entries = files::on_show(files_->listing);
    std::optional<vorn::AnyElement> listing;
    // The order of these cases matters. `Unavailable` and a failure without entries must be told
    // apart before the general null case, which would otherwise call both of them loading.
    if (std::holds_alternative<files::listing::Unavailable>(files_->listing)) {
        listing = status("chat-files-status", "Chat files aren't available for this conversation.");
    } else if (entries == nullptr && std::holds_alternative<files::listing::Failed>(files_->listing)) {
        // Only a failure with nothing to show ends here. A failed refresh that kept its entries
        // falls through to the list, without a problem line.
        listing = problem_with_retry("chat-files-problem", "Chat files couldn't be loaded.", &ChatPanel::list_files, window, cx);
    } else if (entries == nullptr) {
        // What is left without entries is a first listing under way or one not yet started.
        listing = status("chat-files-status", "Loading chat files…");
    } else if (entries->empty()) {
        listing = vorn::into_any_element(vorn::div().child(util::SharedString::from_static("No files in this chat yet.")));
    } else {
        // Each row carries the gap to the next below it, so that every row is as high and a long
        // list builds only the rows in view.
        float const rem = window.rem_size().value;
        // The row's 1.75 rem and the 0.25 rem gap below it. `uniform_list` works out which rows
        // are in view from this one number, so a row of another height would put the scrolling out
        // of step.
        vorn::Pixels const row_height = px(2.0f * rem);
        // The last row's gap is below the list's end.
        float const all_rows = row_height.value * static_cast<float>(entries->size()) - 0.25f * rem;
        listing = vorn::into_any_element(
            vorn::uniform_list("chat-files-list", entries->size(), row_height, dialog.list_scroll, window,
                               [&](std::size_t i) {
                                   auto const& entry = (*entries)[i];
                                   return vorn::into_any_element(
                                       vorn::div().pb(rems(0.25f)).child(file_row(entry, selected_id == entry.id, window, cx)));
                               })
                .role(vorn::A11yRole::List)
                .aria_label(util::SharedString::from_static("Chat files"))
                .flex_none()
                .h(px(std::min(all_rows, window.viewport_size().height.value * 0.3f))));
    }

    // Tracks the focus handle that `open_files` focused, which is how focus lands inside the
    // dialog. The zero minimum height lets the body shrink, so that a long file scrolls in its own
    // box rather than pushing the dialog taller.
    vorn::Div body = ui::type_style(vorn::div(), theme::type_scale::body, theme)
                         .id("chat-files-body")
                         .track_focus(dialog.focus)
                         .flex()
                         .flex_col()
                         .gap(rems(0.75f))
                         .min_h(px(0))
                         .child(std::move(*listing));
    if (dialog.selected) {
        files::FileState const& state = dialog.selected->state;
        // Has to come before the loading line: `shown` gives null for a failed read as well as for
        // a first one.
        if (std::holds_alternative<files::file_state::Failed>(state)) {
            body = std::move(body).child(problem_with_retry("chat-file-problem", "This file couldn't be loaded.", &ChatPanel::read_file, window, cx));
        } else if (api::chat_files::ChatFile const* file = files::shown(state)) {
            // Reached for a loaded file and for one being read again, so a change to the open file
            // swaps the text without passing through the loading line.
            markdown::view::Markdown drawn{vorn::ElementId("chat-file-markdown"), util::SharedString(file->content), nullptr, links_->images(),
                                           theme::type_scale::body_large, false};
            body = std::move(body).child(vorn::div()
                                             .id("chat-file")
                                             // The framework has no article role: a named group.
                                             .role(vorn::A11yRole::Group)
                                             .aria_label(util::SharedString(file->path))
                                             .text_color(theme.palette().text)
                                             .overflow_y_scroll()
                                             .min_h(px(0))
                                             .child(std::move(drawn)));
        } else {
            body = std::move(body).child(status("chat-file-status", "Loading file…"));
        }
    }
    return ui::dialog::Dialog(vorn::ElementId("chat-files-dialog"), util::SharedString::from_static("Chat files"))
        .description(util::SharedString::from_static("Plans and notes saved by this chat."))
        .on_dismiss([self = cx.weak_entity()](vorn::Window& window, vorn::App& app) {
            // The handler holds the panel weakly, so an open dialog doesn't keep a closed chat
            // alive. Dismissal goes through `close_files`, which gives focus back as well as
            // removing the dialog.
            bool const alive = self.update(app, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) { panel.close_files(window, cx); }).has_value();
            if (!alive) {
                util::log::debug(files::view::log_target, "the chat closed with its files open");
            }
        })
        .child(std::move(body))
        .render(window, cx);
}

}  // namespace workspace::chat
