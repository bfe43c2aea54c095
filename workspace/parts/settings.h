#pragma once

#include <optional>

#include "vorn/app/app.h"
#include "workspace/settings/settings.h"

namespace workspace::parts {

// The settings view, made the first time the settings are shown and kept for the workspace's life,
// with the workspace's subscription to what it reports.
struct Settings {
    struct Kept {
        vorn::Entity<settings::Settings> view;
        vorn::Subscription subscription;
    };
    std::optional<Kept> kept;
};

}  // namespace workspace::parts
