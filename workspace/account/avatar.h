#pragma once

#include <memory>

#include "util/shared_string.h"
#include "vorn/element/element.h"
#include "vorn/scene/image.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

// The writer's small round picture: the account's photo, or without one the initial of their name.
namespace workspace::account::avatar {

class ProfileAvatar {
public:
    ProfileAvatar(util::SharedString initial, std::shared_ptr<vorn::platform::Image const> photo)
        : initial_(std::move(initial)), photo_(std::move(photo))
    {
    }

    util::SharedString const& initial() const { return initial_; }
    std::shared_ptr<vorn::platform::Image const> const& photo() const { return photo_; }

    // A 1.5 rem circle in the active palette: the photo covering it, or the initial centred in it.
    // It carries no id and takes no input; owners build it anew from the account each frame.
    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;

private:
    util::SharedString initial_;
    std::shared_ptr<vorn::platform::Image const> photo_;
};

}  // namespace workspace::account::avatar
