#pragma once

#include <memory>
#include <optional>

#include "runtime/channel.h"
#include "vorn/app/app.h"
#include "vorn/base/focus.h"
#include "workspace/confirmation/question.h"

// The workspace's one open yes-or-no question. `Workspace::confirm` opens it and hands the asker a
// task of the answer; `Workspace::answer_confirmation` settles it and gives the focus back;
// `Workspace::render_confirmation` draws it.
namespace workspace::confirmation {

struct Confirmation {
    // What had the keyboard focus when the question was asked.
    std::optional<vorn::FocusHandle> restore;
    // Dropped unsent, the asker reads no.
    runtime::OneshotSender<bool> answer;
    // Expires once the asker stopped waiting for the answer.
    std::weak_ptr<void const> asker;
    Question question;
    // The confirm button tracks it, so that Enter confirms at once.
    vorn::FocusHandle focus;
};

// The asker's side: the answer once given, no when the question went unanswered. `waiting` lives
// as long as the asker waits.
vorn::Task<bool> answer_of(runtime::OneshotReceiver<bool> answer, std::shared_ptr<void const> waiting);

}  // namespace workspace::confirmation
