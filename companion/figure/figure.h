#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "companion/figure/carry.h"
#include "companion/figure/spotlight.h"

namespace workspace::vael {
struct VaelTestView;
}  // namespace workspace::vael

// The companion's figure: what it points at, where it rests, the writer carrying it and where it
// was put down, and the few things the figure element writes back as it draws (the target it
// reached, where it rested, whether it moved between windows).
namespace workspace::vael::figure {

class Figure {
public:
    // ---- pointing ----
    [[nodiscard]] std::optional<Spotlight> const& spotlight() const { return spotlight_; }
    void point_at(Spotlight spotlight) { spotlight_ = std::move(spotlight); }
    // Points at nothing; gives what it pointed at.
    std::optional<Spotlight> stop_pointing() { return std::exchange(spotlight_, std::nullopt); }
    // The target the figure reached, published by the figure each frame it is not on its way;
    // forgotten when it is sent somewhere new.
    [[nodiscard]] std::optional<vorn::Bounds<vorn::Pixels>> const& aimed() const { return *aimed_; }
    void forget_aim() { *aimed_ = std::nullopt; }

    // ---- what the figure element writes as it draws ----
    [[nodiscard]] std::shared_ptr<std::optional<vorn::Bounds<vorn::Pixels>>> const& aimed_slot() const { return aimed_; }
    [[nodiscard]] std::shared_ptr<std::optional<vorn::Point<vorn::Pixels>>> const& resting_slot() const { return carry_.resting; }
    [[nodiscard]] std::shared_ptr<bool> const& moved_slot() const { return window_moved_; }
    // Where the figure last rested; none before it first did.
    [[nodiscard]] std::optional<vorn::Point<vorn::Pixels>> const& resting() const { return *carry_.resting; }
    // The figure goes to the other window: it appears there without flying across.
    void moved_between_windows() { *window_moved_ = true; }

    // ---- its rest ----
    [[nodiscard]] std::optional<vorn::Point<vorn::Pixels>> const& home() const { return home_; }
    void rest_at(std::optional<vorn::Point<vorn::Pixels>> home) { home_ = home; }

    // ---- carried and put down ----
    [[nodiscard]] carry::Carrying const* carrying() const { return carrying_ ? &*carrying_ : nullptr; }
    // The writer picks the figure up: where it was put down before no longer holds.
    void pick_up(carry::Carrying carrying);
    // The carried figure follows the mouse; nothing when it is not carried.
    bool carry_to(vorn::Point<vorn::Pixels> mouse, vorn::Size<vorn::Pixels> viewport);
    // The carried figure is put down where it is, for the visit it was busy with; false when it
    // was not carried.
    bool set_down(std::string visit);
    // The figure lands at `at` for the visit, carried or not.
    void land_at(std::string visit, vorn::Point<vorn::Pixels> at);
    // The writer's carrying ends without a put-down (the figure went to its floating window).
    void let_go() { carrying_.reset(); }
    [[nodiscard]] carry::PutDown const* put_down() const { return carry_.put_down ? &*carry_.put_down : nullptr; }
    // The wait after which a put-down figure goes home.
    [[nodiscard]] bool waits_to_go_home() const { return carry_.rest_timer.has_value(); }
    void wait_to_go_home(vorn::Task<void> wait) { carry_.rest_timer = std::move(wait); }
    void stay() { carry_.rest_timer.reset(); }
    void go_home();

private:
    friend struct ::workspace::vael::VaelTestView;

    std::optional<Spotlight> spotlight_;
    carry::Carry carry_;
    std::optional<carry::Carrying> carrying_;
    // The figure's last computed rest point.
    std::optional<vorn::Point<vorn::Pixels>> home_;
    std::shared_ptr<std::optional<vorn::Bounds<vorn::Pixels>>> aimed_ = std::make_shared<std::optional<vorn::Bounds<vorn::Pixels>>>();
    std::shared_ptr<bool> window_moved_ = std::make_shared<bool>(false);
};

}  // namespace workspace::vael::figure
