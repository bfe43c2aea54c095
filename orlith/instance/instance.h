#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "orlith/deep_link.h"
#include "orlith/instance/activation_queue.h"
#include "util/error.h"

// One instance per deployment: the first launch takes a lock and listens on loopback; later
// launches hand their activations to it and exit.
namespace orlith::instance {

// What the owner holds for the run. Dropping it stops the listener, removes "endpoint.json" and
// releases the lock.
class Instance {
public:
    struct Owner;

    explicit Instance(std::unique_ptr<Owner> owner);
    Instance(Instance&&) noexcept;
    Instance& operator=(Instance&&) noexcept;
    ~Instance();

private:
    std::unique_ptr<Owner> owner_;
};

// Every activation was accepted by the running owner.
struct HandedOff {};

using Launch = std::variant<Instance, HandedOff>;

// Becomes the owner of `folder` or hands `activations` (never empty) to the owner that holds it.
// The owner's own activations go on the queue before its listener starts, so that they come first;
// those beyond the queue's room are dropped with a warning.
util::Result<Launch> launch(std::filesystem::path const& folder, deep_link::Protocol protocol, ActivationSender sender,
                            std::vector<Activation> activations);

// "<data folder>/instances/<identity>/<SHA-256 of the API address, lower-case hex>".
std::filesystem::path instance_folder(std::filesystem::path const& data_dir, std::string_view identifier,
                                      std::string_view api_url);

// Refuses a path that is itself a symbolic link; a path that does not exist passes.
util::Result<void> reject_link(std::filesystem::path const& path);

// One handoff attempt: every activation, in order, each over its own connection.
util::Result<void> hand_off(std::filesystem::path const& folder, std::span<Activation const> activations);

// Serves one accepted connection on the owner's side.
util::Result<void> accept(int socket, std::string_view secret, ActivationSender const& sender,
                          deep_link::Protocol protocol);

}  // namespace orlith::instance
