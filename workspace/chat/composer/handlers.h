#pragma once

#include <utility>

#include "workspace/chat/composer/composer.h"

namespace workspace::chat::composer {

// An element handler (click, hover, action) that runs `f(Composer&, Window&, Context<Composer>&)`
// on the composer through a weak handle, and does nothing once the composer is gone.
template <typename F>
auto on_composer(vorn::Context<Composer>& cx, F f)
{
    return [self = cx.weak_entity(), f = std::move(f)](auto const&, vorn::Window& window, vorn::App& app) {
        (void)self.update(app, [&](Composer& composer, vorn::Context<Composer>& cx) { f(composer, window, cx); });
    };
}

}  // namespace workspace::chat::composer
