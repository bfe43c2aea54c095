#pragma once

// Animating any element without a view of its own: every frame the animated element reads the
// clock, eases its progress and hands the wrapped element to an animator that returns it changed.

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <boost/container/small_vector.hpp>

#include "util/fatal.h"
#include "vorn/base/runtime.h"
#include "vorn/element/into_element.h"

namespace vorn {

// Maps linear progress 0..1 to eased progress.
using EasingFn = std::shared_ptr<std::function<float(float)> const>;

namespace easing {

float linear(float t);
float ease_in_out(float t);
std::function<float(float)> ease_out_quint();

}  // namespace easing

struct Animation {
    Duration duration{};
    // Starts over instead of ending.
    bool repeats = false;
    EasingFn easing;
    // Plays even when the application asks for reduced motion: for brief motion that is itself the
    // answer, such as a field shaking its head at a rejected entry.
    bool ignores_reduced_motion = false;

    // Plays once, linearly.
    static Animation make(Duration duration);
    Animation repeat() &&;
    Animation with_easing(std::function<float(float)> easing) &&;
};

// Where an animation stands `elapsed` after its start.
struct AnimationProgress {
    float progress = 0.0f;
    bool finished = false;
};
AnimationProgress animation_progress(Animation const& animation, Duration elapsed);

// Kept by the window under the animated element's id from frame to frame.
struct AnimationState {
    Instant start;
};

namespace detail {

// Reads the element's animation state (starting it now on first use), answers the eased progress
// and asks for another frame while the animation runs; with the application's reduced motion (unless
// the animation ignores it), the eased end of a one-shot or start of a repeating animation, and no
// frame.
float advance_animation(GlobalElementId const& id, Animation const& animation, Window& window, App& app);
LayoutId request_produced_layout(AnyElement& produced, Window& window, App& app);
void prepaint_produced(AnyElement& produced, Window& window, App& app);
void paint_produced(AnyElement& produced, Window& window, App& app);

}  // namespace detail

template <typename E>
    requires IntoElement<E>
class AnimationElement {
public:
    using Animator = std::function<E(E, float)>;
    // The element the animator produced this frame.
    using LayoutState = std::optional<AnyElement>;
    struct PaintState {};

    AnimationElement(ElementId id, E element, Animation animation, Animator animator)
        : id_(std::move(id)), element_(std::move(element)), animator_(std::move(animator))
    {
        animations_.push_back(std::move(animation));
    }

    std::optional<ElementId> id() const { return id_; }

    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const* global_id, Window& window, App& app)
    {
        float eased = detail::advance_animation(*global_id, animations_.front(), window, app);
        if (!element_) {
            util::fatal("should only be called once");
        }
        AnyElement produced = into_any_element(animator_(std::move(*std::exchange(element_, std::nullopt)), eased));
        LayoutId layout_id = detail::request_produced_layout(produced, window, app);
        return {layout_id, std::move(produced)};
    }
    PaintState prepaint(GlobalElementId const*, Bounds<Pixels>, LayoutState& produced, Window& window, App& app)
    {
        detail::prepaint_produced(*produced, window, app);
        return {};
    }
    void paint(GlobalElementId const*, Bounds<Pixels>, LayoutState& produced, PaintState&, Window& window, App& app)
    {
        detail::paint_produced(*produced, window, app);
    }

private:
    ElementId id_;
    std::optional<E> element_;
    // Inline room for the one animation, so building an animated element does not allocate for it.
    boost::container::small_vector<Animation, 1> animations_;
    Animator animator_;
};

// `with_animation(element, id, animation, animator)`: the element, animated.
template <typename E, typename F>
    requires IntoElement<E>
AnimationElement<E> with_animation(E element, ElementId id, Animation animation, F animator)
{
    return AnimationElement<E>(std::move(id), std::move(element), std::move(animation),
                               typename AnimationElement<E>::Animator(std::move(animator)));
}

}  // namespace vorn
