#pragma once

#include <optional>
#include <string>
#include <variant>

#include "api/ids.h"
#include "document/document.h"
#include "storage/drafts.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"

// What the recovery screen holds of a page that could not be opened safely: every version, so that
// nothing is lost whatever the writer chooses.
namespace workspace::writing_view::recovery_screen {

// The kept draft rests on another revision than the saved one.
struct Conflict {
    storage::drafts::Draft kept;
    document::Document draft;
};
// The kept draft's content is not a document.
struct Unreadable {
    storage::drafts::Draft kept;
};
using Kept = std::variant<Conflict, Unreadable>;

struct KeptVersions {
    Kept kept;
    document::Document saved;
    api::pages::Revision revision = 0;
};

// The page was not read, or not as a document.
struct Unloaded {
    // The service's content text as received, when it was received.
    std::optional<std::string> original;
    std::optional<storage::drafts::Draft> kept;
    // Why the page is here.
    util::SharedString problem;
};

using Retained = std::variant<KeptVersions, Unloaded>;

struct RecoveryScreen {
    Retained retained;
    // The recovery file being saved.
    std::optional<vorn::Task<void>> saving;
    // The writer-facing text of the last failed action, and of the last finished download.
    std::optional<util::SharedString> problem;
    std::optional<util::SharedString> notice;
};

}  // namespace workspace::writing_view::recovery_screen
