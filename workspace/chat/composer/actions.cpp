// Registering the composer's menu actions.

#include "workspace/chat/composer/actions.h"

#include "vorn/input/action_registry.h"

namespace workspace::chat::composer {

void register_actions()
{
    vorn::register_actions<ChooseChatModel, ChooseChatEffort, RetryChatModels, ChooseLensPolicy, ChooseLensAudience>();
}

}  // namespace workspace::chat::composer
