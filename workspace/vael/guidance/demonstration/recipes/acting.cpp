// What the recipes' tables do with a row.

#include "workspace/vael/guidance/demonstration/recipes/acting.h"

namespace workspace::vael::guidance::demonstration::recipes {

Acted show(Flow const& flow, std::string_view target, std::string_view caption)
{
    return flow.show(util::SharedString::from_static(target), util::SharedString::from_static(caption));
}

// Flow comes by value because this is a coroutine: its frame keeps that copy across each wait,
// while the two string views still point at the caller's characters.
Acted show_present(Flow flow, std::string_view target, std::string_view caption)
{
    auto present = flow.has(target);
    if (!present) {
        co_return std::unexpected(present.error());
    }
    // An absent target counts as success with an empty outcome; only a failed lookup becomes an
    // error.
    if (!*present) {
        co_return Outcome<>{};
    }
    co_return co_await show(flow, target, caption);
}

Acted press(Flow const& flow, std::string_view id, Wanted wanted) { return flow.act(Act{Act::Press{id, wanted}}); }

}  // namespace workspace::vael::guidance::demonstration::recipes
