#pragma once

#include <string_view>
#include <variant>

#include "api/ids.h"
#include "util/shared_string.h"

// The save status of an open page and how edits and save outcomes move it. The view carries out
// what these answers say (debounces, saves, events); the decisions live here so that they can be
// read in one place.
namespace workspace::autosave {

using api::pages::Revision;

struct Saved {
    bool operator==(Saved const&) const = default;
};
struct Edited {
    bool operator==(Edited const&) const = default;
};
struct Saving {
    bool operator==(Saving const&) const = default;
};
// What a failed save says while the service cannot be reached and the edits are kept on this
// computer, for a live page's room and a page saved whole alike.
inline constexpr std::string_view offline =
    "You're offline. Your edits are kept on this computer and save when you're back online.";

struct Failed {
    util::SharedString message;
    bool operator==(Failed const&) const = default;
};
struct Stopped {
    util::SharedString message;
    bool operator==(Stopped const&) const = default;
};
using Status = std::variant<Saved, Edited, Saving, Failed, Stopped>;

// What a save came to.
struct Succeeded {
    Revision revision = 0;
    bool proposal_recorded = false;
};
// Any failure but the two that stop autosave; the next edit or save tries again.
struct FailedWith {
    util::SharedString message;
};
// The service refused because the page changed there or is live: saving again would not help.
struct StoppedWith {
    util::SharedString message;
};
using SaveResult = std::variant<Succeeded, FailedWith, StoppedWith>;

struct AfterEdit {
    bool debounce = false;
    bool notify = false;
};

// What the view does once a save's outcome moved the status.
enum class FollowUp {
    // Edits came during the save, or the editor moved past the saved snapshot: save again.
    SaveAgain,
    Saved,
    Failed,
    // The page went live meanwhile, or the save is still outrun: nothing now.
    Nothing,
};

struct Autosave {
    Status status = Saved{};
    // An edit came while `Saving`.
    bool edited_again = false;
    // The service revision the editor's document rests on; the expected revision of the next save.
    Revision base_revision = 0;
    // Edits go through the live room.
    bool live = false;

    AfterEdit edit();
    // Whether `begin_save` would send a save now.
    bool due() const { return std::holds_alternative<Edited>(status) || std::holds_alternative<Failed>(status); }
    void start_saving();
    // `snapshot_current`: the editor still holds the document that was saved. A status that moved
    // while the save was under way only becomes `Saved` when nothing was edited since.
    FollowUp settle(SaveResult const& result, bool snapshot_current);
};

}  // namespace workspace::autosave
