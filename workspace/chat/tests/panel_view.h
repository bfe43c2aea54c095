#pragma once

#include "workspace/chat/panel.h"
#include "workspace/chat/state.h"

namespace workspace::chat {

// What the panel keeps, for the tests and benchmarks that set up or check a state no operation
// reaches or shows (a session already open, the transcript's rows, a flow under way).
struct ChatPanelTestView {
    static ChatPanel::State& of(ChatPanel& panel) { return *panel.state_; }
    static ChatPanel::State const& of(ChatPanel const& panel) { return *panel.state_; }
};

}  // namespace workspace::chat
