// The project a place belongs to.

#include "workspace/navigation/place.h"

namespace workspace::navigation {

ProjectId const* Place::project() const
{
    return std::visit(
        []<typename Kind>(Kind const& kind) -> ProjectId const* {
            if constexpr (requires { kind.project; }) {
                return &kind.project;
            } else {
                return nullptr;
            }
        },
        value);
}

bool Place::belongs_to(ProjectId const& project) const
{
    auto const* own = this->project();
    return own != nullptr && *own == project;
}

}  // namespace workspace::navigation
