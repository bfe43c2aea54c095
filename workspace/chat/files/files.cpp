// Listing the open session's files and reading the one the dialog chose. Every result comes back
// through a task held in the files state, so that a newer listing or read, or a closed dialog,
// cancels the outdated one before it can land.

#include "workspace/chat/files/files.h"

#include "util/log.h"
#include "util/overloaded.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/chat/links.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/sessions/session_list.h"
#include "connection/connection.h"
#include "connection/on_main.h"

namespace workspace::chat {

namespace files {

// The pointer leads into the listing itself, so it holds only until that listing is next assigned.
// Null means there is no list at all, while a chat without files gives a pointer to an empty
// vector; the dialog tells the two apart.
Entries const* on_show(Listing const& listing)
{
    return std::visit(util::Overloaded{
                          [](listing::Listed const& listed) -> Entries const* { return &listed.entries; },
                          [](listing::Loading const& loading) -> Entries const* { return loading.entries ? &*loading.entries : nullptr; },
                          [](listing::Failed const& failed) -> Entries const* { return failed.entries ? &*failed.entries : nullptr; },
                          [](auto const&) -> Entries const* { return nullptr; },
                      },
                      listing);
}

// Null for a failed read and for a first read still under way. The pointer leads into the state,
// so a caller that replaces the state must copy the file out first, as `read_file` does.
api::chat_files::ChatFile const* shown(FileState const& state)
{
    if (auto const* loaded = std::get_if<file_state::Loaded>(&state)) {
        return &loaded->file;
    }
    if (auto const* loading = std::get_if<file_state::Loading>(&state); loading && loading->file) {
        return &*loading->file;
    }
    return nullptr;
}

namespace {

// Copies the entries, so that they outlive the listing they came from once the next state takes
// its place.
std::optional<Entries> carried(Listing const& listing)
{
    Entries const* entries = on_show(listing);
    return entries ? std::optional<Entries>(*entries) : std::nullopt;
}

bool not_found(connection::RequestError const& error)
{
    // An error that holds no API error or no rejection has no status to compare, so it counts as
    // not a 404 and the listing becomes `Failed`, which the dialog lets the user retry.
    api::ApiError const* api = error.api_error();
    api::Rejection const* rejection = api ? api->rejection() : nullptr;
    return rejection && rejection->status == 404;
}

}  // namespace

}  // namespace files

void ChatPanel::list_files(vorn::Context<ChatPanel>& cx)
{
    // Without an open session there is nothing to ask for. Dropping the task also cancels a
    // listing still under way for an earlier session.
    if (!sessions_->open()) {
        files_->listing = files::listing::NotLoaded{};
        files_->listing_task.reset();
        return;
    }
    // The new state is built before it is assigned, so the old entries are copied while they still
    // exist. A refresh with three files on show goes from `Listed` with three to `Loading` with
    // the same three; from `NotLoaded` or `Unavailable` it carries none.
    files_->listing = files::listing::Loading{files::carried(files_->listing)};
    auto call = connection::run(cx, links_->connection(), [id = sessions_->open()->id](api::Client const& client, std::string const& token) {
        return client.chat_files(token, id);
    });
    // Assigning the task drops the one before it, so when two listings start in quick succession
    // only the later one writes its result.
    files_->listing_task = cx.spawn([call = std::move(call)](vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto listed = co_await std::move(call);
        bool const alive = self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
                                   if (listed) {
                                       panel.files_->listing = files::listing::Listed{std::move(*listed)};
                                   } else if (files::not_found(listed.error())) {
                                       // A 404 gives up the carried entries, unlike the failures
                                       // below, and so the header's control goes too.
                                       panel.files_->listing = files::listing::Unavailable{};
                                   } else {
                                       util::log::warn(files::log_target, "the chat's files could not be listed: {}", listed.error().display());
                                       if (listed.error().session_ended()) {
                                           cx.emit(ChatPanelEvent{events::SessionEnded{}});
                                       }
                                       // The listing is normally still `Loading` here, so this
                                       // hands on what that state carried, and a run of failures
                                       // keeps the last list that arrived.
                                       panel.files_->listing = files::listing::Failed{files::carried(panel.files_->listing)};
                                   }
                                   panel.files_->listing_task.reset();
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(files::log_target, "the chat closed while its files were listed");
        }
    });
    cx.notify();
}

void ChatPanel::read_file(vorn::Context<ChatPanel>& cx)
{
    if (!sessions_->open() || !files_->dialog || !files_->dialog->selected) {
        return;
    }
    files::SelectedFile& selected = *files_->dialog->selected;
    api::chat_files::ChatFile const* was = files::shown(selected.state);
    // `was` points into the state being replaced; its file is copied into the new state before the
    // assignment destroys the old one. After a failed read there is nothing to copy, so a retry
    // shows the loading line.
    selected.state = files::file_state::Loading{was ? std::optional(*was) : std::nullopt};
    auto call = connection::run(cx, links_->connection(), [id = sessions_->open()->id, file = selected.file_id](api::Client const& client, std::string const& token) {
        return client.chat_file(token, id, file);
    });
    selected.read_task = cx.spawn([call = std::move(call)](vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto read = co_await std::move(call);
        bool const alive = self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
                                   // The selection is looked up again because the reference taken
                                   // before the wait may no longer lead anywhere.
                                   if (!panel.files_->dialog || !panel.files_->dialog->selected) {
                                       return;
                                   }
                                   files::SelectedFile& selected = *panel.files_->dialog->selected;
                                   if (read) {
                                       selected.state = files::file_state::Loaded{std::move(*read)};
                                   } else {
                                       util::log::warn(files::log_target, "a chat file could not be read: {}", read.error().display());
                                       if (read.error().session_ended()) {
                                           cx.emit(ChatPanelEvent{events::SessionEnded{}});
                                       }
                                       // Keeps no file, unlike a failed listing: the dialog
                                       // replaces a text that was on show with the problem and its
                                       // retry.
                                       selected.state = files::file_state::Failed{};
                                   }
                                   selected.read_task.reset();
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(files::log_target, "the chat closed while a file was read");
        }
    });
    cx.notify();
}

void ChatPanel::open_files(std::optional<std::string> file_id, vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    if (!sessions_->open()) {
        return;
    }
    vorn::FocusHandle focus = cx->focus_handle();
    std::optional<vorn::FocusHandle> restore;
    if (vorn::WindowInput* input = window.input()) {
        // The focused element must be read before focus moves, or closing the dialog would send
        // focus back to the dialog itself.
        restore = input->focused(cx);
        input->focus(focus, cx);
    }
    files_->dialog = files::FilesDialog{std::nullopt, std::move(focus), std::move(restore), vorn::ScrollHandle()};
    list_files(cx);
    // The selection has to be in place before `read_file`, which takes the file's id from it and
    // returns early without one.
    if (file_id) {
        files_->dialog->selected = files::SelectedFile{files::file_state::Loading{}, std::move(*file_id), std::nullopt};
        read_file(cx);
    }
    cx.notify();
}

void ChatPanel::choose_file(std::string file_id, vorn::Context<ChatPanel>& cx)
{
    // Choosing the file already selected does nothing, even after its read failed; the retry
    // button calls `read_file` directly for that.
    if (!files_->dialog || (files_->dialog->selected && files_->dialog->selected->file_id == file_id)) {
        return;
    }
    files_->dialog->selected = files::SelectedFile{files::file_state::Loading{}, std::move(file_id), std::nullopt};
    read_file(cx);
}

void ChatPanel::close_files(vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    // Taking the dialog out first makes a second close a no-op. Its selection goes with it when
    // this method returns, which cancels a read under way; a listing is held outside the dialog
    // and runs on.
    auto dialog = std::exchange(files_->dialog, std::nullopt);
    if (!dialog) {
        return;
    }
    if (vorn::WindowInput* input = window.input()) {
        input->focus(dialog->restore_focus.value_or(links_->focus()), cx);
    }
    cx.notify();
}

void ChatPanel::file_changed(realtime::chat::FileChange const& change, vorn::Context<ChatPanel>& cx)
{
    if (!sessions_->open() || change.session_id != sessions_->open()->id) {
        return;
    }
    // The list is refreshed even with the dialog closed, since the header's control depends on it.
    // The file is read again only when it is the one on show.
    list_files(cx);
    if (files_->dialog && files_->dialog->selected && files_->dialog->selected->file_id == change.file_id) {
        read_file(cx);
    }
}

}  // namespace workspace::chat
