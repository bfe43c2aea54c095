#include "editor/editor.h"
#include "workspace/parts/parts.h"
#include "workspace/writing_view/draft.h"

// The outline beside the open page: built for the open page's project the first time it is
// shown, kept while hidden, built anew when the writer has moved to another project, and told
// which page is open and how many words it holds.
namespace workspace {

namespace outline_beside {

// The open page and its live word count; none while its editor has not loaded.
std::optional<std::pair<std::string, std::uint64_t>> open_page(writing_view::WritingView const& view, vorn::App& app)
{
    auto const* draft = view.draft();
    if (draft == nullptr) {
        return std::nullopt;
    }
    auto const& blocks = app.read_entity(draft->editor).blocks();
    std::uint64_t words = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        words += blocks[i].words;
    }
    return std::pair{view.page().id, words};
}

}  // namespace outline_beside

std::optional<vorn::Entity<outline::Outline>> Workspace::shown_outline() const
{
    if (panels_->outline && panels_->outline->shown) {
        return panels_->outline->outline;
    }
    return std::nullopt;
}

void Workspace::toggle_outline(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto view = open_view();
    auto& beside = *panels_->beside;
    if (panels_->outline && panels_->outline->shown) {
        panels_->outline->shown = false;
        panels_->outline->outline.update(cx, [&](outline::Outline& o, vorn::Context<outline::Outline>& c) { o.closed(window, c); });
        beside.update(cx, [](side_panel::beside::Beside& b, vorn::Context<side_panel::beside::Beside>& c) { b.show(std::nullopt, c); });
        if (view) {
            view->update(cx, [](writing_view::WritingView& v, vorn::Context<writing_view::WritingView>& c) {
                v.set_side_panel(writing_view::SidePanel::None, c);
            });
        }
        return;
    }
    if (!view) {
        return;
    }
    auto const project = cx.read_entity(*view).page().project_id;
    if (!panels_->outline || cx.read_entity(panels_->outline->outline).project_id != project) {
        outline::OutlineParts parts{session_->connection, session_->realtime, session_->local, views_->library, *session_->writing_settings, project};
        auto made = cx.new_entity<outline::Outline>([&](vorn::Context<outline::Outline>& c) { return outline::Outline(std::move(parts), c); });
        auto subscription = cx.subscribe_in(made, window, [](Workspace& self, vorn::Entity<outline::Outline> const&, outline::OutlineEvent const& event,
                                                             vorn::Window& window, vorn::Context<Workspace>& cx) {
            if (event == outline::OutlineEvent::Close) {
                if (self.panels_->outline && self.panels_->outline->shown) {
                    self.toggle_outline(window, cx);
                }
            } else {
                self.end_session(cx);
            }
        });
        panels_->outline = parts::Panels::ProjectOutline{std::move(made), std::move(subscription), false};
    }
    // The chat and the outline replace each other beside the page.
    if (panels_->chat) {
        panels_->chat->shown = false;
    }
    panels_->outline->shown = true;
    auto page = outline_beside::open_page(cx.read_entity(*view), cx);
    panels_->outline->outline.update(cx, [&](outline::Outline& o, vorn::Context<outline::Outline>& c) {
        o.opened(c);
        o.set_open_page(std::move(page), c);
    });
    vorn::AnyView const shown(panels_->outline->outline);
    beside.update(cx, [&](side_panel::beside::Beside& b, vorn::Context<side_panel::beside::Beside>& c) {
        b.show(side_panel::beside::ShownPanel{shown, false}, c);
    });
    vorn::AnyView const holder(beside);
    view->update(cx, [&](writing_view::WritingView& v, vorn::Context<writing_view::WritingView>& c) {
        v.set_beside(holder, c);
        v.set_side_panel(writing_view::SidePanel::Outline, c);
    });
}

}  // namespace workspace
