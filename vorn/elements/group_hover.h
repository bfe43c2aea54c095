#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include <boost/container/small_vector.hpp>

#include "util/shared_string.h"
#include "vorn/input/hitbox.h"

namespace vorn {

class App;

// The hitboxes of the named hover groups being painted: an element that names a group publishes
// its hitbox while its subtree paints, so that descendants can style themselves by the group's
// hover. An application global; the stacks are empty between frames.
class GroupHitboxes {
public:
    static void push(util::SharedString const& name, HitboxId id, App& app);
    // Pops the name's top hitbox; popping a name never pushed stops the program.
    static void pop(util::SharedString const& name, App& app);
    static std::optional<HitboxId> get(util::SharedString const& name, App& app);

private:
    std::unordered_map<std::string, boost::container::small_vector<HitboxId, 1>> stacks_;
};

}  // namespace vorn
