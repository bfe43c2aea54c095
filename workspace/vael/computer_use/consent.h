#pragma once

#include <string_view>

#include "workspace/local/local_store.h"

// The writer's consent to one computer-use feature on this computer. This desktop has no system
// permission behind the features, so the stored answer is the only gate: nothing but an explicit
// "on" lets a remote companion act, and an unset, unknown or unreadable value keeps it out.
namespace workspace::vael::computer_use {

struct Switch {
    std::string_view key;
    // Where its failures are logged, and what they are about ("Vael uses apps").
    std::string_view target;
    std::string_view subject;
};

inline constexpr std::string_view on = "on";
inline constexpr std::string_view off = "off";

// Blocks on the store: run it in a background job.
bool consented(local::LocalStore const& local, Switch const& feature);
// Keeps the writer's answer; false, logged, when it could not be kept. Blocks on the store.
bool keep(local::LocalStore const& local, Switch const& feature, bool allowed);

}  // namespace workspace::vael::computer_use
