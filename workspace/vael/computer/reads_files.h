#pragma once

#include "workspace/local/local_store.h"
#include "workspace/vael/computer_use/consent.h"

namespace workspace::vael::computer {

// "Files and notes" in the companion's settings: whether Vael may read the writer's files and notes.
inline constexpr computer_use::Switch reads_files_switch{"desktop:vael-reads-files", "workspace::vael::computer",
                                                         "Vael reads files"};

// Only the writer's explicit "on" counts. Blocks on the store.
bool reads_files(local::LocalStore const& local);

}  // namespace workspace::vael::computer
