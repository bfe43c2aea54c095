// Releasing a dispatcher's main queue, and the stop for real-time work sent through plain dispatch.

#include "runtime/dispatcher.h"

#include "util/fatal.h"

namespace runtime {

void release_main_queue(std::deque<Runnable> queue, bool on_main_thread)
{
    if (!on_main_thread) {
        for (auto& runnable : queue) {
            std::move(runnable).abandon();
        }
    }
}

void realtime_dispatch_refused() { util::fatal("RealtimeAudio priority should use spawn_realtime, not dispatch"); }

}  // namespace runtime
