#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "companion/guidance/demonstration/flow.h"

namespace workspace::vael::guidance::demonstration {

// One step of a recipe: called with its own copy of the flow, it starts a fresh task. Shared, so
// that one step can appear in several recipes or inside another step.
using RecipeStep = std::shared_ptr<std::function<Acted(Flow)> const>;
using Recipe = std::vector<RecipeStep>;

// Wraps a step body with the values it holds. The body is a coroutine taking the flow and those
// values as parameters, so each call copies them into its own task: nothing the task reads lives
// in the step itself, and calling the step again starts over.
template <typename... Held>
RecipeStep step(Acted (*body)(Flow, Held...), std::type_identity_t<Held>... held)
{
    return std::make_shared<std::function<Acted(Flow)> const>(
        [body, held...](Flow flow) { return body(std::move(flow), held...); });
}

// Plays the recipe from the step after the `completed` ones, each after a fresh look at the
// window, counting every step that succeeded on the walkthrough.
Acted play(Flow flow, Recipe recipe, std::uint64_t completed);

}  // namespace workspace::vael::guidance::demonstration
