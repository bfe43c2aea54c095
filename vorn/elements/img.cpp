// The image element: its layout, its loading and fallback elements, and its fitted paint.

#include "vorn/elements/img.h"

#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/assets/asset_cache.h"
#include "vorn/scene/image.h"
#include "vorn/window/window.h"

namespace vorn {

namespace {

// Redraws the view being rendered once the loading element is due. The cache notifies the view
// itself when a load finishes; this only covers a load that takes longer than the delay.
Task<void> spawn_loading_timer(Window& window, App& app)
{
    return app.foreground_executor().spawn(
        [async = app.to_async(), handle = window.handle(), view = rendering_view(window)]() -> Task<void> {
            // Exactly the delay still counts as not yet, so the redraw comes just after it.
            co_await async.background_executor().timer(image_loading_delay + std::chrono::milliseconds(1));
            // A closed window or a quitting application has nothing left to show.
            (void)async.update_window(handle, [&](Window&, App& app) { app.notify(view); });
        });
}

Corners<Pixels> radii_in_pixels(Corners<AbsoluteLength> const& radii, Pixels rem_size)
{
    return {radii.top_left.to_pixels(rem_size), radii.top_right.to_pixels(rem_size),
            radii.bottom_right.to_pixels(rem_size), radii.bottom_left.to_pixels(rem_size)};
}

// The picture fitted into the box at its natural size, its pixels divided by its scale factor, as
// layout sized the box: an SVG rendered at twice its size must not paint at twice the size under
// `None` or `ScaleDown`. The fit runs on the box scaled up by the factor and is scaled back.
Bounds<Pixels> fitted_bounds(ObjectFit fit, Bounds<Pixels> box, Size<DevicePixels> pixels, float scale_factor)
{
    float const s = scale_factor > 0.0f ? scale_factor : 1.0f;
    auto scaled = [](Bounds<Pixels> b, float by) {
        return Bounds<Pixels>{{px(b.origin.x.value * by), px(b.origin.y.value * by)},
                              {px(b.size.width.value * by), px(b.size.height.value * by)}};
    };
    return scaled(get_bounds(fit, scaled(box, s), pixels), 1.0f / s);
}

}  // namespace

// The element's own image cache, else the innermost one an enclosing div put in effect.
AnyImageCache const* Img::image_cache_in_effect(Window const& window) const
{
    if (image_cache_) {
        return &*image_cache_;
    }
    return window.image_cache_stack.empty() ? nullptr : window.image_cache_stack.back().get();
}

std::pair<LayoutId, Img::LayoutState> Img::request_layout(GlobalElementId const* id, Window& window, App& app)
{
    LayoutState layout;
    LayoutId const layout_id = interactivity_->request_layout(id, window, app, [&](Style const& style, Window& w, App& a) {
        return layout_image(id, style, layout, w, a);
    });
    return {layout_id, std::move(layout)};
}

LayoutId Img::layout_image(GlobalElementId const* id, Style const& style, LayoutState& layout, Window& window, App& app)
{
    auto step = [&](ImgState* state) {
        Style sized = style;
        Instant const now = app.background_executor().now();
        auto data = source_.use_data(image_cache_in_effect(window), window, app);
        if (!data) {
            if (state && !state->started_loading) {
                state->started_loading.emplace(now, spawn_loading_timer(window, app));
            } else if (state && image_style_.loading && state->loading_due(now)) {
                layout.replacement = (*image_style_.loading)();
            }
        } else if (!*data) {
            if (image_style_.fallback) {
                layout.replacement = (*image_style_.fallback)();
            }
            if (state) {
                state->started_loading.reset();
            }
        } else {
            RenderImage const& image = ***data;
            bool const animating = image.frame_count() >= 2 && window.active;
            if (state) {
                state->advance(image, now, animating);
                state->started_loading.reset();
                layout.frame_index = state->frame_index;
            }
            fill_image_size(sized, natural_image_size(image, layout.frame_index), window.rem_size());
            if (state && animating) {
                window.request_animation_frame();
            }
        }
        if (layout.replacement) {
            LayoutId const child = layout.replacement->request_layout(window, app);
            return window.request_layout(sized, {&child, 1}, app);
        }
        return window.request_layout(sized, {}, app);
    };
    if (!id) {
        return step(nullptr);
    }
    return window.with_element_state<ImgState>(*id, [&](std::optional<ImgState> previous, Window&) {
        ImgState state = previous ? std::move(*previous) : ImgState{};
        LayoutId const layout_id = step(&state);
        return std::pair{layout_id, std::move(state)};
    });
}

Img::PaintState Img::prepaint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState& layout, Window& window,
                              App& app)
{
    return interactivity_->prepaint(id, bounds, bounds.size, window, app, [&](Style const&, Point<Pixels>, Window& w, App& a) {
        if (layout.replacement) {
            layout.replacement->prepaint(w, a);
        }
    });
}

void Img::paint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState& layout, PaintState& hitbox,
                Window& window, App& app)
{
    interactivity_->paint(id, bounds, hitbox, window, app,
                         [&](Style const& style, Window& w, App& a) { paint_image(bounds, style, layout, w, a); });
}

void Img::paint_image(Bounds<Pixels> bounds, Style const& style, LayoutState& layout, Window& window, App& app)
{
    auto data = source_.use_data(image_cache_in_effect(window), window, app);
    if (!data || !*data) {
        if (layout.replacement) {
            layout.replacement->paint(window, app);
        }
        return;
    }
    auto const& image = **data;
    if (image->frame_count() == 0) {
        return;
    }
    Size<DevicePixels> const size = layout.frame_index < image->frame_count() ? image->size(layout.frame_index)
                                                                              : Size<DevicePixels>{};
    Bounds<Pixels> const image_bounds = fitted_bounds(image_style_.object_fit, bounds, size, image->scale_factor());
    auto painted = window.paint_image(bounds, image_bounds, radii_in_pixels(style.corner_radii, window.rem_size()),
                                      image, layout.frame_index, image_style_.grayscale);
    if (!painted) {
        util::log::error("vorn::elements::img", "failed to paint image: {:#}", painted.error());
    }
}

}  // namespace vorn
