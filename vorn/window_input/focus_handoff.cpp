// The focus settled as each frame is painted: placed inside a part that opens and handed on when
// its element goes, so that a window's focus never names nothing and each frame's accessibility
// tree already says where it is.

#include <algorithm>
#include <utility>

#include "vorn/app/app.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

namespace {

// Enough to lead back out of a menu's rows and a dialog's controls to what opened them.
constexpr std::size_t trail_length = 32;

}  // namespace

void WindowInput::remember_focus_left(FocusId left, bool drawn, FocusId entered)
{
    std::erase_if(trail_, [&](Left const& l) { return l.id == left || l.id == entered; });
    trail_.push_back(Left{left, drawn});
    if (trail_.size() > trail_length) {
        trail_.erase(trail_.begin());
    }
}

bool WindowInput::drawn_next(FocusId id, App& app) const
{
    return next_frame_->dispatch_tree.focusable_node_id(id).has_value() && FocusHandle::for_id(id, app.focus_map());
}

void WindowInput::place_focus(App& app)
{
    std::optional<Placing> const placing = std::exchange(placing_, std::nullopt);
    if (!placing || !focus_allowed_ || !drawn_next(placing->container, app)) {
        return;
    }
    DispatchTree const& tree = next_frame_->dispatch_tree;
    if (focus_ && *focus_ != placing->container && tree.focus_contains(placing->container, *focus_)) {
        std::optional<FocusMap::TabValues> const values = app.focus_map()->tab_values(*focus_);
        if (values && values->tab_stop) {
            return;
        }
    }
    // Something no key reaches (a dialog's body, which its owner focused as it opened) moves on: a
    // reader says nothing useful of it, and would say it only to leave it a frame later.
    FocusId const to = placing->first.value_or(
        stop_within(next_frame_->tab_stops, tree, placing->container, placing->container, true).value_or(placing->container));
    if (to != focus_) {
        move_focus(to, app);
    }
}

std::optional<FocusId> WindowInput::hand_on_focus(App& app)
{
    std::optional<FocusId> const lost = focus_ ? focus_ : released_;
    released_.reset();
    if (focus_ && drawn_next(*focus_, app)) {
        focus_drawn_ = true;
        return std::nullopt;
    }
    if (!lost || !focus_allowed_ || (focus_ && !focus_drawn_)) {
        return std::nullopt;
    }
    // With nothing in the window to take the focus, keys go to its root either way: the focus
    // stays, and takes effect should its element be drawn again.
    std::optional<FocusId> const heir = heir_of(*lost, app);
    if (!heir || heir == focus_) {
        return std::nullopt;
    }
    move_focus(*heir, app);
    return heir;
}

std::optional<FocusId> WindowInput::heir_of(FocusId lost, App& app) const
{
    // The focus stays inside what still stands around the lost element: its nearest focusable
    // ancestor still drawn (a dialog whose step changed, a list whose row went).
    FocusPath const path = rendered_frame_->dispatch_tree.focus_path(lost);
    std::optional<FocusId> holder;
    for (auto ancestor = path.rbegin(); ancestor != path.rend(); ++ancestor) {
        if (*ancestor != lost && drawn_next(*ancestor, app)) {
            holder = *ancestor;
            break;
        }
    }
    // Inside it, the way the focus came, latest first: what opened the part that closed, or, when
    // that went with it (a menu's row that opened a dialog), what opened that.
    for (auto it = trail_.rbegin(); it != trail_.rend(); ++it) {
        if (it->id != lost && drawn_next(it->id, app) &&
            (!holder || next_frame_->dispatch_tree.focus_contains(*holder, it->id))) {
            return it->id;
        }
    }
    // The focus came from nothing there: the stop beside the lost one (a row's neighbour).
    if (holder) {
        return stop_beside(lost, *holder, app);
    }
    // The page: the window's first stop.
    if (std::optional<FocusHandle> first = next_frame_->tab_stops.next(std::nullopt)) {
        return first->id();
    }
    return std::nullopt;
}

std::optional<FocusId> WindowInput::stop_beside(FocusId lost, FocusId ancestor, App& app) const
{
    // The stops that followed the lost one inside the ancestor in the frame on screen, then those
    // before it; the first still drawn.
    TabStopMap const& before = rendered_frame_->tab_stops;
    DispatchTree const& tree = rendered_frame_->dispatch_tree;
    for (bool const forward : {true, false}) {
        std::optional<FocusId> from = lost;
        for (std::size_t steps = 0; steps < before.log().size(); ++steps) {
            std::optional<FocusHandle> const candidate = forward ? before.next(from) : before.prev(from);
            if (!candidate || candidate->id() == lost || !tree.focus_contains(ancestor, candidate->id())) {
                break;
            }
            if (drawn_next(candidate->id(), app)) {
                return candidate->id();
            }
            from = candidate->id();
        }
    }
    // Else the ancestor's first stop as it is drawn now, or the ancestor itself.
    if (std::optional<FocusId> first =
            stop_within(next_frame_->tab_stops, next_frame_->dispatch_tree, ancestor, ancestor, true)) {
        return first;
    }
    return ancestor;
}

}  // namespace vorn
