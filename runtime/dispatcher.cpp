#include "runtime/dispatcher.h"

#include "util/fatal.h"

namespace runtime {

void realtime_dispatch_refused() { util::fatal("RealtimeAudio priority should use spawn_realtime, not dispatch"); }

}  // namespace runtime
