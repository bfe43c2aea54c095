#pragma once

// A part of a screen whose parent view draws afresh far more often than the part changes: the
// main window and the workspace draw afresh on every key, since they hold the page. Held in an
// entity view of its own, the part is copied from the last frame while what it shows is the same.

#include <concepts>
#include <optional>
#include <utility>

#include "vorn/app/app.h"
#include "vorn/app/context.h"
#include "vorn/element/view.h"
#include "vorn/style/style.h"

namespace ui::cached_part {

// A component whose look its parent hands in each frame: `shows_same` compares what it draws,
// leaving out its handlers, which act the same from one frame to the next.
template <typename C>
concept Part = vorn::RenderOnce<C> && std::copy_constructible<C> && requires(C const& a, C const& b) {
    { a.shows_same(b) } -> std::convertible_to<bool>;
};

template <Part C>
class Held {
public:
    explicit Held(C shown) : shown_(std::move(shown)) {}

    // Takes what the part shows this frame; answers whether that differs from what it showed.
    bool show(C next)
    {
        bool const changed = !shown_.shows_same(next);
        shown_ = std::move(next);
        return changed;
    }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Held>& cx)
    {
        return vorn::into_any_element(C(shown_).render(window, cx));
    }

private:
    C shown_;
};

// A view its parent changed while drawing this frame draws afresh, uncached: a cached view draws
// afresh only when something it read was notified, which a change made mid-frame is not. Else it
// is the cached view laid out at `style`, which must give it the size its output takes.
inline vorn::AnyElement as_element(vorn::AnyView view, bool changed, vorn::StyleRefinement style)
{
    if (changed) {
        return vorn::into_any_element(std::move(view));
    }
    return vorn::into_any_element(std::move(view).cached(std::move(style)));
}

// `part` as a child of the view drawing it, held in `held` (made on first use).
template <Part C>
vorn::AnyElement draw(std::optional<vorn::Entity<Held<C>>>& held, C part, vorn::StyleRefinement style, vorn::App& app)
{
    bool changed = true;
    if (!held) {
        held = app.new_entity<Held<C>>([&](vorn::Context<Held<C>>&) { return Held<C>(std::move(part)); });
    } else {
        changed = held->update(app, [&](Held<C>& h, vorn::Context<Held<C>>&) { return h.show(std::move(part)); });
    }
    return as_element(vorn::AnyView(*held), changed, std::move(style));
}

}  // namespace ui::cached_part
