// The workspace's settings view, made once.

#include "workspace/parts/parts.h"

namespace workspace {

std::optional<vorn::Entity<settings::Settings>> Workspace::kept_settings() const
{
    return settings_->kept ? std::optional(settings_->kept->view) : std::nullopt;
}

}  // namespace workspace
