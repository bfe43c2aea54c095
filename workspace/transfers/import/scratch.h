#pragma once

#include <filesystem>
#include <vector>

#include "util/error.h"

namespace vorn {
template <typename T>
class Context;
}  // namespace vorn

// The companion hands the import dialog files by path. Those paths come from a service command,
// so one passes only when it names a file inside that import's own scratch folder (the system's
// temporary folder, "orlith-imports", the import's UUID), where the companion copied what the
// writer agreed to import; a path that leaves the folder, by "..", by a symlink or by naming
// somewhere else, is turned away.
namespace workspace::transfers::import_ {

class ImportDialog;

// Where every import's scratch folder lives.
std::filesystem::path scratch_root();

// The file `path` names, with every link resolved, when it is a regular file inside
// `scratch_folder`, itself an import's scratch folder under `scratch_root`; else why not.
util::Result<std::filesystem::path> inside_scratch(std::filesystem::path const& scratch_folder,
                                                   std::filesystem::path const& path);

// Adds the companion's files to the dialog, all of them or, when any is turned away, none
// (import.cpp).
util::Result<void> add_scratch_files(ImportDialog& dialog, std::filesystem::path const& scratch_folder,
                                     std::vector<std::filesystem::path> const& paths, vorn::Context<ImportDialog>& cx);

}  // namespace workspace::transfers::import_
