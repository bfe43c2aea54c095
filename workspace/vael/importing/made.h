#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <string>

#include "api/vael/command.h"
#include "computer/notes.h"
#include "workspace/local/local_store.h"
#include "companion/host/refused.h"

// The first half of the companion's "import_file" and "import_note": the file the import dialog is
// handed, made in a scratch folder of the import's own.
namespace workspace::vael::importing {

struct Made {
    // The file for the dialog, always inside the scratch folder.
    std::filesystem::path path;
    // How the summary names what was imported: "“Letters.rtf”".
    std::string label;
};

// A new scratch folder path, not yet created: the system's temporary folder, "orlith-imports" and
// a new random UUID.
std::filesystem::path scratch();

// The writer's file of the command, prepared in `folder`. Blocks on the disk and the store.
[[nodiscard]] std::expected<Made, std::unique_ptr<actions::Refused>> prepare_file(local::LocalStore const& local,
                                                                    api::vael::command::ImportFile const& asked,
                                                                    std::filesystem::path const& folder);

// The note of the command as a Word document made in `folder`. Blocks on the notes host and the disk.
[[nodiscard]] std::expected<Made, std::unique_ptr<actions::Refused>> prepare_note(local::LocalStore const& local,
                                                                    api::vael::command::ImportNote const& asked,
                                                                    std::filesystem::path const& folder,
                                                                    std::optional<::computer::notes::Host> const& host);

}  // namespace workspace::vael::importing
