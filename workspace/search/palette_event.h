#pragma once

#include <variant>

// What the search palette tells the workspace; the kinds are defined with the palette (palette.h).
namespace workspace::search::palette {

struct Close;
struct Open;
struct SessionEnded;
using PaletteEvent = std::variant<Close, Open, SessionEnded>;

}  // namespace workspace::search::palette
