#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "util/shared_string.h"
#include "vorn/element/element.h"
#include "vorn/elements/div.h"
#include "workspace/writing_view/autosave.h"

// The header above the page.
namespace vorn {
class App;
}

namespace workspace::writing_view::header {

struct Status {
    // Running work shimmers; a finished or failed save is plain text in its own colour.
    enum class Kind { InProgress, Done, Failed };
    Kind kind;
    util::SharedString text;

    bool operator==(Status const&) const = default;
};

// The save status entries, in order: "Running checks" while checks run, then the save's own.
// "Saved" shows only during its flash, and not over running checks; a failure's message stays out
// of the header.
std::vector<Status> statuses(bool checks_running, autosave::Status const& save, bool flashing);

// One element per status, in order, each with its text as its id.
std::vector<vorn::AnyElement> save_status(std::vector<Status> const& statuses, vorn::App& app);

// "1 word", else the count and " words".
util::SharedString word_count(std::size_t words);

// What the band above the page shows.
struct Shown {
    util::SharedString project_title;
    util::SharedString page_title;
    std::vector<Status> statuses;
    // None when no editor is open or the writer turned the count off.
    std::optional<std::size_t> words;
};

// The band above the page: the breadcrumb (project, then page), the save status and the word count.
vorn::Div band(Shown shown, vorn::App& app);


}  // namespace workspace::writing_view::header
