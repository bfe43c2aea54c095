// The relation lines of one frame.

#include "workspace/canvas/relations.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace workspace::canvas::relations {

// The views point at string literals, so a caller may keep one as long as it likes.
std::string_view default_label(api::canvas::RelationKind kind)
{
    using api::canvas::RelationKind;
    // There is no default case, so a compiler that checks enum switches can point at a kind added
    // later without a label.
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
    // Reached only by a value outside the listed kinds, which then reads like a plain RelatedTo.
    return "Related";
}

namespace {

// The average of two values that cannot overflow: huge values are halved first.
double midpoint(double a, double b)
{
    double const half_max = std::numeric_limits<double>::max() / 2;
    // Two values of at most half the maximum sum to at most the maximum. With a = b = 1.5e308 the
    // plain sum would be infinite, while the halves give 0.75e308 + 0.75e308 = 1.5e308.
    if (std::abs(a) > half_max || std::abs(b) > half_max) {
        return a / 2 + b / 2;
    }
    // Ordinary values are summed first because halving the smallest subnormal number rounds it to
    // zero.
    return (a + b) / 2;
}

// The ends a frame's moved or selected cards are, known by the index's cards: every end is the
// first card of its id, so an end is one of them exactly when its id is one of theirs, and a frame
// of some thousand lines compares addresses where it compared ids with every moved and selected
// card at both ends of each line.
class Marked {
public:
    // `by_id` must be the index the line ends were found through, since the later comparisons are
    // by address. It is needed only while constructing.
    Marked(CardIndex const& by_id, Scene const& scene)
    {
        if (scene.move) {
            for (auto const& start : scene.move->starts) {
                auto const* card = by_id.find(start.id);
                auto const at = scene.move->dragged(start.id);
                // A start whose card is not loaded or that has no dragged position is left out, so
                // its card keeps its stored position. Of two starts with one id the first counts.
                if (card && at && !moved_at(*card)) {
                    moved_.emplace_back(card, *at);
                }
            }
        }
        if (scene.selection) {
            for (auto const& id : scene.selection->ids()) {
                if (auto const* card = by_id.find(id)) {
                    selected_.push_back(card);
                }
            }
        }
    }

    bool selected(api::canvas::Card const& card) const { return std::ranges::find(selected_, &card) != selected_.end(); }

    // A card at (100, 40) of 200 by 80 has its centre at (200, 80); while it is dragged to (130,
    // 40) the centre is (230, 80), though the card itself still holds the old position.
    camera::Point centre(api::canvas::Card const& card) const
    {
        camera::Point const at = moved_at(card).value_or(camera::Point{card.position_x, card.position_y});
        return {at.x + card.width / 2, at.y + card.height / 2};
    }

private:
    std::optional<camera::Point> moved_at(api::canvas::Card const& card) const
    {
        auto const found = std::ranges::find(moved_, &card, &std::pair<api::canvas::Card const*, camera::Point>::first);
        return found == moved_.end() ? std::nullopt : std::optional(found->second);
    }

    std::vector<std::pair<api::canvas::Card const*, camera::Point>> moved_;
    std::vector<api::canvas::Card const*> selected_;
};

// World to stage: scaled by the zoom, then shifted by the camera, whose x and y are thus in stage
// pixels. With camera x 50 and zoom 2, world x 100 lands at 250. The sum is made in double and
// narrowed last.
StagePoint on_stage(camera::Camera const& camera, double x, double y)
{
    return {static_cast<float>(camera.x + x * camera.zoom), static_cast<float>(camera.y + y * camera.zoom)};
}

}  // namespace

std::vector<Line> LineEnds::lines(Scene const& scene, std::uint64_t revision)
{
    std::vector<Line> out;
    if (scene.cards.empty() || scene.relations.empty()) {
        return out;
    }
    // Compares where the lists lie and how long they are, not what they hold: a card or relation
    // changed in place is noticed only through `revision`.
    auto const same = [](auto a, auto b) { return a.data() == b.data() && a.size() == b.size(); };
    // `revision_` is empty before the first search and an empty optional equals no number, so the
    // first frame with cards and relations always searches and `index_` is set from here on.
    if (!(revision_ == revision && same(cards_, scene.cards) && same(relations_, scene.relations))) {
        find(scene, revision);
    }
    Marked const marked(*index_, scene);
    out.reserve(scene.relations.size());
    for (std::size_t i = 0; i < scene.relations.size(); ++i) {
        auto const& relation = scene.relations[i];
        // `ends_` runs parallel to the relations, one entry each, so the same index serves both.
        auto const [source, target] = ends_[i];
        if (!source || !target) {
            continue;
        }
        Line line;
        line.highlighted = marked.selected(*source) || marked.selected(*target);
        camera::Point const from = marked.centre(*source);
        camera::Point const to = marked.centre(*target);
        line.from = on_stage(scene.camera, from.x, from.y);
        line.to = on_stage(scene.camera, to.x, to.y);
        if (line.highlighted) {
            line.label = relation.label ? *relation.label : std::string(default_label(relation.relation_type));
            // Taken in world units before the camera is applied, so the gap of 6 above the middle
            // grows with the zoom. From (0, 0) to (200, 100) the spot is (100, 44), which at zoom
            // 2 and an unshifted camera is (200, 88).
            line.label_at = on_stage(scene.camera, midpoint(from.x, to.x), midpoint(from.y, to.y) - 6);
        }
        line.directed = relation.relation_type != api::canvas::RelationKind::RelatedTo;
        out.push_back(std::move(line));
    }
    return out;
}

void LineEnds::find(Scene const& scene, std::uint64_t revision)
{
    index_.emplace(scene.cards);
    ends_.clear();
    ends_.reserve(scene.relations.size());
    for (auto const& relation : scene.relations) {
        // A relation with a missing card still gets its entry, with a null; leaving it out would
        // shift the ends of every later relation.
        ends_.emplace_back(index_->find(relation.source_card_id), index_->find(relation.target_card_id));
    }
    // The key that lines() compares on the next frame. The two spans only view the caller's lists
    // and are compared, not read, until the next search replaces them.
    revision_ = revision;
    cards_ = scene.cards;
    relations_ = scene.relations;
}

// In stage pixels and independent of the zoom. The arrowhead takes its size from this too, so a
// highlighted line also gets a larger head.
float stroke_width(Line const& line) { return line.highlighted ? 2.0f : 1.5f; }

Arrowhead arrowhead(Line const& line, float zoom)
{
    float const dx = line.to.x - line.from.x;
    float const dy = line.to.y - line.from.y;
    // Two centres at one spot give length 0. The floor avoids dividing by it: the direction
    // becomes (0, 0) and all three corners fall together on the line's end.
    float const length = std::max(std::hypot(dx, dy), std::numeric_limits<float>::epsilon());
    float const ux = dx / length;
    float const uy = dy / length;
    // The line's direction turned by a quarter, along which the base corners are spread.
    float const nx = -uy;
    float const ny = ux;
    // The unit of the head, which is 8w long and 8w wide with its tip w beyond the line's end.
    // Highlighted at zoom 1, w is 1.75: a line running right to (100, 50) gets its tip at (101.75,
    // 50) and its base corners at (87.75, 43) and (87.75, 57).
    float const w = zoom * stroke_width(line) * 7.0f / 8.0f;
    StagePoint const to = line.to;
    return {{to.x + w * ux, to.y + w * uy},
            {to.x - 7 * w * ux - 4 * w * nx, to.y - 7 * w * uy - 4 * w * ny},
            {to.x - 7 * w * ux + 4 * w * nx, to.y - 7 * w * uy + 4 * w * ny}};
}

}  // namespace workspace::canvas::relations
