// Setting the open page's outline scenes.

#include "assist/scenes/scenes.h"

#include "vorn/app/context.h"

namespace assist::scenes {

void CaretScenes::set(std::vector<CaretScene> scenes, vorn::Context<CaretScenes>& cx)
{
    // The workspace hands the scenes over at every change of the outline, a spinner's frame among
    // them: only a change of the scenes draws their readers again.
    if (scenes == scenes_) {
        return;
    }
    scenes_ = std::move(scenes);
    cx.notify();
}

}  // namespace assist::scenes
