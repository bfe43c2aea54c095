#pragma once

namespace vorn {

// What a dismissible view (a popup, a menu, a prompt of its own) emits when it is done; whoever
// shows it stops showing it.
struct DismissEvent {};

}  // namespace vorn
