#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "api/document_transfers/operations.h"
#include "vorn/app/app.h"
#include "workspace/transfers/import/import.h"
#include "companion/host/refused.h"
#include "workspace/vael/importing/made.h"

namespace workspace {
class Workspace;
}  // namespace workspace

// The second half of the companion's imports: the prepared file handed to the workspace's own
// import dialog, which is then driven as the writer would drive it and watched until the service
// made the pages.
namespace workspace::vael::importing {

inline constexpr std::string_view target = "workspace::vael::importing";

inline constexpr std::chrono::seconds upload_limit{180};
inline constexpr std::chrono::seconds pages_limit{900};
inline constexpr std::chrono::milliseconds look{200};

using Refusal = std::unique_ptr<actions::Refused>;
using Progress = workspace::transfers::import_::Progress;
using api::document_transfers::operations::ImportResult;

// What the dialog showed before this import began: a finished import shown then is not this
// one's, and reads as no change, or a dialog that keeps showing it would be waited on for ever.
struct Followed {
    vorn::Entity<workspace::transfers::import_::ImportDialog> dialog;
    std::optional<Progress> earlier;
};

// The dialog's next progress once it differs from now, or is failed or finished; the refusal when
// nothing changed within `limit` or the writer closed the dialog.
vorn::Task<std::expected<Progress, Refusal>> follow(vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx,
                                                   Followed followed, std::chrono::milliseconds limit);

// Opens the import dialog on the project (a new project without one), adds the made file, points
// the companion at the dialog, presses Import once the file is uploaded and waits for the pages:
// the import's id with its result.
vorn::Task<std::expected<std::pair<std::string, ImportResult>, Refusal>> import(vorn::WeakEntity<Workspace> self,
                                                                                 vorn::AsyncWindowContext cx,
                                                                                 std::optional<std::string> project_id,
                                                                                 std::filesystem::path folder, Made made);

// The words for the pages made: "no new pages", "1 page, “Arrival”", "3 pages, starting with page 4".
std::string pages(std::optional<api::document_transfers::operations::ImportedPage> const& first, std::size_t count);

// Removes the scratch folder in the background; only a failure other than its absence is logged.
void remove_scratch(vorn::AsyncWindowContext const& cx, std::filesystem::path folder);

}  // namespace workspace::vael::importing
