/*
 * Hands util::fatal the message for RealtimeAudio work given to dispatch.
 */
#include "vorn/platform/dispatcher.h"

#include "util/fatal.h"

namespace vorn {

void realtime_dispatch_refused() { util::fatal("RealtimeAudio priority should use spawn_realtime, not dispatch"); }

}  // namespace vorn
