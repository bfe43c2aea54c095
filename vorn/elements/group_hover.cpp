// The stacks of hover groups' hitboxes published while their subtrees paint.

#include "vorn/elements/group_hover.h"

#include "util/fatal.h"
#include "vorn/app/app.h"

namespace vorn {

void GroupHitboxes::push(util::SharedString const& name, HitboxId id, App& app)
{
    app.default_global<GroupHitboxes>().stacks_[name.str()].push_back(id);
}

void GroupHitboxes::pop(util::SharedString const& name, App& app)
{
    auto& stacks = app.default_global<GroupHitboxes>().stacks_;
    auto found = stacks.find(name.str());
    if (found == stacks.end()) {
        util::fatal(fmt::format("hover group {} popped without a push", name.view()));
    }
    if (!found->second.empty()) {
        found->second.pop_back();
    }
}

std::optional<HitboxId> GroupHitboxes::get(util::SharedString const& name, App& app)
{
    // Read without creating the global: looking a group up happens many times a frame.
    GroupHitboxes const* groups = app.try_global<GroupHitboxes>();
    if (!groups) {
        return std::nullopt;
    }
    auto found = groups->stacks_.find(name.str());
    if (found == groups->stacks_.end() || found->second.empty()) {
        return std::nullopt;
    }
    return found->second.back();
}

}  // namespace vorn
