#pragma once

#include <string>

#include "vorn/elements/div.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

// The Support section, which the settings window draws itself, and the deployment's two addresses
// the settings open.
namespace workspace::settings::support {

// Set at start-up from the deployment (ORLITH_SUPPORT_EMAIL, ORLITH_PRIVACY_URL).
struct Addresses {
    std::string support_email;
    std::string privacy_url;
};

// The deployment's addresses; empty ones where start-up set none, which open nothing.
Addresses const& addresses(vorn::App const& app);

// "Contact" opens a new message to the support address in the writer's mail application.
vorn::AnyElement render(vorn::Window& window, vorn::App& app);

}  // namespace workspace::settings::support
