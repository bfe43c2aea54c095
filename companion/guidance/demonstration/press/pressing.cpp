// Marking a demonstration's synthetic click.

#include "companion/guidance/demonstration/press/pressing.h"

#include "util/log.h"
#include "companion/guidance/walkthrough.h"
#include "companion/vael.h"

namespace workspace::vael::guidance::demonstration::press {

// Sets the flag that Flow::click raises just before its mouse-down and lowers after its mouse-up
// and pointer move. Without a demonstration the flag keeps its value, and a Vael already gone is
// logged, not reported to the caller.
void pressing(vorn::WeakEntity<Vael> const& vael, bool pressing, vorn::App& app)
{
    auto updated = vael.update(app, [&](Vael& v, vorn::Context<Vael>&) {
        if (v.walkthrough() && v.walkthrough()->demonstration) {
            v.walkthrough()->pressing = pressing;
        }
    });
    if (!updated) {
        util::log::debug("workspace::vael::guidance::demonstration::press", "Vael went as it pressed a control");
    }
}

}  // namespace workspace::vael::guidance::demonstration::press
