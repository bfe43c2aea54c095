// The page appearance global and the six actions that change it.

#include "editor/appearance.h"

#include <algorithm>

#include "vorn/app/app.h"
#include "vorn/input/action_registry.h"

namespace editor::appearance {

namespace {

// Sets the global only when the action changes a field, so that a choice made again notifies no
// editor and lays out no page.
template <typename A, typename Change>
void handle(vorn::App& app, Change change)
{
    app.on_action<A>([change](A const& action, vorn::App& app) {
        Appearance next = app.global<Appearance>();
        change(next, action);
        if (next != app.global<Appearance>()) {
            app.set_global(next);
        }
    });
}

}  // namespace

float text_size_px(std::uint8_t choice, float rem)
{
    return rem / 16.0f * text_sizes[std::min<std::size_t>(choice, text_sizes.size() - 1)];
}

void register_actions()
{
    vorn::register_actions<SetFont, SetTextSize, SetLineHeight, SetTextAlign, SetTextWidth, ToggleWordCount>();
}

void install(vorn::App& app)
{
    app.set_global(Appearance{});
    handle<SetFont>(app, [](Appearance& a, SetFont const& action) { a.font = action.choice; });
    handle<SetTextSize>(app, [](Appearance& a, SetTextSize const& action) { a.text_size = action.choice; });
    handle<SetLineHeight>(app, [](Appearance& a, SetLineHeight const& action) { a.line_height = action.choice; });
    handle<SetTextAlign>(app, [](Appearance& a, SetTextAlign const& action) { a.text_align = action.choice; });
    handle<SetTextWidth>(app, [](Appearance& a, SetTextWidth const& action) { a.text_width = action.choice; });
    handle<ToggleWordCount>(app, [](Appearance& a, ToggleWordCount const&) { a.show_word_count = !a.show_word_count; });
}

}  // namespace editor::appearance
