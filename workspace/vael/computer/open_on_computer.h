#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "api/vael/submission.h"
#include "computer/desktop/open_app.h"
#include "workspace/local/local_store.h"

namespace workspace::vael::computer {

// How long a request waits to learn what is open on this computer.
inline constexpr std::chrono::milliseconds open_apps_limit{400};

// What is open on this computer for a request: nothing unless the writer lets Vael read files or
// use apps, and nothing when the listing takes longer than `limit` (a slow application must not
// hold the writer's message). Blocks its caller, so it runs on the background executor.
std::vector<api::vael::OpenApp> open_on_computer(local::LocalStore const& local,
                                                 std::function<std::vector<::computer::open::OpenApp>()> const& list,
                                                 std::chrono::milliseconds limit = open_apps_limit);

}  // namespace workspace::vael::computer
