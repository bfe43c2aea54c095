// Keeping settings in one write, in order.

#include "orlith/appliers/keep_settings.h"

#include "orlith/keeping/in_order.h"
#include "util/log.h"

namespace orlith::appliers {

// Queues one write of all the pairs, or does nothing when the store did not open. The job holds
// its own store handle and pairs but only pointers to target and failure, so those strings must
// outlive it.
void keep_settings(vorn::App& app, workspace::local::LocalStore const& store, storage::SettingPairs pairs,
                   char const* target, char const* failure)
{
    if (!store.store()) {
        return;
    }
    keeping::in_order(app, [store, pairs = std::move(pairs), target, failure] {
        if (auto kept = store.store()->keep_settings(pairs); !kept) {
            util::log::warn(target, fmt::runtime(failure), kept.error().message());
        }
    });
}

}  // namespace orlith::appliers
