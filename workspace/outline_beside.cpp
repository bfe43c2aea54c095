#include "editor/editor.h"
#include "workspace/outline/outline_parts.h"
#include "workspace/parts/parts.h"
#include "workspace/writing_view/draft.h"

// The outline beside the open page: built for the open page's project the first time it is
// shown, kept while hidden and while the writer stays in the project, dropped when the writer
// leaves it, told which page is open and how many words it holds, and its scenes handed to the
// continuation at the caret.
namespace workspace {

namespace outline_beside {

// The open page and its live word count; none while its editor has not loaded.
std::optional<std::pair<std::string, std::uint64_t>> open_page(writing_view::WritingView const& view, vorn::App& app)
{
    auto const* draft = view.draft();
    if (draft == nullptr) {
        return std::nullopt;
    }
    return std::pair{view.page().id, std::uint64_t{app.read_entity(draft->editor).blocks().words()}};
}

void set_scenes(vorn::Entity<assist::scenes::CaretScenes> const& kept, std::vector<assist::scenes::CaretScene> scenes, vorn::App& app)
{
    app.update_entity(kept, [&](assist::scenes::CaretScenes& s, vorn::Context<assist::scenes::CaretScenes>& c) { s.set(std::move(scenes), c); });
}

}  // namespace outline_beside

std::optional<vorn::Entity<outline::Outline>> Workspace::shown_outline() const
{
    if (panels_->outline && panels_->side_panel.is<side_panel::panels::Outline>()) {
        return panels_->outline->outline;
    }
    return std::nullopt;
}

std::optional<vorn::Entity<outline::Outline>> Workspace::kept_outline() const
{
    if (panels_->outline) {
        return panels_->outline->outline;
    }
    return std::nullopt;
}

vorn::Entity<assist::scenes::CaretScenes> const& Workspace::caret_scenes() const { return assist_->scenes; }

void Workspace::toggle_outline(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    if (panels_->side_panel.is<side_panel::panels::Outline>()) {
        show_side_panel(side_panel::SidePanel{side_panel::panels::Closed{}}, window, cx);
        return;
    }
    auto view = open_view();
    if (!view) {
        return;
    }
    auto const project = cx.read_entity(*view).page().project_id;
    if (!panels_->outline || cx.read_entity(panels_->outline->outline).project_id() != project) {
        // Reads its settings and kept planning run from the store and its scenes from the service.
        outline::OutlineParts parts{session_->connection, session_->realtime, session_->local, views_->library, *session_->writing_settings, project};
        auto made = cx.new_entity<outline::Outline>([&](vorn::Context<outline::Outline>& c) { return outline::Outline(std::move(parts), c); });
        auto events = cx.subscribe_in(made, window, [](Workspace& self, vorn::Entity<outline::Outline> const&, outline::OutlineEvent const& event,
                                                       vorn::Window& window, vorn::Context<Workspace>& cx) {
            if (event == outline::OutlineEvent::Close) {
                self.show_side_panel(side_panel::SidePanel{side_panel::panels::Closed{}}, window, cx);
            } else {
                self.end_session(cx);
            }
        });
        auto observer = cx.observe(made, [](Workspace& self, vorn::Entity<outline::Outline> const& outline, vorn::Context<Workspace>& cx) {
            outline_beside::set_scenes(self.assist_->scenes, side_panel::caret_scenes(cx.read_entity(outline).scene_list()), cx);
        });
        panels_->outline.reset();
        panels_->outline.emplace(side_panel::ProjectOutline{std::move(made), std::move(events), std::move(observer)});
    }
    show_side_panel(side_panel::SidePanel{side_panel::panels::Outline{}}, window, cx);
}

void Workspace::keep_outline_of(std::optional<library::ProjectId> const& project, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    if (!panels_->outline) {
        return;
    }
    if (project && *project == cx.read_entity(panels_->outline->outline).project_id()) {
        return;
    }
    if (panels_->side_panel.is<side_panel::panels::Outline>()) {
        show_side_panel(side_panel::SidePanel{side_panel::panels::Closed{}}, window, cx);
    }
    panels_->outline.reset();
    outline_beside::set_scenes(assist_->scenes, {}, cx);
}

void Workspace::follow_open_page(vorn::Context<Workspace>& cx)
{
    if (!panels_->outline || !panels_->side_panel.is<side_panel::panels::Outline>()) {
        return;
    }
    std::optional<std::pair<std::string, std::uint64_t>> page;
    if (auto view = open_view()) {
        page = outline_beside::open_page(cx.read_entity(*view), cx);
    }
    // The outline stores and redraws only on a change.
    panels_->outline->outline.update(cx, [&](outline::Outline& o, vorn::Context<outline::Outline>& c) { o.set_open_page(std::move(page), c); });
}

}  // namespace workspace
