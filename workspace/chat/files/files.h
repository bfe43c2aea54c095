#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/chat_files.h"
#include "vorn/app/app.h"
#include "vorn/elements/scroll_handle.h"

// The files a chat saved on the service, as the chat panel knows them: the open session's list and
// the dialog that reads one of them. Nothing is kept per session; a change of session throws the
// list away.
namespace workspace::chat::files {

inline constexpr std::string_view log_target = "workspace::chat::files";

using Entries = std::vector<api::chat_files::ChatFileEntry>;

namespace listing {
// Nothing listed for the open session (or none is open).
struct NotLoaded {
    friend bool operator==(NotLoaded const&, NotLoaded const&) = default;
};
// A listing under way; the entries on show when it started stay on show.
struct Loading {
    std::optional<Entries> entries;
    friend bool operator==(Loading const&, Loading const&) = default;
};
struct Listed {
    Entries entries;
    friend bool operator==(Listed const&, Listed const&) = default;
};
// The service has no files for this conversation (it answered 404).
struct Unavailable {
    friend bool operator==(Unavailable const&, Unavailable const&) = default;
};
// The last listing failed; the entries on show before it stay.
struct Failed {
    std::optional<Entries> entries;
    friend bool operator==(Failed const&, Failed const&) = default;
};
}  // namespace listing
using Listing = std::variant<listing::NotLoaded, listing::Loading, listing::Listed, listing::Unavailable, listing::Failed>;

// The entries a listing shows; none for `NotLoaded`, `Unavailable` and a first listing.
[[nodiscard]] Entries const* on_show(Listing const& listing);

namespace file_state {
// A read under way; the file shown when it started stays on show.
struct Loading {
    std::optional<api::chat_files::ChatFile> file;
    friend bool operator==(Loading const&, Loading const&) = default;
};
struct Loaded {
    api::chat_files::ChatFile file;
    friend bool operator==(Loaded const&, Loaded const&) = default;
};
struct Failed {
    friend bool operator==(Failed const&, Failed const&) = default;
};
}  // namespace file_state
using FileState = std::variant<file_state::Loading, file_state::Loaded, file_state::Failed>;

// The file a state shows: the loaded one, or the one kept while it is read again.
[[nodiscard]] api::chat_files::ChatFile const* shown(FileState const& state);

struct SelectedFile {
    FileState state = file_state::Loading{};
    std::string file_id;
    // Dropping it cancels the read.
    std::optional<vorn::Task<void>> read_task;
};

struct FilesDialog {
    std::optional<SelectedFile> selected;
    // The dialog's body tracks it.
    vorn::FocusHandle focus;
    // Where focus goes back when the dialog closes.
    std::optional<vorn::FocusHandle> restore_focus;
    // The list's scrolling: only the rows in view are built.
    vorn::ScrollHandle list_scroll;
};

struct ChatFiles {
    Listing listing = listing::NotLoaded{};
    std::optional<FilesDialog> dialog;
    // Dropping it cancels the listing.
    std::optional<vorn::Task<void>> listing_task;

    // Another session became the open one: its list is not ours, and the dialog closes without
    // moving focus.
    void reset()
    {
        listing = listing::NotLoaded{};
        dialog.reset();
    }
};

}  // namespace workspace::chat::files
