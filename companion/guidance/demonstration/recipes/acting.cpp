// What the recipes' tables do with a row.

#include "companion/guidance/demonstration/recipes/acting.h"

namespace workspace::vael::guidance::demonstration::recipes {

// Small building blocks that recipe steps await: they put captions on controls, press them, or
// open a place, and each passes a refusal straight back so the step stops there. from_static fits
// only because the texts are literals.
Acted show(Flow const& flow, std::string_view target, std::string_view caption)
{
    return flow.show(util::SharedString::from_static(target), util::SharedString::from_static(caption));
}

Acted show_present(Flow flow, std::string_view target, std::string_view caption)
{
    auto present = flow.has(target);
    if (!present) {
        co_return std::unexpected(present.error());
    }
    if (!*present) {
        co_return Outcome<>{};
    }
    co_return co_await show(flow, target, caption);
}

Acted open_place(Flow flow, std::string_view arrived, std::string_view entry, std::string_view caption, Act go, bool await_arrival)
{
    auto shown = flow.has(arrived);
    // One exit for two cases: a failed query returns its error, and a place already showing
    // returns success without caption or action.
    if (!shown || *shown) {
        co_return ended(shown);
    }
    if (auto present = co_await show_present(flow, entry, caption); !present) {
        co_return present;
    }
    // Without the wait, success means only that the action was carried out, not that `arrived` is
    // on screen.
    if (!await_arrival) {
        co_return co_await flow.act(std::move(go));
    }
    if (auto went = co_await flow.act(std::move(go)); !went) {
        co_return went;
    }
    co_return co_await flow.ready(std::string(arrived));
}

Acted press(Flow const& flow, std::string_view id, Wanted wanted) { return flow.act(Act{Act::Press{id, wanted}}); }

Acted show_and_press(Flow flow, std::string_view target, std::string_view caption, Wanted wanted)
{
    if (auto shown = co_await show(flow, target, caption); !shown) {
        co_return shown;
    }
    co_return co_await press(flow, target, wanted);
}

}  // namespace workspace::vael::guidance::demonstration::recipes
