#pragma once

#include <variant>

#include "api/pages.h"
#include "runtime/channel.h"
#include "vorn/geometry/geometry.h"
#include "workspace/confirmation/question.h"

// What the writing view tells the workspace, which handles every one.
namespace workspace::writing_view {

namespace events {

// A save that was to be announced ended well or found nothing to save, a live page's room became
// saved, or a live page's edits were kept when announced.
struct Saved {};
// The header's options button was pressed; the page options open anchored at these bounds.
struct OpenOptions {
    vorn::Bounds<vorn::Pixels> bounds;
};
struct ToggleChat {};
struct ToggleOutline {};
// An editor was opened on the page.
struct Opened {};
// An editor was opened, or its document changed (an edit, or a change taken in from the room).
struct Changed {};
// A save ended failed or stopped, or a save to be announced found autosave stopped.
struct SaveFailed {};
// A request failed because the sign-in session ended.
struct SessionEnded {};
// A new title was saved; the page record carries it.
struct Renamed {
    api::pages::Page page;
};
// The recovery screen's back button was pressed.
struct BackToProjects {};
// A recovery made a new page.
struct Created {
    api::pages::CreatedPage page;
};
// The recovery screen needs a yes-or-no answer, sent back on `answer`.
struct Confirm {
    confirmation::Question question;
    std::shared_ptr<runtime::OneshotSender<bool>> answer;
};

}  // namespace events

using WritingEvent = std::variant<events::Saved, events::OpenOptions, events::ToggleChat, events::ToggleOutline,
                                  events::Opened, events::Changed, events::SaveFailed, events::SessionEnded,
                                  events::Renamed, events::BackToProjects, events::Created, events::Confirm>;

}  // namespace workspace::writing_view
