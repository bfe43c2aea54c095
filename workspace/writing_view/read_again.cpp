#include "util/log.h"
#include "connection/on_main.h"
#include "workspace/local/background.h"
#include "vorn/window/window.h"
#include "workspace/writing_view/writing_view.h"

// Reading a page again: one the read-ahead handed over as possibly out of date, whose fresher
// content replaces what is shown only while the writer has not started working on the page; and
// one changed on the service, read anew once the writer's unsaved edits are kept.
namespace workspace::writing_view {

namespace {

constexpr char const* read_again_target = "workspace::writing_view::read_again";

}  // namespace

void WritingView::read_again(vorn::Context<WritingView>& cx)
{
    auto request = connection::run(cx, connection_, [page = page_.id](api::Client const& client, std::string const& token) {
        return client.page_content(token, page);
    });
    read_again_ = cx.spawn([request = std::move(request), backup = backup_](vorn::WeakEntity<WritingView> self,
                                                                          vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto read = co_await std::move(request);
        if (!read) {
            util::log::warn(read_again_target, "the page could not be read again: {}", read.error());
            co_return;
        }
        auto weighing = local::in_background(cx.background_executor(), [content = std::move(*read), backup]() mutable {
            return loading::read_page(std::move(content), backup);
        });
        auto fresh = co_await std::move(weighing);
        auto alive = self.update_in(cx, [&](WritingView& view, vorn::Window& window, vorn::Context<WritingView>& cx) {
            view.read_again_.reset();
            auto const* open = view.draft();
            // Edits made while the page was read always win over the fresh content.
            bool const untouched = open != nullptr && !open->autosave.live &&
                                   std::holds_alternative<autosave::Saved>(open->autosave.status) &&
                                   open->autosave.base_revision < fresh.revision;
            if (!untouched) {
                return;
            }
            auto const editor_focus = cx.read_entity(open->editor).focus_handle().id();
            bool const focused = window.focused() == editor_focus;
            view.show(std::move(fresh.loaded), window, cx);
            if (focused) {
                view.focus_editor(window, cx);
            }
        });
        if (!alive) {
            util::log::debug(read_again_target, "the page closed while it was read again");
        }
    });
}

void WritingView::read_anew(vorn::Window& window, vorn::Context<WritingView>& cx)
{
    close_find(window, cx);
    auto keeping = keep_draft(cx);
    reopening_ = cx.spawn([keeping = std::move(keeping)](vorn::WeakEntity<WritingView> self,
                                                           vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        co_await std::move(keeping);
        auto alive = self.update_in(cx, [](WritingView& view, vorn::Window& window, vorn::Context<WritingView>& cx) {
            view.open_found(page_contents::Missing{}, window, cx);
        });
        if (!alive) {
            util::log::debug(read_again_target, "the page closed before it was read again");
        }
    });
}

}  // namespace workspace::writing_view
