// Parsing a scene-planning session id.

#include "realtime/tessaline/session.h"

namespace realtime::tessaline {

std::optional<SceneSession> SceneSession::parse(std::string_view text)
{
    constexpr std::string_view prefix = "intelligent_scenes_";
    // The prefix is 19 bytes long, so the lower bound of 20 refuses the bare prefix;
    // "intelligent_scenes_7" has exactly 20 and passes.
    if (text.size() < 20 || text.size() > 128 || !text.starts_with(prefix)) {
        return std::nullopt;
    }
    for (char c : text) {
        // Explicit ranges keep the test independent of the locale.
        bool const allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!allowed) {
            return std::nullopt;
        }
    }
    return SceneSession(std::string(text));
}

}  // namespace realtime::tessaline
