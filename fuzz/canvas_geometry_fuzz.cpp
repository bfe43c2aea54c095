// Cards, relations and a viewport from any replies, through the canvas's geometry: the camera a
// viewport gives is finite and in its zoom bounds, and the lines, the fitted view, the new card's
// spot and the drawn area never fail on what the service may send. The input is three replies
// separated by NUL bytes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz/require.h"
#include "api/client.h"
#include "workspace/canvas/camera.h"
#include "workspace/canvas/relations.h"

namespace {

bool finite(workspace::canvas::camera::Camera const& c) { return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.zoom); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace workspace::canvas;
    std::string_view const input(reinterpret_cast<char const*>(data), size);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Cuts at the first two NUL bytes only, so any later NUL stays inside the third reply. An
    // input of "a", NUL, "b" ends as "a", "b" and an empty viewport reply.
    while (parts.size() < 2) {
        auto const cut = input.find('\0', start);
        if (cut == std::string_view::npos) {
            break;
        }
        parts.push_back(input.substr(start, cut - start));
        start = cut + 1;
    }
    parts.push_back(input.substr(std::min(start, input.size())));
    while (parts.size() < 3) {
        parts.emplace_back();
    }

    std::vector<api::canvas::Card> cards;
    // A reply that does not decode leaves its list empty and the run goes on, so relations and the
    // camera are also tried without cards.
    if (auto read = api::decode<api::canvas::CardList>(200, parts[0])) {
        cards = std::move(read->cards);
    }
    std::vector<api::canvas::Relation> relations;
    if (auto read = api::decode<api::canvas::RelationList>(200, parts[1])) {
        relations = std::move(read->relations);
    }
    camera::Camera camera;
    if (auto read = api::decode<api::canvas::ViewportReply>(200, parts[2])) {
        camera = camera::from_viewport(read->viewport);
        // Checked only for a camera made from a decoded viewport; otherwise the default one is
        // used. A NaN zoom would fail the bounds too, but x and y have no bounds and rely on the
        // finite test.
        require(finite(camera) && camera.zoom >= camera::MIN_ZOOM && camera.zoom <= camera::MAX_ZOOM);
    }

    selection::Selection selection;
    // Presses the cards at indexes 0, 2, 4 and so on, so a list of two or more has cards that were
    // pressed and cards that were not.
    for (std::size_t i = 0; i < cards.size(); i += 2) {
        selection.press(cards[i].id, true);
    }
    gesture::Move move;
    move.moved = true;
    move.offset = {10.4, -3.5};
    for (auto const& card : cards) {
        // Each start is the card's own position, so the whole list takes part in the drag by the
        // fractional offset above.
        move.starts.push_back({card.id, card.position_x, card.position_y});
    }
    auto const drawn = relations::LineEnds{}.lines({cards, relations, camera, &selection, &move}, 0);
    // Relations may go undrawn, but none may add a second line beyond the count received.
    require(drawn.size() <= relations.size());
    for (auto const& line : drawn) {
        (void)relations::arrowhead(line, static_cast<float>(camera.zoom));
        // Holds both ways: a highlighted line must carry a label, and a plain one must not.
        require(line.label.has_value() == line.highlighted);
    }

    camera::Extent const stage{1000, 640};
    auto const fitted = camera::fitted(camera, cards, stage);
    // NaN needs its own test because both comparisons are false for it; any other zoom has to lie
    // in the bounds.
    require(std::isnan(fitted.zoom) || (fitted.zoom >= camera::MIN_ZOOM && fitted.zoom <= camera::MAX_ZOOM));
    std::vector<camera::Area> occupied;
    for (auto const& card : cards) {
        occupied.push_back({card.position_x, card.position_y, card.width, card.height});
    }
    auto const spot = camera::open_position(camera, stage, occupied);
    // Exact equality is meant: the size must come through as the constants, whatever the occupied
    // areas hold.
    require(spot.width == camera::NEW_CARD_WIDTH && spot.height == camera::NEW_CARD_HEIGHT);
    auto const area = camera::drawn_area(camera, stage);
    for (auto const& box : occupied) {
        (void)camera::meets(box, area);
    }
    (void)camera::grid_spacing(camera.zoom);
    return 0;
}
