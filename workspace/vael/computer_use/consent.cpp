// The writer's consent to a computer-use feature.

#include "workspace/vael/computer_use/consent.h"

#include <string>

#include "util/log.h"

namespace workspace::vael::computer_use {

bool consented(local::LocalStore const& local, Switch const& feature)
{
    auto const stored = local.setting(feature.key);
    // A failed read is logged and counts as no consent, so callers can't tell it from a refusal.
    if (!stored) {
        util::log::warn(feature.target, "whether {} could not be read on this computer: {}", feature.subject, stored.error());
        return false;
    }
    // An empty optional equals no string, so an unset switch gives false. The match is exact: "ON"
    // or "on " gives false as well.
    return *stored == on;
}

bool keep(local::LocalStore const& local, Switch const& feature, bool allowed)
{
    auto const kept = local.keep_setting(std::string(feature.key), std::string(allowed ? on : off));
    if (!kept) {
        util::log::warn(feature.target, "whether {} could not be kept on this computer: {}", feature.subject, kept.error());
    }
    return kept.has_value();
}

}  // namespace workspace::vael::computer_use
