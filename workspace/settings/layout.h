#pragma once

#include "util/shared_string.h"
#include "vorn/elements/div.h"

namespace vorn {
class App;
}

// The furniture every settings pane draws with, so that all of them look alike: a page with its
// title, cards that group rows, rows that pair a short text with a control. Each call builds this
// frame's element from the theme; the caller appends the children.
namespace workspace::settings::layout {

// A column limited to 44.5 rem; the settings surface centres it. The title comes first.
vorn::Div page(util::SharedString const& title, vorn::App& app);
// A rounded group of rows; its title is its id and its label, never drawn.
vorn::Div card(util::SharedString const& title, vorn::App& app);
// A row with copy at its start and a control at its end; every row but a card's last has a divider
// under it.
vorn::Div row(bool last, vorn::App& app);
vorn::Div row_title(util::SharedString const& title, vorn::App& app);
vorn::Div row_copy(util::SharedString const& title, util::SharedString const& description, vorn::App& app);

}  // namespace workspace::settings::layout
