#pragma once

#include <array>
#include <string_view>

#include "api/canvas.h"
#include "ui/icon/icon_name.h"

// The tray's kinds of card, in the order of its buttons, with what each is called.
namespace workspace::canvas::tray {

struct Item {
    api::canvas::CardKind kind;
    ui::icon::IconName icon;
    std::string_view target;
    std::string_view description;
};

inline constexpr std::array<Item, 6> items{{
    {api::canvas::CardKind::Character, ui::icon::IconName::CanvasCharacter, "canvas.create.character", "Create a character"},
    {api::canvas::CardKind::Location, ui::icon::IconName::CanvasLocation, "canvas.create.location", "Create a location"},
    {api::canvas::CardKind::Plot, ui::icon::IconName::CanvasPlot, "canvas.create.plot", "Create a plot"},
    {api::canvas::CardKind::Lore, ui::icon::IconName::CanvasNote, "canvas.create.note", "Create a note"},
    {api::canvas::CardKind::Item, ui::icon::IconName::CanvasItem, "canvas.create.item", "Create a item"},
    {api::canvas::CardKind::Faction, ui::icon::IconName::CanvasFaction, "canvas.create.faction", "Create a faction"},
}};

// "Character", "Location", "Note" (lore), "Plot", "Item", "Faction".
std::string_view label(api::canvas::CardKind kind);

}  // namespace workspace::canvas::tray
