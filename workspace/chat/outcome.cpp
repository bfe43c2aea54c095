// What stands under an answer in place of its text.

#include "workspace/chat/outcome.h"

namespace workspace::chat {

std::optional<Outcome> Outcome::of(api::chat_meta::MessageMeta const& meta)
{
    if (meta.feedback) {
        if (auto const* text = std::get_if<api::chat_meta::PassageFeedback::Text>(&meta.feedback->value)) {
            return Outcome{Text{text->text}};
        }
        return Outcome{Issues{std::get<api::chat_meta::PassageFeedback::Issues>(meta.feedback->value).issues}};
    }
    if (meta.cannot_apply) {
        return Outcome{CannotApply{meta.cannot_apply->reason}};
    }
    return std::nullopt;
}

}  // namespace workspace::chat
