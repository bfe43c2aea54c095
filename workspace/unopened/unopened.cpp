// A project or page the workspace could not open.

#include "workspace/unopened/unopened.h"

namespace workspace::unopened {

api::projects::ProjectId const& Unopened::project() const
{
    return std::visit([](auto const& v) -> api::projects::ProjectId const& { return v.project; }, value);
}

bool Unopened::matches(std::optional<Opening> const& opening) const
{
    if (!opening || opening->project != project()) {
        return false;
    }
    if (auto const* page = std::get_if<Page>(&value)) {
        return opening->page == std::string_view(page->page);
    }
    return true;
}

}  // namespace workspace::unopened
