// The dock's own rules: which of the field, the launcher and the follow-up shows, and the marks
// that go again after a while.
#include "companion/dock/dock.h"

#include "companion/vael.h"

namespace workspace::vael::dock {

Dock::Dock() : launcher_(LauncherState::Resting) {}

void Dock::open_follow_up()
{
    launcher_ = LauncherState::Resting;
    follow_up_open_ = true;
}

void Dock::settle()
{
    follow_up_open_ = false;
    launcher_ = LauncherState::Resting;
}

bool Dock::hover(bool over)
{
    if (!launcher_) {
        return false;
    }
    launcher_ = over ? LauncherState::Hovered : LauncherState::Left;
    return true;
}

void Dock::float_field(bool has_draft)
{
    if (!launcher_) {
        follow_up_open_ = has_draft;
        launcher_ = LauncherState::Resting;
    }
}

void Dock::mark_copied(std::string run_id, vorn::Task<void> clearing)
{
    copied_ = std::move(run_id);
    copied_clearing_ = std::move(clearing);
}

}  // namespace workspace::vael::dock
