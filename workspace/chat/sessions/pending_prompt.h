#pragma once

#include <string>
#include <string_view>

#include "runtime/channel.h"
#include "vorn/base/runtime.h"

// A prompt handed to the chat before its session is shown (the companion's research hand-off):
// sent as that session's first message once it is open, and its waiter told whether it was.
namespace workspace::chat::sessions {

inline constexpr std::string_view log_target = "workspace::chat::sessions";

// How long a prompt waits for its session before its waiter hears it was not taken.
inline constexpr std::chrono::seconds prompt_wait{20};

struct PendingPrompt {
    std::string session_id;
    std::string text;
    // Dropping the prompt cancels it.
    vorn::Task<void> timeout;
    runtime::OneshotSender<bool> waiter;

    // Tells the waiter and drops the prompt; a waiter already gone is only noted.
    static void answer(PendingPrompt prompt, bool taken);
};

}  // namespace workspace::chat::sessions
