#include "workspace/canvas/relations.h"

#include <cmath>
#include <limits>
#include <unordered_map>

namespace workspace::canvas::relations {

std::string_view default_label(api::canvas::RelationKind kind)
{
    using api::canvas::RelationKind;
    switch (kind) {
    case RelationKind::RelatedTo:
        return "Related";
    case RelationKind::AppearsIn:
        return "Appears in";
    case RelationKind::LocatedIn:
        return "Located in";
    case RelationKind::Owns:
        return "Owns";
    case RelationKind::BelongsTo:
        return "Belongs to";
    case RelationKind::Opposes:
        return "Opposes";
    case RelationKind::Follows:
        return "Follows";
    case RelationKind::Requires:
        return "Requires";
    case RelationKind::Involves:
        return "Involves";
    }
    return "Related";
}

namespace {

// The average of two values that cannot overflow: huge values are halved first.
double midpoint(double a, double b)
{
    double const half_max = std::numeric_limits<double>::max() / 2;
    if (std::abs(a) > half_max || std::abs(b) > half_max) {
        return a / 2 + b / 2;
    }
    return (a + b) / 2;
}

camera::Point centre(api::canvas::Card const& card, gesture::Move const* move)
{
    camera::Point at{card.position_x, card.position_y};
    if (move) {
        if (auto dragged = move->dragged(card.id)) {
            at = *dragged;
        }
    }
    return {at.x + card.width / 2, at.y + card.height / 2};
}

StagePoint on_stage(camera::Camera const& camera, double x, double y)
{
    return {static_cast<float>(camera.x + x * camera.zoom), static_cast<float>(camera.y + y * camera.zoom)};
}

}  // namespace

std::vector<Line> lines(Scene const& scene)
{
    std::vector<Line> out;
    if (scene.cards.empty() || scene.relations.empty()) {
        return out;
    }
    std::unordered_map<std::string_view, api::canvas::Card const*> by_id;
    by_id.reserve(scene.cards.size());
    for (auto const& card : scene.cards) {
        by_id.try_emplace(card.id, &card);
    }
    out.reserve(scene.relations.size());
    for (auto const& relation : scene.relations) {
        auto const source = by_id.find(relation.source_card_id);
        auto const target = by_id.find(relation.target_card_id);
        if (source == by_id.end() || target == by_id.end()) {
            continue;
        }
        Line line;
        line.highlighted = scene.selection &&
                           (scene.selection->contains(source->second->id) || scene.selection->contains(target->second->id));
        camera::Point const from = centre(*source->second, scene.move);
        camera::Point const to = centre(*target->second, scene.move);
        line.from = on_stage(scene.camera, from.x, from.y);
        line.to = on_stage(scene.camera, to.x, to.y);
        if (line.highlighted) {
            line.label = relation.label ? *relation.label : std::string(default_label(relation.relation_type));
            line.label_at = on_stage(scene.camera, midpoint(from.x, to.x), midpoint(from.y, to.y) - 6);
        }
        line.directed = relation.relation_type != api::canvas::RelationKind::RelatedTo;
        out.push_back(std::move(line));
    }
    return out;
}

float stroke_width(Line const& line) { return line.highlighted ? 2.0f : 1.5f; }

Arrowhead arrowhead(Line const& line, float zoom)
{
    float const dx = line.to.x - line.from.x;
    float const dy = line.to.y - line.from.y;
    float const length = std::max(std::hypot(dx, dy), std::numeric_limits<float>::epsilon());
    float const ux = dx / length;
    float const uy = dy / length;
    float const nx = -uy;
    float const ny = ux;
    float const w = zoom * stroke_width(line) * 7.0f / 8.0f;
    StagePoint const to = line.to;
    return {{to.x + w * ux, to.y + w * uy},
            {to.x - 7 * w * ux - 4 * w * nx, to.y - 7 * w * uy - 4 * w * ny},
            {to.x - 7 * w * ux + 4 * w * nx, to.y - 7 * w * uy + 4 * w * ny}};
}

}  // namespace workspace::canvas::relations
