#include "workspace/vael/presence/presence.h"

#include <cmath>

#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/app/context.h"
#include "vorn/scene/image.h"
#include "vorn/window/window.h"

namespace workspace::vael::presence {

namespace painting {

constexpr std::string_view target = "workspace::vael::presence";

vorn::Size<vorn::AvailableSpace> min_content()
{
    return {vorn::AvailableSpace::min_content(), vorn::AvailableSpace::min_content()};
}

// The figure's own box around its anchor.
vorn::Bounds<vorn::Pixels> figure_bounds(vorn::Point<vorn::Pixels> anchor)
{
    return {{anchor.x + figure_offset.x, anchor.y + figure_offset.y}, figure_size};
}

}  // namespace painting

Presence Presence::pointer(vorn::AnyElement element) &&
{
    pointer_ = element;
    return std::move(*this);
}
Presence Presence::caption(vorn::AnyElement element) &&
{
    caption_ = element;
    return std::move(*this);
}
Presence Presence::aimed(std::shared_ptr<std::optional<vorn::Bounds<vorn::Pixels>>> cell) &&
{
    aimed_ = std::move(cell);
    return std::move(*this);
}
Presence Presence::resting(std::shared_ptr<std::optional<vorn::Point<vorn::Pixels>>> cell) &&
{
    resting_ = std::move(cell);
    return std::move(*this);
}
Presence Presence::moved_flag(std::shared_ptr<bool> cell) &&
{
    moved_flag_ = std::move(cell);
    return std::move(*this);
}
Presence Presence::dock(std::optional<vorn::Bounds<vorn::Pixels>> bounds) &&
{
    dock_ = bounds;
    return std::move(*this);
}
Presence Presence::light(bool light) &&
{
    light_ = light;
    return std::move(*this);
}
Presence Presence::held(bool held) &&
{
    held_ = held;
    return std::move(*this);
}
Presence Presence::visible(bool visible) &&
{
    visible_ = visible;
    return std::move(*this);
}
Presence Presence::look(::presence::rig::Look look) &&
{
    look_ = look;
    return std::move(*this);
}

std::pair<vorn::LayoutId, Presence::LayoutState> Presence::request_layout(vorn::GlobalElementId const*,
                                                                          vorn::Window& window, vorn::App& app)
{
    // Positioned absolutely, it takes no room in its parent: the figure goes wherever it aims.
    vorn::Style style;
    style.position = vorn::Position::Absolute;
    return {window.request_layout(style, {}, app), {}};
}

Prepainted Presence::prepaint(vorn::GlobalElementId const* id, vorn::Bounds<vorn::Pixels>, LayoutState&,
                              vorn::Window& window, vorn::App& app)
{
    Aim aim = aim_(window, app);
    vorn::Size<vorn::Pixels> const viewport = window.viewport_size();
    aim.spot = {vorn::px(std::max(std::min(aim.spot.x.value, viewport.width.value - 32), 8.0f)),
                vorn::px(std::max(std::min(aim.spot.y.value, viewport.height.value - 32), 8.0f))};

    Moved moved;
    if (id) {
        bool arrived = false;
        if (moved_flag_) {
            arrived = std::exchange(*moved_flag_, false);
        }
        float const scale = window.scale_factor();
        vorn::Instant const now = app.background_executor().now();
        Step const step{now,
                        now,
                        app.reduced_motion,
                        aim.spot,
                        aim.spring,
                        light_,
                        look_,
                        held_,
                        visible_,
                        arrived,
                        scale,
                        static_cast<std::uint32_t>(std::max(std::lround(viewport.width.value * scale), 0l)),
                        static_cast<std::uint32_t>(std::max(std::lround(viewport.height.value * scale), 0l))};
        moved = Presence::moved(*id, step, window, app);
    } else {
        moved.phase = Moved::Placed;
        moved.anchor = aim.spot;
        moved.figure_box = painting::figure_bounds(aim.spot);
        moved.moving = false;
    }

    publish(aim, moved);
    Prepainted prepainted;
    prepainted.figure_box = moved.figure_box;
    prepainted.figure_image = moved.figure_image;
    vorn::Bounds<vorn::Pixels> const figure = painting::figure_bounds(moved.anchor);
    prepainted.scale_origin = {figure.origin.x + figure.size.width * 0.5f, figure.origin.y + figure.size.height * 0.5f};
    prepainted.smoke_box = moved.smoke_box;
    prepainted.smoke_image = moved.smoke_image;
    prepainted.figure_scale = moved.phase == Moved::Popping ? moved.pop_scale : 1.0f;
    if (moved.phase != Moved::Hidden && pointer_) {
        vorn::Point<vorn::Pixels> const at{moved.anchor.x + pointer_offset.x, moved.anchor.y + pointer_offset.y};
        pointer_->prepaint_as_root(at, painting::min_content(), window, app);
        prepainted.pointer_prepainted = true;
    }
    prepainted.caption_placed = place_caption(aim, moved, window, app);
    prepainted.caption_opacity = caption_opacity(id, prepainted.caption_placed, window, app);
    return prepainted;
}

void Presence::publish(Aim const& aim, Moved const& moved) const
{
    // A target counts as reached from the frame the figure first arrives at it.
    if (aimed_) {
        *aimed_ = aim.target && !moved.moving ? aim.target : std::nullopt;
    }
    if (resting_ && moved.phase == Moved::Placed && !moved.moving && !held_) {
        *resting_ = moved.anchor;
    }
}

bool Presence::place_caption(Aim const& aim, Moved const& moved, vorn::Window& window, vorn::App& app)
{
    if (moved.phase != Moved::Placed || !caption_ || (moved.moving && !aim.spring)) {
        return false;
    }
    vorn::Size<vorn::Pixels> const size = caption_->layout_as_root(painting::min_content(), window, app);
    vorn::Bounds<vorn::Pixels> const subject = aim.target.value_or(painting::figure_bounds(moved.anchor));
    vorn::Point<vorn::Pixels> const at = caption_position(moved.anchor, size, subject, window.viewport_size(), dock_);
    caption_->prepaint_as_root(at, painting::min_content(), window, app);
    return true;
}

void Presence::paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels>, LayoutState&, Prepainted& prepainted,
                     vorn::Window& window, vorn::App& app)
{
    if (prepainted.pointer_prepainted) {
        pointer_->paint(window, app);
    }
    if (prepainted.figure_image) {
        float const s = prepainted.figure_scale;
        bool const scaled = s != 1.0f;
        if (scaled) {
            float const factor = window.scale_factor();
            window.scene().push_scale({vorn::ScaledPixels(prepainted.scale_origin.x.value * factor),
                                       vorn::ScaledPixels(prepainted.scale_origin.y.value * factor)},
                                      s);
        }
        auto drawn = window.paint_image(prepainted.figure_box, prepainted.figure_box, {}, prepainted.figure_image, 0, false);
        if (scaled) {
            window.scene().pop_scale();
        }
        if (!drawn) {
            util::log::error(painting::target, "Vael couldn't be drawn: {}", drawn.error().message());
        }
    }
    if (prepainted.smoke_image) {
        auto drawn = window.paint_image(prepainted.smoke_box, prepainted.smoke_box, {}, prepainted.smoke_image, 0, false);
        if (!drawn) {
            util::log::error(painting::target, "Vael's smoke couldn't be drawn: {}", drawn.error().message());
        }
    }
    if (prepainted.caption_placed) {
        window.with_element_opacity(prepainted.caption_opacity, [&] { caption_->paint(window, app); });
    }
}

std::shared_ptr<vorn::RenderImage const> as_image(::presence::Pixels pixels, ::presence::Box box, std::string_view target,
                                                  std::string_view complaint)
{
    if (pixels.size() < std::size_t(box.width) * box.height * 4) {
        util::log::error(target, "{}", complaint);
        return nullptr;
    }
    // The painters' buffers are already the atlas's layout: blue, green, red, alpha, straight.
    std::vector<vorn::ImageFrame> frames;
    frames.push_back({box.width, box.height, std::move(pixels)});
    return std::make_shared<vorn::RenderImage const>(std::move(frames));
}

void forget_image(std::shared_ptr<vorn::RenderImage const> const& image, vorn::Window& window, vorn::App& app)
{
    if (!image) {
        return;
    }
    for (vorn::AnyWindowHandle const& handle : app.windows()) {
        (void)app.update_window_id<vorn::Window>(handle.window_id(),
                                                 [&](vorn::Window& other, vorn::App&) { other.drop_image(*image); });
    }
    window.drop_image(*image);
}

}  // namespace workspace::vael::presence
