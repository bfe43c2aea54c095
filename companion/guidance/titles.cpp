// The names walkthroughs go by.

#include "companion/guidance/titles.h"

#include <array>

namespace workspace::vael::guidance {

namespace {

// In the order of the capabilities.
constexpr std::array<std::string_view, 29> titles{
    "Rewrite",        "Caret",         "Dari Vuzar",      "Checks",          "Settings",          "Create a project",
    "Scenes",         "Voice & Style", "Library",         "Search",          "Create a page",     "Canvas",
    "Canvas cards",   "Chat",          "Import",          "Export",          "Writing appearance", "App appearance",
    "Minimal Mode",   "Navigation",    "Rename",          "Link Canvas cards", "Tour of Orlith",  "Delete a page",
    "Move a page",    "Change a scene", "Move a scene",   "Delete a scene",  "Change a Canvas card",
};

}  // namespace

std::string_view title(api::vael::context::Capability capability)
{
    auto const index = static_cast<std::size_t>(capability);
    return index < titles.size() ? titles[index] : std::string_view();
}

bool on_the_page(api::vael::context::Capability capability)
{
    using api::vael::context::Capability;
    switch (capability) {
    case Capability::rewrite:
    case Capability::caret:
    case Capability::page_draft:
    case Capability::checks:
    case Capability::scene_draft:
    case Capability::scene_edit:
    case Capability::scene_move:
    case Capability::scene_delete:
        return true;
    default:
        return false;
    }
}

}  // namespace workspace::vael::guidance
