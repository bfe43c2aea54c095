// Loading the pinned projects' card previews.

#include "workspace/previews/read_preview.h"
#include "workspace/parts/parts.h"
#include "workspace/workspace.h"

namespace workspace {

void Workspace::load_previews(vorn::Context<Workspace>& cx)
{
    auto const& library = cx.read_entity(views_->library);
    // One change of the library reaches here more than once (the arrival at the home, the
    // library's notification), and most leave every pinned card's preview as it was read.
    if (views_->previews_checked == library.projects_generation()) {
        return;
    }
    views_->previews_checked = library.projects_generation();
    if (auto const* projects = library.projects().known(); !projects || views_->previews.all_read(*projects)) {
        return;
    }
    auto const wanted = previews::wanted(library.pinned_projects());
    for (auto const& want : wanted) {
        if (!views_->previews.needs_read(want)) {
            continue;
        }
        auto self = cx.weak_entity();
        previews::Sink sink{
            [self](vorn::AsyncApp& cx, api::projects::ProjectId const& project, util::SharedString text) {
                return previews::show(self, cx, project, std::move(text),
                                      [](Workspace& workspace, api::projects::ProjectId const& project, util::SharedString text,
                                         vorn::Context<Workspace>& cx) {
                                          if (workspace.views_->previews.show(project, std::move(text))) {
                                              cx.notify();
                                          }
                                      });
            },
            // The page read for the card is not kept for opening it: the read goes on only while
            // the workspace is there.
            [self](vorn::AsyncApp& cx, api::projects::ProjectId const&, api::pages::PageId const&, api::pages::PageContent) {
                return self.update(cx, [](Workspace&, vorn::Context<Workspace>&) {}).has_value();
            },
        };
        auto read = cx.spawn([want, store = session_->local, connection = session_->connection, sink = std::move(sink)](
                                 vorn::WeakEntity<Workspace>, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
            co_await previews::read_preview(std::move(cx), want.project, want.page, want.freshness_token, std::move(store),
                                            std::move(connection), std::move(sink));
        });
        views_->previews.start(want, std::move(read));
    }
}

}  // namespace workspace
