// The companion's figure in a window.

#include "companion/presence/presence.h"

#include <cmath>
#include <functional>
#include <ranges>
#include <span>
#include <utility>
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

// The figure's image, grown or shrunk about its middle while it pops, and the entrance's smoke
// above it.
struct Images {
    Moved moved;
    float opacity = 1;

    void paint(vorn::Window& window) const
    {
        window.with_element_opacity(opacity, [&] { paint_images(window); });
    }

    void paint_images(vorn::Window& window) const
    {
        if (moved.figure_image) {
            vorn::Bounds<vorn::Pixels> const figure = figure_bounds(moved.anchor);
            float const scale = moved.phase == Moved::Popping ? moved.pop_scale : 1.0f;
            if (scale != 1.0f) {
                float const factor = window.scale_factor();
                window.scene().push_scale({vorn::ScaledPixels((figure.origin.x.value + figure.size.width.value * 0.5f) * factor),
                                           vorn::ScaledPixels((figure.origin.y.value + figure.size.height.value * 0.5f) * factor)},
                                          scale);
            }
            auto drawn = window.paint_image(moved.figure_box, moved.figure_box, {}, moved.figure_image, 0, false);
            if (scale != 1.0f) {
                window.scene().pop_scale();
            }
            if (!drawn) {
                util::log::error(target, "Vael couldn't be drawn: {}", drawn.error().message());
            }
        }
        if (moved.smoke_image) {
            auto drawn = window.paint_image(moved.smoke_box, moved.smoke_box, {}, moved.smoke_image, 0, false);
            if (!drawn) {
                util::log::error(target, "Vael's smoke couldn't be drawn: {}", drawn.error().message());
            }
        }
    }
};

}  // namespace painting

namespace layer {

// The aim's spot kept 8 px inside the window, and 32 px off its right and bottom edges.
Aim kept_in(Aim aim, vorn::Size<vorn::Pixels> viewport)
{
    aim.spot = {vorn::px(std::max(std::min(aim.spot.x.value, viewport.width.value - 32), 8.0f)),
                vorn::px(std::max(std::min(aim.spot.y.value, viewport.height.value - 32), 8.0f))};
    return aim;
}

// Where the caption goes beside the figure this frame: none while it is not shown, which is
// until the figure stands where it was sent, or glides along with what it tracks.
struct CaptionSpot {
    vorn::Point<vorn::Pixels> anchor;
    vorn::Bounds<vorn::Pixels> subject;
    friend bool operator==(CaptionSpot const&, CaptionSpot const&) = default;
};

std::optional<CaptionSpot> caption_spot(Aim const& aim, Moved const& moved)
{
    if (moved.phase != Moved::Placed || (moved.moving && !aim.spring)) {
        return std::nullopt;
    }
    return CaptionSpot{moved.anchor, aim.target.value_or(painting::figure_bounds(moved.anchor))};
}

// Whether the window shows the targets the view read, the pointer's aside: it flies with the
// figure, and the view reads nothing of it while it draws.
bool same_targets(std::span<ui::vael_target::Drawn const> shown, std::span<ui::vael_target::Drawn const> read)
{
    auto const not_pointer = [](ui::vael_target::Drawn const& drawn) { return drawn.id != pointer_target; };
    return std::ranges::equal(shown | std::views::filter(not_pointer), read | std::views::filter(not_pointer));
}

// What the step publishes for the view to read: the target reached, and where the figure rests.
struct Published {
    std::optional<vorn::Bounds<vorn::Pixels>> aimed;
    std::optional<vorn::Point<vorn::Pixels>> resting;
    friend bool operator==(Published const&, Published const&) = default;
};

// What the view's prepaint hands the layer, and what the view's frame of the layer hands back
// for the caption and for the frames after it.
struct Handed {
    vorn::GlobalElementId id;
    Step step;
    AimSource aim;
    PointerBuild pointer;
    bool caption = false;
    std::shared_ptr<std::optional<vorn::Bounds<vorn::Pixels>>> aimed;
    std::shared_ptr<std::optional<vorn::Point<vorn::Pixels>>> resting;
    float opacity = 1;
    // The targets the view read while it drew, and the window's frame it drew in.
    std::vector<ui::vael_target::Drawn> seen;
    std::uint64_t drawn_in = 0;
    // The aim as the view's frame took it.
    std::shared_ptr<std::optional<Aim>> aimed_at = std::make_shared<std::optional<Aim>>();
    // What the view read of the step as it drew.
    Published read;
    // The caption's place in the frame the view drew: the caption's prepaint reads it there, and
    // a later frame of the layer whose step places the caption elsewhere asks the view to draw.
    std::shared_ptr<std::optional<CaptionSpot>> caption_shown = std::make_shared<std::optional<CaptionSpot>>();
};

// What the step published last.
Published published(Handed const& handed)
{
    return {handed.aimed ? *handed.aimed : std::nullopt, handed.resting ? *handed.resting : std::nullopt};
}

// A target counts as reached from the frame the figure first arrives at it.
void publish(Handed const& handed, Aim const& aim, Moved const& moved)
{
    if (handed.aimed) {
        *handed.aimed = aim.target && !moved.moving ? aim.target : std::nullopt;
    }
    if (handed.resting && moved.phase == Moved::Placed && !moved.moving && !handed.step.held) {
        *handed.resting = moved.anchor;
    }
}

// The layer's build, once in the frame the view drew and again in each frame the figure goes on
// moving: the movement step toward where the aim source pointed, the step published, and the
// figure with its pointer where it stands. What else of the view the step changes asks for a
// drawing of the view, which defers the layer anew.
class Build {
public:
    explicit Build(std::shared_ptr<Handed const> handed) : handed_(std::move(handed)) {}

    vorn::AnyElement operator()(vorn::Window& window, vorn::App& app) const
    {
        Handed const& handed = *handed_;
        bool const viewed = window.rendered_frame_number() == handed.drawn_in;
        // The aim source reads the view's state and the targets it read, so the aim holds until
        // the view draws again: a change of either draws it.
        if (viewed || !*handed.aimed_at) {
            *handed.aimed_at = kept_in(handed.aim(window, app), window.viewport_size());
        }
        Aim const aim = **handed.aimed_at;
        Step step = handed.step;
        step.now = step.tick = app.background_executor().now();
        step.spot = aim.spot;
        step.spring = aim.spring;
        // An arrival from another window is read once, by the view's frame.
        step.arrived_moved = viewed && handed.step.arrived_moved;
        Moved const moved = Presence::moved(handed.id, step, window, app);
        publish(handed, aim, moved);
        std::optional<CaptionSpot> const caption = handed.caption ? caption_spot(aim, moved) : std::nullopt;
        if (viewed) {
            *handed.caption_shown = caption;
        } else if (caption != *handed.caption_shown || published(handed) != handed.read) {
            window.request_animation_frame();
        }
        return element(moved, viewed, window, app);
    }

private:
    vorn::AnyElement element(Moved const& moved, bool viewed, vorn::Window& window, vorn::App& app) const
    {
        std::optional<vorn::AnyElement> pointer;
        if (moved.phase != Moved::Hidden && handed_->pointer) {
            pointer = handed_->pointer();
        }
        vorn::Point<vorn::Pixels> const at{moved.anchor.x + pointer_offset.x, moved.anchor.y + pointer_offset.y};
        vorn::AnyElement element = vorn::into_any_element(vorn::canvas(
            [pointer, at](vorn::Bounds<vorn::Pixels>, vorn::Window& window, vorn::App& app) mutable {
                if (pointer) {
                    pointer->prepaint_as_root(at, painting::min_content(), window, app);
                }
                return 0;
            },
            [pointer, images = painting::Images{moved, handed_->opacity}, handed = handed_, viewed](
                vorn::Bounds<vorn::Pixels>, int, vorn::Window& window, vorn::App& app) mutable {
                if (pointer) {
                    pointer->paint(window, app);
                }
                images.paint(window);
                // Painted after every prepaint of the frame, so all its targets are known: when
                // they differ from those the view read, only a drawing of the view reads them.
                if (!viewed && !same_targets(ui::vael_target::VaelTargets::on_screen(window, app), handed->seen)) {
                    window.request_animation_frame();
                }
            }));
        (void)element.layout_as_root(painting::min_content(), window, app);
        return element;
    }

    std::shared_ptr<Handed const> handed_;
};

// The caption, deferred after the layer at its priority: it prepaints after the layer's step,
// which places it, and paints above the figure.
void defer_caption(vorn::AnyElement caption, std::shared_ptr<Handed const> const& handed,
                   CaptionClear const& clear, std::uint64_t priority, vorn::Window& window, vorn::App& app)
{
    vorn::AnyElement above = vorn::into_any_element(vorn::canvas(
        [caption, handed, clear](vorn::Bounds<vorn::Pixels>, vorn::Window& window, vorn::App& app) mutable -> std::optional<float> {
            std::optional<CaptionSpot> const spot = *handed->caption_shown;
            float const fade = caption_opacity(&handed->id, spot.has_value(), window, app);
            if (!spot) {
                return std::nullopt;
            }
            vorn::Size<vorn::Pixels> const size = caption.layout_as_root(painting::min_content(), window, app);
            vorn::Point<vorn::Pixels> const at = caption_position(spot->anchor, size, spot->subject, window.viewport_size(), clear);
            caption.prepaint_as_root(at, painting::min_content(), window, app);
            return fade;
        },
        // With its own fade and the parent's, which a deferred draw does not inherit.
        [caption, opacity = handed->opacity](vorn::Bounds<vorn::Pixels>, std::optional<float> fade, vorn::Window& window,
                                             vorn::App& app) mutable {
            if (fade) {
                window.with_element_opacity(*fade * opacity, [&] { caption.paint(window, app); });
            }
        }));
    (void)above.layout_as_root(painting::min_content(), window, app);
    window.defer_draw(std::move(above), {}, priority);
}

}  // namespace layer

Presence Presence::pointer(PointerBuild build) &&
{
    pointer_ = std::move(build);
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
    clear_.dock = bounds;
    return std::move(*this);
}
Presence Presence::caption_right_edge(std::optional<float> edge) &&
{
    clear_.right_edge = edge;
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

// The layer is deferred first, and the caption after it at the same priority. The caption is
// prepainted there, among the window's other deferred draws, so that its hitboxes and its nodes for
// assistive technology keep their place; a frame of the layer alone reuses it as it is.
Presence::PaintState Presence::prepaint(vorn::GlobalElementId const* id, vorn::Bounds<vorn::Pixels>, LayoutState&,
                                        vorn::Window& window, vorn::App& app)
{
    // Without an id the figure has nowhere to keep its rig between frames.
    if (!id) {
        return {};
    }
    vorn::Size<vorn::Pixels> const viewport = window.viewport_size();
    float const scale = window.scale_factor();
    Step step;
    step.reduce_motion = app.reduced_motion;
    step.light = light_;
    step.look = look_;
    step.held = held_;
    step.visible = visible_;
    step.arrived_moved = moved_flag_ && std::exchange(*moved_flag_, false);
    step.scale_factor = scale;
    step.device_width = static_cast<std::uint32_t>(std::max(std::lround(viewport.width.value * scale), 0l));
    step.device_height = static_cast<std::uint32_t>(std::max(std::lround(viewport.height.value * scale), 0l));
    std::span<ui::vael_target::Drawn const> const seen = ui::vael_target::VaelTargets::last(window, app);
    auto handed = std::make_shared<layer::Handed>(layer::Handed{
        .id = *id,
        .step = step,
        .aim = aim_,
        .pointer = pointer_,
        .caption = caption_.has_value(),
        .aimed = aimed_,
        .resting = resting_,
        .opacity = layer_opacity_,
        .seen = std::vector(seen.begin(), seen.end()),
        .drawn_in = window.rendered_frame_number(),
    });
    handed->read = layer::published(*handed);
    window.defer_layer(layer::Build(handed), {}, layer_priority_);
    if (!caption_) {
        return {};
    }
    layer::defer_caption(*caption_, handed, clear_, layer_priority_, window, app);
    return {};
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
