// The figure's rules of carrying: a pick-up drops the old put-down, a put-down keeps its visit.
#include "companion/figure/figure.h"

namespace workspace::vael::figure {

// Keeps the figure in step between being carried and having been put down: picking it up clears
// the old place and its wait, and setting it down turns the carry into a new place.
void Figure::pick_up(carry::Carrying carrying)
{
    carrying_ = carrying;
    carry_.put_down.reset();
    carry_.rest_timer.reset();
}

bool Figure::carry_to(vorn::Point<vorn::Pixels> mouse, vorn::Size<vorn::Pixels> viewport)
{
    if (!carrying_) {
        return false;
    }
    carrying_->position = carry::carried_to(mouse, carrying_->grab, viewport);
    return true;
}

bool Figure::set_down(std::string visit)
{
    auto const held = std::exchange(carrying_, std::nullopt);
    if (!held) {
        return false;
    }
    // The home of this moment is stored too, since `home_` may change later while `holds` compares
    // with the old one.
    carry_.put_down = carry::PutDown{std::move(visit), held->position, home_};
    return true;
}

void Figure::land_at(std::string visit, vorn::Point<vorn::Pixels> at)
{
    carry_.put_down = carry::PutDown{std::move(visit), at, home_};
    carrying_.reset();
}

void Figure::go_home()
{
    carry_.put_down.reset();
    carry_.rest_timer.reset();
}

}  // namespace workspace::vael::figure
