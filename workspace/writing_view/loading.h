#pragma once

#include <optional>
#include <string>
#include <variant>

#include "api/ids.h"
#include "api/pages.h"
#include "document/json_read.h"
#include "storage/drafts.h"
#include "connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/writing_view/recovery.h"

// Weighing a page read from the service against the draft of it kept on this computer. It reads
// (and may remove) the kept draft and parses both versions, so it runs on a background thread;
// the read-ahead cache runs it too, so that a page it hands over has already been weighed.
namespace workspace::writing_view::loading {

inline constexpr char const* target = "workspace::writing_view::loading";

// The page was read and parsed.
struct Decided {
    recovery::Opening opening;
    api::pages::Revision revision = 0;
};

// The service content was read but is not a document.
struct Unreadable {
    document::DocumentError error;
    std::string content;
    std::optional<storage::drafts::Draft> kept;
};

// The read failed.
struct Failed {
    connection::RequestError error;
    std::optional<storage::drafts::Draft> kept;
};

using Loaded = std::variant<Decided, Unreadable, Failed>;

// One page read and weighed, with the revision the service reported for the content.
struct ReadPage {
    Loaded loaded;
    api::pages::Revision revision = 0;
};

// Blocks on the local store. A kept draft that cannot be read counts as none; one that cannot be
// removed stays; both are logged and never stop the decision.
Loaded decide(connection::RequestResult<api::pages::PageContent> read, local::PageBackup const& backup);

// `decide` over content read successfully, paired with its revision.
ReadPage read_page(api::pages::PageContent content, local::PageBackup const& backup);

}  // namespace workspace::writing_view::loading
