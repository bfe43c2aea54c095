#pragma once

#include <optional>
#include <string>

#include "api/ids.h"
#include "document/document.h"
#include "workspace/writing_view/recovery_screen.h"

// The file the writer downloads from the recovery screen: every version of a page that could not
// be opened safely, to keep outside the application.
namespace workspace::writing_view::recovery_file {

struct RecoveryFile {
    std::string page_id;
    // From a kept draft that conflicts.
    std::optional<std::string> project_id;
    std::optional<api::pages::Revision> expected_revision;
    std::optional<document::Document> content;
    // The service's version: the saved document as compact document JSON, or the content text as
    // received for a page that did not load.
    std::optional<std::string> original_stored_content;
    // The kept draft's content text as stored.
    std::optional<std::string> original_browser_draft;

    static RecoveryFile of(std::string page_id, recovery_screen::Retained const& retained);
    // JSON with two-space indentation; absent members are left out.
    std::string to_bytes() const;
};

// "orlith-draft-" + the name + ".json".
std::string file_name(std::string_view name);

}  // namespace workspace::writing_view::recovery_file
