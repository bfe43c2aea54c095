#pragma once

#include <chrono>

#include "api/vael/command.h"
#include "vorn/app/app.h"
#include "workspace/local/local_store.h"
#include "companion/host/refused.h"

// The companion's commands on the writer's files: finding documents and reading one a window at a
// time. Each runs whole in a background job, since it blocks on the disk and the store.
namespace workspace::vael::actions {
class Executors;
}  // namespace workspace::vael::actions

namespace workspace::vael::computer {

// Keeps whether the writer's folders opened; a failure is logged, never the command's.
void keep_folders_allowed(local::LocalStore const& local, bool allowed);

[[nodiscard]] actions::Carried find_files(local::LocalStore const& local, api::vael::command::FindFiles const& asked,
                            std::chrono::system_clock::time_point now);
[[nodiscard]] actions::Carried read_file(local::LocalStore const& local, api::vael::command::ReadFile const& asked);

// Installs the rows of "find_files" and "read_file" in the companion's dispatcher.
void install(actions::Executors& rows);

}  // namespace workspace::vael::computer
