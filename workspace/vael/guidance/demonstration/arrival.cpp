/*
 * Compares the bounds the figure reached with those drawn for the spotlight's target.
 */
#include "workspace/vael/guidance/demonstration/arrival.h"

#include "ui/vael_target.h"
#include "workspace/vael/vael.h"

namespace workspace::vael::guidance::demonstration {

bool arrived(Vael const& vael, vorn::Window const& window, vorn::App const& app)
{
    if (!vael.spotlight || !vael.aimed || !*vael.aimed) {
        return false;
    }
    auto const drawn = ui::vael_target::VaelTargets::all_on_screen(vael.spotlight->target, window, app);
    // Equality is exact, so a control that has since moved, or an id drawn twice, counts as not
    // arrived.
    return drawn.size() == 1 && drawn.front() == **vael.aimed;
}

}  // namespace workspace::vael::guidance::demonstration
