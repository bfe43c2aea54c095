#include "assist/scenes/scenes.h"

#include "vorn/app/context.h"

namespace assist::scenes {

void CaretScenes::set(std::vector<CaretScene> scenes, vorn::Context<CaretScenes>& cx)
{
    scenes_ = std::move(scenes);
    cx.notify();
}

}  // namespace assist::scenes
