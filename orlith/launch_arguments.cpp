// Reading the launch arguments.

#include "orlith/launch_arguments.h"

#include "util/url.h"
#include "util/utf8.h"

namespace orlith {

std::vector<instance::Activation> read_launch_arguments(std::span<std::string const> arguments,
                                                        deep_link::Protocol protocol)
{
    std::vector<instance::Activation> activations;
    bool link_given = false;
    for (auto const& argument : arguments) {
        if (!util::utf8::is_valid(argument)) {
            continue;
        }
        auto const url = util::url::Url::parse(argument);
        if (!url || !deep_link::protocol_named(url->scheme())) {
            continue;
        }
        // A link of either deployment counts as given, so that a launch by another deployment's
        // link alone does not start this one.
        link_given = true;
        if (argument.size() <= launch_link_limit && deep_link::parse(argument, protocol)) {
            activations.push_back(instance::Activation::open_url(argument));
        }
    }
    if (!link_given) {
        activations.push_back(instance::Activation::activate());
    }
    return activations;
}

}  // namespace orlith
