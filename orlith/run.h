#pragma once

#include <functional>
#include <string>
#include <vector>

#include "orlith/deployment/configuration.h"
#include "orlith/instance/activation_queue.h"
#include "orlith/local_offset.h"
#include "util/error.h"

namespace orlith {

// What the rest of start-up receives once this process owns its deployment: the settings, both
// ends of the activation queue (the launch's own activations already on it) and the local offset.
struct Started {
    deployment::configuration::Configuration configuration;
    instance::ActivationSender sender;
    instance::ActivationReceiver receiver;
    LocalOffset offset;
};

// Runs the application once this process is the owner; returns when it is done.
using Runner = std::function<util::Result<void>(Started)>;

// The start-up road: settings, launch arguments, the single-instance lock; then `runner`, unless
// the launch was handed to the running instance or carried only refused links.
util::Result<void> run(LocalOffset offset, std::vector<std::string> const& arguments, Runner const& runner);

// The process entry: 0 on success; on failure one error line "Orlith could not start: ..." and 1.
int main(int argc, char** argv, Runner const& runner);

}  // namespace orlith
