#pragma once

#include <cstdint>
#include <filesystem>

#include "vorn/app/app.h"
#include "workspace/transfers/import/import.h"

// One accepted file's way to the service: read (never more than the limit allows), hashed, sent as
// a multipart upload; and one uploaded file's start, followed until it has its pages.
namespace workspace::transfers::import_::upload {

// "The selected file is larger than 20 MiB."
util::SharedString too_large(std::uint64_t max_file_bytes);

// Uploads the file at `path` for the file `id` of the dialog; ends when its row is `Uploaded` or
// `Failed`, or the dialog is gone.
vorn::Task<void> upload(vorn::WeakEntity<ImportDialog> dialog, connection::Connection connection,
                        ImportDestination destination, std::uint64_t id, std::filesystem::path path,
                        std::uint64_t max_file_bytes, vorn::AsyncApp cx);

// Starts the uploaded `operation` of the file `id` and follows it to its end.
vorn::Task<void> import_one(vorn::WeakEntity<ImportDialog> dialog, connection::Connection connection,
                            TransferOperation operation, std::uint64_t id, vorn::AsyncApp cx);

}  // namespace workspace::transfers::import_::upload

namespace workspace::transfers::import_ {
using upload::too_large;
}  // namespace workspace::transfers::import_
