// How edits and save outcomes move a page's save status.

#include "workspace/writing_view/autosave.h"

namespace workspace::autosave {

// Moves a page's save status through edits, the start of a save and its outcome. An edit during
// Saving sets edited_again, which start_saving clears and settle reads to choose between Saved and
// another save.
AfterEdit Autosave::edit()
{
    bool const notify = !std::holds_alternative<Edited>(status) && !std::holds_alternative<Saving>(status);
    if (live) {
        // On a live page an edit does not clear a failure.
        if (!std::holds_alternative<Failed>(status)) {
            status = Edited{};
        }
        return {true, notify};
    }
    if (std::holds_alternative<Saving>(status)) {
        edited_again = true;
        return {false, false};
    }
    if (std::holds_alternative<Stopped>(status)) {
        return {false, true};
    }
    status = Edited{};
    return {true, notify};
}

void Autosave::start_saving()
{
    status = Saving{};
    edited_again = false;
}

FollowUp Autosave::settle(SaveResult const& result, bool snapshot_current)
{
    if (live) {
        return FollowUp::Nothing;
    }
    if (auto const* saved = std::get_if<Succeeded>(&result)) {
        base_revision = saved->revision;
        // If the writer typed while revision 7 was being saved, base_revision becomes 7, yet the
        // status returns to Edited and the answer is SaveAgain.
        bool const newer_edits = edited_again || !snapshot_current;
        status = newer_edits ? Status{Edited{}} : Status{Saved{}};
        return newer_edits ? FollowUp::SaveAgain : FollowUp::Saved;
    }
    if (auto const* failed = std::get_if<FailedWith>(&result)) {
        status = Failed{failed->message};
    } else {
        status = Stopped{std::get<StoppedWith>(result).message};
    }
    return FollowUp::Failed;
}

}  // namespace workspace::autosave
