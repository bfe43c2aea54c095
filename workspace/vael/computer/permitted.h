#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <string_view>

#include "computer/error.h"
#include "workspace/local/local_store.h"
#include "companion/host/refused.h"

// What every command on the writer's files checks and how its failures reach the companion.
namespace workspace::vael::computer {

using Checked = std::expected<std::filesystem::path, std::unique_ptr<actions::Refused>>;

// The home folder, when the writer let Vael read files; the refusal otherwise. Blocks on the store.
[[nodiscard]] Checked permitted(local::LocalStore const& local);

// The refusal of a failed read or search: "Vael couldn't do that: {}." with the error's code.
std::unique_ptr<actions::Refused> failed(::computer::ComputerError const& error);

// The file a command names: "~", "~/…" and absolute paths as the home folder's; any other text is
// refused before anything is opened, since it would be read against whatever folder this program
// runs in.
[[nodiscard]] std::expected<std::filesystem::path, ::computer::ComputerError> resolved(std::string_view path,
                                                                         std::filesystem::path const& home);

}  // namespace workspace::vael::computer
