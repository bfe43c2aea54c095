// Keeping the main window's place and checking it against the displays.

#include "orlith/window_placement/window_placement.h"

#include <cmath>

#include <fmt/format.h>

#include "orlith/keeping/in_order.h"
#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/platform/platform_window.h"
#include "vorn/window/window.h"

namespace orlith::window_placement {

namespace {

vorn::WindowBounds::Kind kind_of(storage::WindowMode mode)
{
    switch (mode) {
    case storage::WindowMode::Maximized:
        return vorn::WindowBounds::Kind::Maximized;
    case storage::WindowMode::FullScreen:
        return vorn::WindowBounds::Kind::Fullscreen;
    case storage::WindowMode::Windowed:
        break;
    }
    return vorn::WindowBounds::Kind::Windowed;
}

storage::WindowMode mode_of(vorn::WindowBounds::Kind kind)
{
    switch (kind) {
    case vorn::WindowBounds::Kind::Maximized:
        return storage::WindowMode::Maximized;
    case vorn::WindowBounds::Kind::Fullscreen:
        return storage::WindowMode::FullScreen;
    case vorn::WindowBounds::Kind::Windowed:
        break;
    }
    return storage::WindowMode::Windowed;
}

Opening default_opening(std::shared_ptr<vorn::PlatformDisplay> const& primary)
{
    std::optional<vorn::Bounds<vorn::Pixels>> area;
    if (primary) {
        area = primary->visible_bounds();
    }
    return {vorn::WindowBounds::windowed(vorn::centered_on(area, {vorn::px(default_width), vorn::px(default_height)})),
            std::nullopt};
}

std::shared_ptr<vorn::PlatformDisplay> display_named(std::string const& uuid,
                                                     std::vector<std::shared_ptr<vorn::PlatformDisplay>> const& displays)
{
    for (auto const& display : displays) {
        if (!display) {
            continue;
        }
        if (auto read = display->uuid(); read && uuid_text(*read) == uuid) {
            return display;
        }
    }
    return nullptr;
}

}  // namespace

std::string uuid_text(vorn::DisplayUuid const& u)
{
    return fmt::format("{:02x}{:02x}{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}{:02x}{:02x}{:02x}{:02x}", u[0],
                       u[1], u[2], u[3], u[4], u[5], u[6], u[7], u[8], u[9], u[10], u[11], u[12], u[13], u[14], u[15]);
}

bool fits(storage::WindowPlacement const& kept, vorn::Size<vorn::Pixels> size)
{
    // A row read back from disk may hold any float: one that is not finite is no place at all.
    if (!std::isfinite(kept.x) || !std::isfinite(kept.y) || !std::isfinite(kept.width) || !std::isfinite(kept.height)) {
        return false;
    }
    return kept.width >= min_width && kept.height >= min_height && kept.x < size.width.value && kept.x + kept.width > 0.0f &&
           kept.y < size.height.value && kept.y + kept.height > 0.0f;
}

Opening choose(std::optional<storage::WindowPlacement> const& kept,
               std::vector<std::shared_ptr<vorn::PlatformDisplay>> const& displays,
               std::shared_ptr<vorn::PlatformDisplay> const& primary)
{
    if (!kept) {
        return default_opening(primary);
    }
    std::shared_ptr<vorn::PlatformDisplay> display = kept->display ? display_named(*kept->display, displays) : primary;
    if (!display || !fits(*kept, display->bounds().size)) {
        return default_opening(primary);
    }
    vorn::Bounds<vorn::Pixels> const rectangle{{vorn::px(kept->x), vorn::px(kept->y)},
                                               {vorn::px(kept->width), vorn::px(kept->height)}};
    return {vorn::WindowBounds{kind_of(kept->mode), rectangle}, display->id()};
}

storage::WindowPlacement of_window(vorn::Window& window, vorn::App& app)
{
    storage::WindowPlacement placement;
    if (auto display = window.display(app)) {
        if (auto uuid = display->uuid()) {
            placement.display = uuid_text(*uuid);
        }
    }
    if (auto* platform_window = window.platform_window()) {
        vorn::WindowBounds const bounds = platform_window->window_bounds();
        placement.mode = mode_of(bounds.kind);
        placement.x = bounds.bounds.origin.x.value;
        placement.y = bounds.bounds.origin.y.value;
        placement.width = bounds.bounds.size.width.value;
        placement.height = bounds.bounds.size.height.value;
    }
    return placement;
}

void keep(vorn::App& app, workspace::local::LocalStore const& store, storage::WindowPlacement placement)
{
    if (!store.store()) {
        return;
    }
    keeping::in_order(app, [store, placement = std::move(placement)] {
        if (auto kept = store.store()->keep_window_placement(placement); !kept) {
            util::log::warn(target, "the window's place could not be kept: {}", kept.error().message());
        }
    });
}

}  // namespace orlith::window_placement
