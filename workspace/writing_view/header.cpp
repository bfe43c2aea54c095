#include "workspace/writing_view/header.h"

namespace workspace::writing_view::header {

std::vector<Status> statuses(bool checks_running, autosave::Status const& save, bool flashing)
{
    std::vector<Status> shown;
    if (checks_running) {
        shown.push_back({Status::Kind::InProgress, "Running checks"});
    }
    if (std::holds_alternative<autosave::Failed>(save) || std::holds_alternative<autosave::Stopped>(save)) {
        shown.push_back({Status::Kind::Failed, "Save failed"});
    } else if (std::holds_alternative<autosave::Saving>(save)) {
        shown.push_back({Status::Kind::InProgress, "Saving"});
    } else if (std::holds_alternative<autosave::Saved>(save) && flashing && !checks_running) {
        shown.push_back({Status::Kind::Done, "Saved"});
    }
    return shown;
}

}  // namespace workspace::writing_view::header
