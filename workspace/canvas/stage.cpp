// The stage between its frames: its gesture, the cards it painted and what it keeps of them.

#include "workspace/canvas/stage.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "workspace/canvas/kept_cards.h"
#include "workspace/canvas/kept_grid.h"
#include "workspace/canvas/kept_lines.h"
#include "workspace/canvas/relations.h"

namespace workspace::canvas {

void CardFocus::follow(std::vector<api::canvas::Card> const& cards, std::function<vorn::FocusHandle()> const& make)
{
    // The lengths are compared first, so a card added or removed is noticed without comparing an
    // id. A mere change of order counts as a change, since slots_ goes by place.
    bool const same = cards.size() == ids_.size() &&
                      std::ranges::equal(cards, ids_, [](api::canvas::Card const& card, api::canvas::CardId const& id) { return card.id == id; });
    if (same) {
        return;
    }
    // By a set of the ids: a search of every card for every handle costs a frame dearly.
    std::unordered_set<std::string_view> ids;
    // The set only views the ids held by `cards`, which is enough because it does not outlive this
    // call.
    ids.reserve(cards.size());
    for (auto const& each : cards) {
        ids.insert(each.id);
    }
    // Erasing leaves the slots of the cards gone pointing at nothing, so slots_ must not be read
    // until it is rebuilt below.
    std::erase_if(by_id_, [&](auto const& entry) { return !ids.contains(entry.first); });
    ids_.clear();
    slots_.clear();
    for (auto const& each : cards) {
        auto kept = by_id_.find(each.id);
        if (kept == by_id_.end()) {
            kept = by_id_.emplace(each.id, make()).first;
        }
        ids_.push_back(each.id);
        // A map's entries stay where they are when others are inserted, so the pointers taken here
        // survive the later rounds of this loop. Two cards with one id share a handle.
        slots_.push_back(&kept->second);
    }
}

vorn::FocusHandle const* CardFocus::find(api::canvas::CardId const& id) const
{
    auto const found = by_id_.find(id);
    return found == by_id_.end() ? nullptr : &found->second;
}

bool CardFocus::any_of(std::function<bool(vorn::FocusHandle const&)> const& f) const
{
    return std::ranges::any_of(by_id_, [&](auto const& entry) { return f(entry.second); });
}

// Made at once, unlike the other kept things, because line_ends() is const and dereferences it
// without a check.
Stage::Stage() : line_ends_(std::make_shared<relations::LineEnds>()) {}
Stage::Stage(Stage&&) noexcept = default;
Stage& Stage::operator=(Stage&&) noexcept = default;
Stage::~Stage() = default;

// Points into the gesture held here, so it must not be used after start() or release().
gesture::Move const* Stage::move() const
{
    return gesture_ ? std::get_if<gesture::Move>(&*gesture_) : nullptr;
}

gesture::Marquee const* Stage::marquee() const
{
    return gesture_ ? std::get_if<gesture::Marquee>(&*gesture_) : nullptr;
}

bool Stage::panning() const
{
    return gesture_ && std::holds_alternative<gesture::Pan>(*gesture_);
}

std::optional<camera::Camera> Stage::pan_to(camera::Point p) const
{
    auto const* pan = gesture_ ? std::get_if<gesture::Pan>(&*gesture_) : nullptr;
    if (!pan) {
        return std::nullopt;
    }
    // Measured from the press rather than from the last pointer position, so steps do not add up
    // rounding. A camera x of 10, pressed at 100 and now at 130, gives 40; the zoom stays.
    return camera::Camera{pan->from.x + (p.x - pan->press.x), pan->from.y + (p.y - pan->press.y), pan->from.zoom};
}

std::optional<camera::Area> Stage::stretch(camera::Point p, camera::Camera const& camera)
{
    auto* marquee = gesture_ ? std::get_if<gesture::Marquee>(&*gesture_) : nullptr;
    // The threshold counts only until the rectangle has started; after that the pointer may come
    // back close to the press and the rectangle shrinks with it.
    if (!marquee || (!marquee->started && !gesture::past_threshold(marquee->press, p))) {
        return std::nullopt;
    }
    marquee->started = true;
    marquee->current = p;
    camera::Point const w = camera::world_of(camera, p);
    // The pointer may be on any side of the press, so the corner is the smaller of each
    // coordinate. From (50, 20) to (10, 60) in the world the area starts at (10, 20) and is 40 by
    // 40.
    return camera::Area{std::min(marquee->press_world.x, w.x), std::min(marquee->press_world.y, w.y),
                        std::abs(marquee->press_world.x - w.x), std::abs(marquee->press_world.y - w.y)};
}

bool Stage::drag(camera::Point p, camera::Camera const& camera)
{
    auto* move = gesture_ ? std::get_if<gesture::Move>(&*gesture_) : nullptr;
    if (!move || (!move->moved && !gesture::past_threshold(move->press, p))) {
        return false;
    }
    move->moved = true;
    camera::Point const w = camera::world_of(camera, p);
    // The whole way from the press in world units, replaced and not added to at each step, so a
    // repeated call with the same pointer and camera changes nothing.
    move->offset = {w.x - move->press_world.x, w.y - move->press_world.y};
    return true;
}

std::shared_ptr<painted::KeptCards> const& Stage::kept_cards()
{
    // Made once and then shared: whoever copies the pointer keeps the object alive even if the
    // stage goes first.
    if (!kept_cards_) {
        kept_cards_ = std::make_shared<painted::KeptCards>();
    }
    return kept_cards_;
}

std::shared_ptr<KeptGrid> const& Stage::kept_grid()
{
    if (!kept_grid_) {
        kept_grid_ = std::make_shared<KeptGrid>();
    }
    return kept_grid_;
}

std::shared_ptr<relations::KeptLines> const& Stage::kept_lines()
{
    if (!kept_lines_) {
        kept_lines_ = std::make_shared<relations::KeptLines>();
    }
    return kept_lines_;
}

}  // namespace workspace::canvas
