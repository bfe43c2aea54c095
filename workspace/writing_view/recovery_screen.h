#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "api/ids.h"
#include "api/pages.h"
#include "document/document.h"
#include "storage/drafts.h"
#include "util/shared_string.h"
#include "ui/button.h"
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

// The texts the screen can show, each under its own disclosure.
enum class Source { LocalDraft, SavedVersion, StoredContent };

// The disclosure's element id; the shown text's id is this followed by "-text".
std::string_view source_id(Source source);

// The one operation under way; while it runs the retry, recovering and using the saved version do
// nothing, but downloading and the disclosures still work.
struct Recovering {
    vorn::Task<void> task;
};
struct Discarding {
    vorn::Task<void> task;
};
struct Retrying {
    vorn::Task<void> task;
};
using Pending = std::variant<Recovering, Discarding, Retrying>;

struct RecoveryScreen {
    Retained retained;
    std::optional<Pending> pending;
    // The open disclosures with the text each shows, in the order they were opened.
    std::vector<std::pair<Source, util::SharedString>> sources;
    // A page made from the kept draft whose draft could not be forgotten afterwards: pressing
    // "Recover as a new page" again only forgets the draft, so that no second page is made.
    std::optional<api::pages::CreatedPage> recovered;
    // The recovery file being saved.
    std::optional<vorn::Task<void>> saving;
    // The writer-facing text of the last failed action, and of the last finished download.
    std::optional<util::SharedString> problem;
    std::optional<util::SharedString> notice;
};

// The "Back to Projects" button.
ui::button::Button back_to_projects(bool disabled, ui::press::ClickHandler click);

}  // namespace workspace::writing_view::recovery_screen
