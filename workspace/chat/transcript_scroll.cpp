// The transcript's scroll and the rule by which it follows the newest content.
#include "workspace/chat/transcript_scroll.h"

#include <algorithm>

namespace workspace::chat {

void TranscriptScroll::resolve()
{
    if (auto const* recheck = std::get_if<follow::Recheck>(&follow_)) {
        bool const upward = recheck->upward;
        // The wheel's offset is clamped only when the list is next laid out: a wheel turned over a
        // transcript that does not fill its height is no distance from the bottom.
        float const bottom = scroll_.max_offset().height.value;
        float const distance = bottom + std::clamp(scroll_.offset().y.value, -bottom, 0.0f);
        bool const away = distance > follow_distance || (upward && distance > 0.5f);
        follow_ = away ? ScrollFollow(follow::Free{}) : ScrollFollow(follow::Follow{});
    }
    if (std::holds_alternative<follow::Follow>(follow_)) {
        scroll_.scroll_to_bottom();
    } else if (auto const* reveal = std::get_if<follow::Reveal>(&follow_)) {
        rows_.reveal(reveal->index);
    }
}

}  // namespace workspace::chat
