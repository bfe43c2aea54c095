#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/error.h"

namespace vorn_linux {

// Starts a program by argv (found on PATH when the name has no "/"), never through a shell, with
// the standard streams inherited. Answers the child's pid.
util::Result<int> spawn_program(std::vector<std::string> const& argv);

// Runs a program by argv and waits for it; answers its exit status and what it wrote to its
// standard output (its standard error goes to ours).
struct ProgramOutput {
    int status = 0;
    std::string output;
};
util::Result<ProgramOutput> run_program(std::vector<std::string> const& argv);

// Waits for a child started by `spawn_program`; answers its exit status.
util::Result<int> wait_program(int pid);

// The executable file `name` stands for on PATH, as `spawn_program` would find it; none when no
// folder of PATH has it.
std::optional<std::filesystem::path> find_on_path(std::string_view name);

}  // namespace vorn_linux
