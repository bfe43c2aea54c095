#include "util/log.h"
#include "workspace/connection/on_main.h"
#include "workspace/workspace.h"

namespace workspace {

// The page is asked for once while the pointer rests on its row, so that its content is on its way
// before the writer opens it; a second hover while the read runs asks nothing more.
void Workspace::read_page_ahead(library::ProjectId project, library::PageId page, vorn::Context<Workspace>& cx)
{
    (void)project;
    if (pages_ahead_.contains(page)) {
        return;
    }
    auto read = connection::run(cx, connection_, [page](api::Client const& client, std::string const& token) {
        return client.page_content(token, page);
    });
    pages_ahead_.emplace(page, cx.spawn([read = std::move(read), page](vorn::WeakEntity<Workspace> self,
                                                                       vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto content = co_await std::move(read);
        if (!content) {
            util::log::debug("workspace", "a page read ahead could not be read: {}", content.error().display());
        }
        if (!self.update(cx, [&](Workspace&, vorn::Context<Workspace>&) {})) {
            util::log::debug("workspace", "the workspace closed while a page was read ahead");
        }
    }));
}

}  // namespace workspace
