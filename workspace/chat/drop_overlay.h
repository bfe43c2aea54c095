#pragma once

#include "vorn/elements/div.h"

namespace vorn {
class App;
}  // namespace vorn

// The sheet that covers the chat while files from outside the application are dragged over it:
// hidden until such a drag hovers, with no handlers of its own (the chat's root takes the drop).
namespace workspace::chat {

vorn::Div drop_overlay(vorn::App& app);

}  // namespace workspace::chat
