#pragma once

// The workspace's root hears the companion's menu actions and its Escape (`host/menu.cpp`, with
// `Workspace::open_vael_menu`).

#include "vorn/elements/div.h"

namespace workspace {
class Workspace;
}  // namespace workspace

namespace workspace::vael::menu {

// The workspace's root with the companion's Escape and its actions' listeners.
vorn::Div handle_actions(vorn::Div root, vorn::WeakEntity<Workspace> workspace);

}  // namespace workspace::vael::menu
