// What start-up receives once this process owns its deployment.

#include "orlith/run.h"

#include "orlith/instance/instance.h"
#include "orlith/launch_arguments.h"
#include "util/log.h"
#include "util/try.h"

namespace orlith {

// Takes the process from settings to the runner in a fixed order: the configuration comes first
// because it supplies both the protocol for reading the arguments and the values that name the
// instance folder. Having no activations, or handing them off, counts as success without the
// runner being called. main wraps this and turns the result into an exit code.
util::Result<void> run(LocalOffset offset, std::vector<std::string> const& arguments, Runner const& runner)
{
    using deployment::configuration::Configuration;
    auto configuration = Configuration::load();
    ORLITH_TRY(configuration);
    auto [sender, receiver] = instance::activation_queue();
    auto activations = read_launch_arguments(arguments, configuration->protocol);
    if (activations.empty()) {
        return {};
    }
    auto const folder =
        instance::instance_folder(configuration->data_dir, configuration->identifier, configuration->api_url.text());
    auto launched = instance::launch(folder, configuration->protocol, sender, std::move(activations));
    ORLITH_TRY(launched);
    if (std::holds_alternative<instance::HandedOff>(*launched)) {
        return {};
    }
    // The instance is held until the runner returns; dropping it closes the listener and the lock.
    auto const owner = std::move(std::get<instance::Instance>(*launched));
    return runner(Started{std::move(*configuration), std::move(sender), std::move(receiver), offset});
}

int main(int argc, char** argv, Runner const& runner)
{
    LocalOffset const offset = local_offset();
    util::log::init();
    std::vector<std::string> arguments;
    // Skips the program name; with an argc of 1 the vector is empty and run is still called.
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    auto const result = run(offset, arguments, runner);
    if (!result) {
        util::log::error("orlith", "Orlith could not start: {:#}", result.error());
        // Flushed before returning so the error line is written out before the process ends.
        util::log::flush();
        return 1;
    }
    return 0;
}

}  // namespace orlith
