// Relations made from the action rail: one card linked to a picked one, or a selection linked in
// its order. Each is one request; the line shows once the service has answered.

#include "ui/text_field/text_field.h"
#include "vorn/window/window.h"
#include "workspace/canvas/connect.h"
#include "workspace/canvas/keep_saving.h"
#include "workspace/canvas/links.h"
#include "workspace/canvas/loaded.h"
#include "workspace/canvas/rail.h"
#include "workspace/canvas/selection.h"
#include "connection/connection.h"
#include "connection/on_main.h"

namespace workspace::canvas {

// The pointers lead into the loaded canvas's own card list, so use them before that list can
// change. Without a loaded canvas there are no targets.
std::vector<api::canvas::Card const*> Canvas::connect_targets(vorn::App const& app) const
{
    auto const* shown = loaded();
    if (!shown) {
        return {};
    }
    auto const query = connect::query_of(rail_->connect_query().read(app).content.text.view());
    return connect::targets(query, shown->cards, selection_->ids());
}

std::optional<api::canvas::CardId> Canvas::connect_target(vorn::App const& app) const
{
    return connect::picked(connect_targets(app), rail_->connect_to());
}

std::vector<api::canvas::NewRelation> Canvas::connect_selection(api::canvas::RelationKind kind) const
{
    auto const* shown = loaded();
    // Without a loaded canvas the list of relations is empty, so each pair of neighbours counts as
    // unlinked. The result holds its own ids and kind and refers to nothing in the temporary list.
    return connect::neighbours(selection_->ids(), shown ? shown->relations : std::vector<api::canvas::Relation>{}, kind);
}

void Canvas::connect_picked(vorn::Window& window, vorn::Context<Canvas>& cx)
{
    auto const* source = single_selected();
    auto const target = connect_target(cx);
    if (!source || !target) {
        return;
    }
    // The ids and the kind are copied out before the panel closes, so that the request does not
    // depend on what closing does to the rail's pick and kind.
    api::canvas::NewRelation relation{source->id, *target, rail_->connect_kind()};
    close_rail_panel(window, cx);
    create_relation(std::move(relation), cx);
}

void Canvas::create_relation(api::canvas::NewRelation relation, vorn::Context<Canvas>& cx)
{
    // The project id and the relation are captured by value because the work may run after this
    // call has returned.
    auto request = connection::run(cx, links_->connection(), [project = links_->project_id(), relation = std::move(relation)](
                                                       api::Client const& client, std::string const& token) {
        return client.create_relation(token, project, relation);
    });
    keep_saving<api::canvas::Relation>(
        std::move(request),
        [](Canvas& canvas, connection::RequestResult<api::canvas::Relation> made, vorn::Context<Canvas>& cx) {
            // The canvas may have changed by the time the answer arrives, so it is looked up
            // afresh. A relation whose id is already listed is not added again, which keeps one
            // relation from standing twice in the list. With no canvas loaded the answer is
            // dropped.
            if (!made) {
                canvas.failed_to_save(made.error(), "a canvas relation", cx);
            } else if (auto* shown = canvas.loaded();
                       shown && std::ranges::find(shown->relations, made->id, &api::canvas::Relation::id) == shown->relations.end()) {
                shown->relations.push_back(std::move(*made));
            }
            // Reached after failure as well as success, so either outcome is redrawn.
            cx.notify();
        },
        cx);
}

}  // namespace workspace::canvas
