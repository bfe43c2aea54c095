#pragma once

#include "vorn/app/app.h"
#include "workspace/page_options/page_options.h"

namespace workspace::page_options {

// An element listener that updates the menu. Unlike `Context::listener` it is a constant callable,
// which action and mouse listeners must be.
template <typename Event, typename F>
auto listen(vorn::Context<PageOptions>& cx, F f)
{
    return [self = cx.weak_entity(), f = std::move(f)](Event const& event, vorn::Window& window, vorn::App& app) {
        (void)self.update(app, [&](PageOptions& options, vorn::Context<PageOptions>& cx) { f(options, event, window, cx); });
    };
}

}  // namespace workspace::page_options
