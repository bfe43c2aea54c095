// The canvas camera: zooming, fitting, and the world the stage shows.

#include "workspace/canvas/camera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace workspace::canvas::camera {

// A NaN fails both comparisons and comes back unchanged, so from_viewport turns away values that
// are not finite before it calls this.
double clamp(double zoom)
{
    if (zoom < MIN_ZOOM) {
        zoom = MIN_ZOOM;
    }
    if (zoom > MAX_ZOOM) {
        zoom = MAX_ZOOM;
    }
    return zoom;
}

double thousandths(double value) { return std::round(value * 1000.0) / 1000.0; }

Camera rounded(Camera camera) { return {thousandths(camera.x), thousandths(camera.y), thousandths(camera.zoom)}; }

Camera from_viewport(api::canvas::Viewport const& viewport)
{
    // One bad value discards all three, because an offset only has meaning together with the zoom
    // it was saved with.
    if (!std::isfinite(viewport.x) || !std::isfinite(viewport.y) || !std::isfinite(viewport.zoom)) {
        return {};
    }
    return {viewport.x, viewport.y, clamp(viewport.zoom)};
}

// Differs from std::round on negative halves: -2.5 gives floor(-2.0) = -2, where std::round gives
// -3. Halves thus go the same way on both sides of the origin.
double whole(double value) { return std::floor(value + 0.5); }

// The inverse of stage = world * zoom + camera. With camera.x 100 and zoom 2, stage x 300 is world
// x 100. The zoom must not be zero.
Point world_of(Camera const& camera, Point stage) { return {(stage.x - camera.x) / camera.zoom, (stage.y - camera.y) / camera.zoom}; }

Camera zoom_at(Camera const& camera, Point stage, double factor)
{
    // Clamped before the offsets are worked out, so at a zoom limit the view stays put instead of
    // sliding. With camera.x 100, zoom 1, stage.x 300 and factor 1.1, the new x is 300 - 200 * 1.1
    // = 80, and world x 200 is still drawn at 300.
    double const zoom = clamp(camera.zoom * factor);
    return {stage.x - (stage.x - camera.x) / camera.zoom * zoom, stage.y - (stage.y - camera.y) / camera.zoom * zoom, zoom};
}

std::optional<Camera> centred(std::span<api::canvas::Card const> cards, Extent stage, double max_zoom)
{
    if (cards.empty()) {
        return std::nullopt;
    }
    double left = std::numeric_limits<double>::infinity();
    double top = left;
    double right = -left;
    double bottom = -left;
    for (auto const& card : cards) {
        left = std::min(left, card.position_x);
        top = std::min(top, card.position_y);
        right = std::max(right, card.position_x + card.width);
        bottom = std::max(bottom, card.position_y + card.height);
    }
    // At least 1, so that cards without any extent cannot cause a division by zero below.
    double const width = std::max(right - left, 1.0);
    double const height = std::max(bottom - top, 1.0);
    // The tighter axis decides: a 1192 by 792 stage and a 2000 by 600 box give min(1000 / 2000,
    // 600 / 600) = 0.5. A stage smaller than the margin counts as one pixel. std::clamp requires
    // max_zoom to be no less than MIN_ZOOM.
    double const zoom = std::clamp(
        std::min(std::max(stage.width - fit_margin, 1.0) / width, std::max(stage.height - fit_margin, 1.0) / height), MIN_ZOOM,
        max_zoom);
    return Camera{stage.width / 2 - (left + width / 2) * zoom, stage.height / 2 - (top + height / 2) * zoom, zoom};
}

Camera fitted(Camera const& camera, std::span<api::canvas::Card const> cards, Extent stage)
{
    if (auto const centred_on = centred(cards, stage, MAX_ZOOM)) {
        return *centred_on;
    }
    Point const centre{stage.width / 2, stage.height / 2};
    // Keeps the world point at the stage's centre while the zoom becomes 1. With centre 500,
    // camera.x 300 and zoom 0.5 that point is 400, and the new x is 500 - 200 / 0.5 = 100.
    return {centre.x - (centre.x - camera.x) / camera.zoom, centre.y - (centre.y - camera.y) / camera.zoom, 1.0};
}

Area view(Camera const& camera, Extent stage)
{
    return {-camera.x / camera.zoom, -camera.y / camera.zoom, stage.width / camera.zoom, stage.height / camera.zoom};
}

Area drawn_area(Camera const& camera, Extent stage)
{
    // The margin is in stage pixels, before the division by zoom: a 1000 by 600 stage grows to
    // 3000 by 2600.
    double const m = std::max(stage.width, stage.height);
    return {(-m - camera.x) / camera.zoom, (-m - camera.y) / camera.zoom, (stage.width + 2 * m) / camera.zoom,
            (stage.height + 2 * m) / camera.zoom};
}

bool meets(Area const& box, Area const& area)
{
    // The comparisons are inclusive, so boxes that only touch along an edge still meet.
    return box.y + box.height >= area.y && box.x + box.width >= area.x && box.x <= area.x + area.width &&
           box.y <= area.y + area.height;
}

double grid_spacing(double zoom)
{
    double spacing = zoom * 28;
    // A zoom that is not a positive number would never reach the least spacing.
    if (!(spacing > 0) || !std::isfinite(spacing)) {
        return 28;
    }
    // At zoom 0.1 the spacing goes 2.8, 5.6, 11.2, 22.4 and stops there.
    while (spacing < 14) {
        spacing *= 2;
    }
    return spacing;
}

namespace {

bool inside(Area const& candidate, Area const& view)
{
    return candidate.x >= view.x && candidate.y >= view.y && candidate.x + candidate.width <= view.x + view.width &&
           candidate.y + candidate.height <= view.y + view.height;
}

// Being clear on one side is enough. The candidate's size comes from the new-card constants, not
// from its own width and height: at x 0 it clears a card to its right from x 336 on, which is 312
// + 24.
bool keeps_gap(Area const& candidate, Area const& o)
{
    return candidate.x + NEW_CARD_WIDTH + CARD_GAP <= o.x || candidate.x >= o.x + o.width + CARD_GAP ||
           candidate.y + NEW_CARD_HEIGHT + CARD_GAP <= o.y || candidate.y >= o.y + o.height + CARD_GAP;
}

}  // namespace

Area open_position(Camera const& camera, Extent stage, std::span<Area const> occupied)
{
    Area const v = view(camera, stage);
    Area const preferred{whole(v.x + v.width / 2 - NEW_CARD_WIDTH / 2), whole(v.y + v.height / 2 - NEW_CARD_HEIGHT / 2),
                         NEW_CARD_WIDTH, NEW_CARD_HEIGHT};
    if (occupied.empty()) {
        return preferred;
    }
    struct Candidate {
        Area area;
        bool outside;
        double distance;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(1 + 4 * occupied.size());
    auto add = [&](double x, double y) {
        Area const area{x, y, NEW_CARD_WIDTH, NEW_CARD_HEIGHT};
        double const dx = x - preferred.x;
        double const dy = y - preferred.y;
        // The squared distance sorts the same way as the distance itself, so no root is taken.
        candidates.push_back({area, !inside(area, v), dx * dx + dy * dy});
    };
    add(preferred.x, preferred.y);
    // Each card offers four spots that just keep the gap from it: right and left on the preferred
    // row, below and above in the preferred column.
    for (auto const& o : occupied) {
        add(o.x + o.width + CARD_GAP, preferred.y);
        add(o.x - NEW_CARD_WIDTH - CARD_GAP, preferred.y);
        add(preferred.x, o.y + o.height + CARD_GAP);
        add(preferred.x, o.y - NEW_CARD_HEIGHT - CARD_GAP);
    }
    // Spots wholly in view come before nearer ones that stick out. The sort is stable, so equal
    // distances keep the order of adding: right, left, below, above.
    std::ranges::stable_sort(candidates, [](Candidate const& a, Candidate const& b) {
        if (a.outside != b.outside) {
            return !a.outside;
        }
        return a.distance < b.distance;
    });
    for (auto const& candidate : candidates) {
        // A spot made from one card may still run into another, so it is checked against them all.
        if (std::ranges::all_of(occupied, [&](Area const& o) { return keeps_gap(candidate.area, o); })) {
            return candidate.area;
        }
    }
    // With finite areas the loop has already returned: the spot right of the card that reaches
    // farthest right clears every other card too.
    return preferred;
}

}  // namespace workspace::canvas::camera
