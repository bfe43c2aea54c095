/*
 * Draws a figure that moves to wherever its aim points, with an optional pointer and caption
 * beside it. The chained setters configure the element, and prepaint does most of the work: it
 * clamps the aim, advances the movement, defers the figure's layer, publishes where the figure has
 * got to and then places the caption. The layer's callback runs later and moves the breathing on
 * from the step prepared there, while paint draws just the pointer. Movement is keyed by the
 * element's global id, so without an id the figure's layer is left out. The last two functions
 * turn painted buffers into window images and drop such images again.
 */
#include "workspace/vael/presence/presence.h"

#include <cmath>
#include <functional>
#include <span>
#include <vector>

#include "ui/vael_target.h"
#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/app/context.h"
#include "vorn/elements/canvas.h"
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

// An element that only paints: the figure's layer, and the caption's painting put after it.
vorn::AnyElement painter(std::function<void(vorn::Window&, vorn::App&)> paint)
{
    // The canvas needs a value from its prepaint step to hand to its paint step. There is nothing
    // to prepare here, so 0 fills that place and is ignored.
    return vorn::into_any_element(
        vorn::canvas([](vorn::Bounds<vorn::Pixels>, vorn::Window&, vorn::App&) { return 0; },
                     [paint = std::move(paint)](vorn::Bounds<vorn::Pixels>, int, vorn::Window& window, vorn::App& app) {
                         paint(window, app);
                     }));
}

// The figure's layer: the figure's image, grown or shrunk about its middle while it pops, and
// the entrance's smoke above it.
struct FigureLayer {
    // Empty when prepaint builds the layer. The deferred callback fills it in on its own copy,
    // from the breathing step.
    Breathed figure;
    vorn::Point<vorn::Pixels> scale_origin;
    float scale = 1;
    vorn::Bounds<vorn::Pixels> smoke_box;
    std::shared_ptr<vorn::RenderImage const> smoke_image;
    float opacity = 1;

    void paint(vorn::Window& window) const
    {
        // One opacity covers both images, so the figure and its smoke fade together.
        window.with_element_opacity(opacity, [&] { paint_images(window); });
    }

    void paint_images(vorn::Window& window) const
    {
        if (figure.image) {
            // The scale is pushed for the figure alone and popped before the smoke is painted, so
            // the smoke keeps its size while the figure pops.
            bool const scaled = scale != 1.0f;
            if (scaled) {
                // The scene takes device pixels while the origin is in logical ones: at a factor
                // of 2, an origin at x 100 is pushed as 200.
                float const factor = window.scale_factor();
                window.scene().push_scale({vorn::ScaledPixels(scale_origin.x.value * factor),
                                           vorn::ScaledPixels(scale_origin.y.value * factor)},
                                          scale);
            }
            auto drawn = window.paint_image(figure.box, figure.box, {}, figure.image, 0, false);
            if (scaled) {
                // Popped before the paint's outcome is looked at, so that a failed draw can't
                // leave the scale in force for what is painted next.
                window.scene().pop_scale();
            }
            if (!drawn) {
                util::log::error(target, "Vael couldn't be drawn: {}", drawn.error().message());
            }
        }
        if (smoke_image) {
            auto drawn = window.paint_image(smoke_box, smoke_box, {}, smoke_image, 0, false);
            if (!drawn) {
                util::log::error(target, "Vael's smoke couldn't be drawn: {}", drawn.error().message());
            }
        }
    }
};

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
// The cell is shared with the caller, who reads from it whether the target has been reached.
// publish rewrites it in each prepaint.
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
// A signal for one frame: prepaint takes the flag and clears it.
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
// Both values apply to the figure's layer and to the caption, which keeps the two together in
// stacking and fading.
Presence Presence::layer(std::uint64_t priority, float opacity) &&
{
    layer_priority_ = priority;
    layer_opacity_ = opacity;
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
    // Keeps the spot inside the window. In a viewport 1000 wide, x 990 becomes 968 and x -5
    // becomes 8. The lower limit is applied last, so in a viewport narrower than 40 the spot stays
    // at 8 rather than going further left.
    aim.spot = {vorn::px(std::max(std::min(aim.spot.x.value, viewport.width.value - 32), 8.0f)),
                vorn::px(std::max(std::min(aim.spot.y.value, viewport.height.value - 32), 8.0f))};

    Moved moved;
    if (id) {
        bool arrived = false;
        if (moved_flag_) {
            // Read and reset in one go, so that a single move is reported to a single step and not
            // again in the next frame.
            arrived = std::exchange(*moved_flag_, false);
        }
        float const scale = window.scale_factor();
        vorn::Instant const now = app.background_executor().now();
        // The two times are equal here, and the layer's callback later replaces both. The viewport
        // goes in as whole device pixels: 800.4 at a scale of 1.5 rounds to 1201. The floor at
        // zero comes before the cast, since a negative number would turn into a huge unsigned one.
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
        // The layer's frames move only the rig's time on; the rest holds until the window draws
        // the figure again.
        vorn::Bounds<vorn::Pixels> const figure = painting::figure_bounds(moved.anchor);
        // The figure's image is left empty for the callback to fill. The scale's origin is the
        // middle of the figure's box, and outside the popping phase the scale is exactly 1, which
        // makes the layer skip scaling.
        painting::FigureLayer layer{{},
                                    {figure.origin.x + figure.size.width * 0.5f, figure.origin.y + figure.size.height * 0.5f},
                                    moved.phase == Moved::Popping ? moved.pop_scale : 1.0f,
                                    moved.smoke_box,
                                    moved.smoke_image,
                                    layer_opacity_};
        // This is a view of data held elsewhere, so the callback below takes its own vector of it.
        std::span<ui::vael_target::Drawn const> const seen = ui::vael_target::VaelTargets::last(window, app);
        // Everything the callback needs is captured by value, including the id itself rather than
        // its pointer, because it runs after this call has returned.
        window.defer_layer(
            [id = *id, step, layer = std::move(layer), seen = std::vector(seen.begin(), seen.end())](vorn::Window& window,
                                                                                                    vorn::App& app) {
                Step breath = step;
                // Both times are taken anew, so the breathing follows the moment the layer is
                // built. The rest of the step stays as prepaint left it.
                breath.now = breath.tick = app.background_executor().now();
                painting::FigureLayer drawn = layer;
                drawn.figure = Presence::breathe(id, breath, seen, window, app);
                vorn::AnyElement element = painting::painter([drawn](vorn::Window& window, vorn::App&) { drawn.paint(window); });
                (void)element.layout_as_root(painting::min_content(), window, app);
                return element;
            },
            {}, layer_priority_);
    } else {
        // Without an id there is no movement to continue, so the figure counts as already standing
        // at its aim. The pointer and caption can then still be placed.
        moved.phase = Moved::Placed;
        moved.anchor = aim.spot;
        moved.moving = false;
    }

    publish(aim, moved);
    Prepainted prepainted;
    if (moved.phase != Moved::Hidden && pointer_) {
        vorn::Point<vorn::Pixels> const at{moved.anchor.x + pointer_offset.x, moved.anchor.y + pointer_offset.y};
        pointer_->prepaint_as_root(at, painting::min_content(), window, app);
        // Tells paint that the pointer went through prepaint in this frame. While the figure is
        // hidden it stays unset, and the pointer is not painted.
        prepainted.pointer_prepainted = true;
    }
    // Has to come after the layer is deferred above, because the caption is deferred at the same
    // priority and must paint over the figure.
    place_caption(id, aim, moved, window, app);
    return prepainted;
}

// The two cells behave differently in flight: the aimed cell is emptied while the figure moves,
// whereas the resting cell keeps the last anchor where the figure stood still, placed and not
// held.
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

// The caption paints above the figure's layer, so its painting is deferred after it, at the same
// priority, with its own fade and the parent's, which a deferred draw does not inherit.
void Presence::place_caption(vorn::GlobalElementId const* id, Aim const& aim, Moved const& moved, vorn::Window& window,
                             vorn::App& app)
{
    // While the figure is moving the caption is normally left out, but it stays when the aim uses
    // the spring.
    bool const placed = moved.phase == Moved::Placed && caption_ && (!moved.moving || aim.spring);
    // Asked for before the early return, so the fade is also told of frames in which the caption
    // is not placed.
    float const fade = caption_opacity(id, placed, window, app);
    if (!placed) {
        return;
    }
    vorn::Size<vorn::Pixels> const size = caption_->layout_as_root(painting::min_content(), window, app);
    // The caption is positioned around the target if the aim has one, and otherwise around the
    // figure's own box.
    vorn::Bounds<vorn::Pixels> const subject = aim.target.value_or(painting::figure_bounds(moved.anchor));
    vorn::Point<vorn::Pixels> const at = caption_position(moved.anchor, size, subject, window.viewport_size(), dock_);
    // Prepainted here, so that its hitboxes and its nodes for assistive technology keep their
    // place among the window's; only its painting comes after the figure's layer.
    caption_->prepaint_as_root(at, painting::min_content(), window, app);
    // The painter holds its own copy of the caption's handle, and the two fades are multiplied:
    // 0.5 within a layer at 0.8 paints at 0.4.
    vorn::AnyElement above = painting::painter([caption = *caption_, opacity = fade * layer_opacity_](vorn::Window& window,
                                                                                                    vorn::App& app) mutable {
        window.with_element_opacity(opacity, [&] { caption.paint(window, app); });
    });
    (void)above.layout_as_root(painting::min_content(), window, app);
    window.defer_draw(std::move(above), {}, layer_priority_);
}

void Presence::paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels>, LayoutState&, Prepainted& prepainted,
                     vorn::Window& window, vorn::App& app)
{
    // The flag is set only when a pointer exists, so the dereference below needs no test of its
    // own.
    if (prepainted.pointer_prepainted) {
        pointer_->paint(window, app);
    }
}

std::shared_ptr<vorn::RenderImage const> as_image(::presence::Pixels pixels, ::presence::Box box, std::string_view target,
                                                  std::string_view complaint)
{
    // Four entries are needed for each pixel, so a box of 100 by 80 takes 32000. A shorter buffer
    // is logged and gives null, which the layer's painting skips. The cast comes first so that the
    // product is worked out in the wider type.
    if (pixels.size() < std::size_t(box.width) * box.height * 4) {
        util::log::error(target, "{}", complaint);
        return nullptr;
    }
    // The painters' buffers are already the atlas's layout: blue, green, red, alpha, straight.
    std::vector<vorn::ImageFrame> frames;
    // The buffer was taken by value, so it moves into the frame without another copy of the
    // pixels.
    frames.push_back({box.width, box.height, std::move(pixels)});
    return std::make_shared<vorn::RenderImage const>(std::move(frames));
}

// Drops the image from all the app's windows, not just the one in hand. A null image is accepted
// and does nothing.
void forget_image(std::shared_ptr<vorn::RenderImage const> const& image, vorn::Window& window, vorn::App& app)
{
    if (!image) {
        return;
    }
    for (vorn::AnyWindowHandle const& handle : app.windows()) {
        (void)app.update_window_id<vorn::Window>(handle.window_id(),
                                                 [&](vorn::Window& other, vorn::App&) { other.drop_image(*image); });
    }
    // The window in hand is handled directly as well, so its drop does not depend on whether the
    // loop's update could enter it.
    window.drop_image(*image);
}

}  // namespace workspace::vael::presence
