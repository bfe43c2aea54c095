// The recovery copies of custom instructions.

#include "workspace/settings/voice/recovery/recovery.h"

#include "util/log.h"
#include "workspace/settings/voice/recovery/key.h"

namespace workspace::settings::voice::recovery {

namespace {

// The enumerator's value serves as the index into the two-element `generations` array, so it has
// to be 0 or 1.
std::size_t slot(ai_settings::Feature feature)
{
    return static_cast<std::size_t>(feature);
}

}  // namespace

InstructionsRecovery::InstructionsRecovery(local::LocalStore store, std::string user_id)
    : store_(std::move(store)), user_id_(std::move(user_id))
{
}

std::uint64_t InstructionsRecovery::edited(ai_settings::Feature feature) const
{
    // fetch_add returns the count before the addition, so the first edit gets 1. No lock is taken,
    // so numbering an edit does not wait for a store write in progress.
    return shared_->generations[slot(feature)].fetch_add(1) + 1;
}

void InstructionsRecovery::keep(ai_settings::Feature feature, std::string const& text, std::uint64_t generation) const
{
    std::scoped_lock const held(shared_->lock);
    // With 1, 2 and 3 handed out, only the job carrying 3 writes, in whatever order they run. An
    // edit numbered just after this check does no harm: its own job waits for the lock and then
    // overwrites this text.
    if (shared_->generations[slot(feature)].load() != generation) {
        return;
    }
    if (auto kept = store_.keep_setting(key(user_id_, feature), text); !kept) {
        util::log::warn(target, "a recovery copy of the instructions could not be kept: {}", kept.error().message());
    }
}

Recovered InstructionsRecovery::read() const
{
    Recovered found;
    for (auto const feature : ai_settings::features) {
        auto copy = store_.setting(key(user_id_, feature));
        if (!copy) {
            util::log::warn(target, "a recovery copy of the instructions could not be read: {}", copy.error().message());
            // A failed read leaves this feature's field empty and still lets the other one be
            // read.
            continue;
        }
        found.of(feature) = std::move(*copy);
    }
    return found;
}

void InstructionsRecovery::saved(ai_settings::Feature feature, std::string const& text) const
{
    std::scoped_lock const held(shared_->lock);
    auto const name = key(user_id_, feature);
    auto copy = store_.setting(name);
    // Nothing to do when no copy exists, or when it holds newer text: "A" confirmed while "B" is
    // kept leaves "B".
    if (copy && (!*copy || **copy != text)) {
        return;
    }
    // A failed read counts as a failure to forget, so both end in the one warning below.
    auto forgotten = copy ? store_.forget_setting(name) : local::LocalResult<void>(std::unexpected(std::move(copy.error())));
    if (!forgotten) {
        util::log::warn(target, "a saved recovery copy of the instructions could not be forgotten: {}", forgotten.error().message());
    }
}

}  // namespace workspace::settings::voice::recovery
