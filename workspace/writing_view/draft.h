#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "api/pages.h"
#include "assist/checks/checks.h"
#include "document/document.h"
#include "editor/editor.h"
#include "runtime/channel.h"
#include "runtime/instant.h"
#include "storage/drafts.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "workspace/writing_view/autosave.h"
#include "workspace/writing_view/live.h"
#include "workspace/writing_view/word_count.h"

// The editing state of one opened document: its editor, its save status and the tasks that keep
// and save it.
namespace workspace::writing_view::draft {

inline constexpr char const* target = "workspace::writing_view::draft";

// The outcome handed to a caller that waits for a save.
struct SaveReport {
    struct Saved {
        bool proposal_recorded = false;
        bool operator==(Saved const&) const = default;
    };
    struct NotSaved {
        util::SharedString message;
        bool operator==(NotSaved const&) const = default;
    };
    std::variant<Saved, NotSaved> outcome;

    bool operator==(SaveReport const&) const = default;
};

// A caller waiting for the outcome of the next save, with the proof that the save carries an
// accepted proposal.
struct Reported {
    std::optional<api::pages::ProposalProof> proof;
    runtime::OneshotSender<SaveReport> sender;

    // Consumes the report.
    void answer(SaveReport report) &&;
};

// The page-content form of a document: what is saved to the service and kept as the local draft.
std::string payload(document::Document const& document);

struct Draft {
    vorn::Entity<editor::Editor> editor;
    vorn::Subscription edits;
    // The page's words as the header shows them, kept as the editor changes: the header does not
    // read the editor, so a keystroke that leaves the count as it was draws the editor alone.
    std::size_t words = 0;
    vorn::Subscription words_watch;
    // The count's label, a view of its own, and the size the header last laid it out at: a new
    // count whose label keeps that size draws the label alone.
    vorn::Entity<word_count::WordCount> word_count;
    vorn::Size<vorn::Pixels> word_count_size;
    // The page's editorial checks, beside the page; none without the assist features.
    std::optional<vorn::Entity<assist::checks::Checks>> checks;
    // Keeps `checks_running` as the checks run.
    std::optional<vorn::Subscription> checks_watch;
    bool checks_running = false;
    autosave::Autosave autosave;
    // The wait after the last edit before a save begins.
    std::optional<vorn::Task<void>> debounce;
    std::optional<vorn::Task<void>> saving;
    // A keep of the edits on this computer alone. Kept apart from `saving`, so that a keep never
    // cancels a save in flight.
    std::optional<vorn::Task<void>> keep_task;
    std::optional<Reported> report;
    // The next save's outcome goes to the workspace even when nobody else waits.
    bool announce = false;
    // The local draft last kept for this editing state and not yet retired.
    std::optional<storage::drafts::DraftWrite> kept_write;
    runtime::Instant opened_at;
    // Present from the moment the page starts joining its live room until it leaves live.
    std::unique_ptr<live::Live> live;
    // Names the editor's document version, with the editor's change count, for the companion.
    // A random version-4 UUID.
    std::string session_id;
};

}  // namespace workspace::writing_view::draft
