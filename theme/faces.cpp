// Resolving the theme's three faces from their font stacks.

#include "theme/faces.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace theme {

namespace {

// Swaps the two stack names that have a carried face for that face's own name, by exact match. The
// stack's original name is then never looked up, even where it is installed.
std::string_view carried_name_for(std::string_view family)
{
    if (family == "Inter Variable") {
        return carried_sans;
    }
    if (family == "Libre Baskerville") {
        return carried_serif;
    }
    return family;
}

}  // namespace

vorn::Font resolve_font_stack(std::span<std::string_view const> stack, std::span<util::SharedString const> available)
{
    // Filled in stack order, whatever the order of `available`: the serif stack with Times New
    // Roman and Georgia installed gives Georgia first, then Times New Roman.
    std::vector<util::SharedString> usable;
    for (std::string_view name : stack) {
        name = carried_name_for(name);
        bool const present = std::ranges::any_of(available, [&](util::SharedString const& n) { return n.view() == name; });
        if (name == system_ui_font || present) {
            usable.emplace_back(name);
        }
    }
    vorn::Font font{util::SharedString(system_ui_font), {}, std::nullopt, vorn::font_weight_normal, vorn::FontStyle::Normal};
    // The early return also keeps front() from being called on an empty vector.
    if (usable.empty()) {
        return font;
    }
    font.family = usable.front();
    if (usable.size() > 1) {
        font.fallbacks = vorn::FontFallbacks(std::vector<util::SharedString>(usable.begin() + 1, usable.end()));
    }
    return font;
}

Faces Faces::resolve(std::span<util::SharedString const> available)
{
    return {resolve_font_stack(sans_stack, available), resolve_font_stack(serif_stack, available),
            resolve_font_stack(mono_stack, available)};
}

vorn::Font const& Faces::of(Face face) const
{
    switch (face) {
    case Face::Serif: return serif;
    case Face::Mono: return mono;
    // Sans leaves the switch for the final return, so a value outside the enum gets the sans face
    // too.
    case Face::Sans: break;
    }
    return sans;
}

}  // namespace theme
