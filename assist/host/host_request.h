#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "assist/host/chat_handoff.h"

namespace assist::host {

enum class AppliedKind : std::uint8_t {
    // A continuation accepted at the caret.
    Continuation = 0,
    // A Rewrite card's version applied over the selection.
    Rewrite = 1,
    // An editorial check's fix applied to its passage.
    CheckFix = 2,
    // A passage of a chat answer inserted into the page.
    ChatSuggestion = 3,
};

// One AI edit the writer applied to the page, for the writing record.
struct Applied {
    std::string project_id;
    std::string page_id;
    // What the edit put into the page; never empty.
    std::string text;
    // What it replaced; empty when the edit only inserted.
    std::string replaced;
    std::optional<std::string> model;
    AppliedKind kind = AppliedKind::Continuation;

    bool operator==(Applied const&) const = default;
};

// What the assist features ask of the workspace through the host, in this order. Fire and forget:
// the outcome shows in the host's fields (or, for a hand-off, on its card).
namespace requests {

// Reads the writing settings and the catalog again when they are stale.
struct RefreshSettings {
    bool operator==(RefreshSettings const&) const = default;
};
// Reads the settings again at once, and the catalog when its last read failed.
struct RetrySettings {
    bool operator==(RetrySettings const&) const = default;
};
struct Record {
    Applied applied;
    bool operator==(Record const&) const = default;
};
// Shows the settings on their "Voice & Style" section.
struct OpenVoiceSettings {
    bool operator==(OpenVoiceSettings const&) const = default;
};
// Opens an Ask card's conversation in the chat panel; a new hand-off replaces a pending one.
struct ContinueInChat {
    ChatHandoff handoff;
    bool operator==(ContinueInChat const&) const = default;
};

}  // namespace requests

using HostRequest = std::variant<requests::RefreshSettings, requests::RetrySettings, requests::Record, requests::OpenVoiceSettings,
                                 requests::ContinueInChat>;

}  // namespace assist::host
