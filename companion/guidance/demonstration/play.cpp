// Playing a demonstration's recipe step by step.

#include "companion/guidance/demonstration/step.h"
#include "companion/guidance/walkthrough.h"
#include "companion/vael.h"

namespace workspace::vael::guidance::demonstration {

// Runs the recipe from the first step not yet completed, looking at the screen before each one and
// recording progress in the walkthrough after it. With 2 completed of 5, it starts at index 2 and
// calls it step 3; with all completed, it succeeds at once.
Acted play(Flow flow, Recipe recipe, std::uint64_t completed)
{
    flow.steps = recipe.size();
    for (std::uint64_t index = completed; index < recipe.size(); ++index) {
        if (auto looked = flow.glance(); !looked) {
            co_return std::unexpected(looked.error());
        }
        flow.step = index + 1;
        if (auto done = co_await (*recipe[index])(flow); !done) {
            co_return done;
        }
        auto counted = flow.window().update([&](vorn::Window&, vorn::App& app) {
            return flow.vael()
                .update(app, [&](Vael& v, vorn::Context<Vael>&) {
                    if (v.walkthrough() && v.walkthrough()->demonstration) {
                        // Written only after the step succeeded, so a step that refused is the one
                        // run again on the next play.
                        v.walkthrough()->demonstration->steps_completed = index + 1;
                    }
                })
                .has_value();
        });
        if (!counted || !*counted) {
            co_return std::unexpected(stopped(counted ? "Vael went" : counted.error().message()));
        }
    }
    co_return Outcome<>{};
}

}  // namespace workspace::vael::guidance::demonstration
