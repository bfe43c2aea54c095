#pragma once

#include <cstdint>
#include <optional>

#include "vorn/element/element.h"

namespace vorn {

namespace detail {

// The window operations a drawable performs around its element's own, kept out of the template.
void push_element_id(Window& window, ElementId const& id);
void pop_element_id(Window& window);
Bounds<Pixels> element_bounds(LayoutId id, Window& window);
// Opens the element's accessibility node when the frame builds the tree; answers whether it did.
bool open_a11y_node(Window& window, GlobalElementId const& id, A11yRole role, Bounds<Pixels> bounds,
                    FunctionRef<void(A11yNode&)> write);
void close_a11y_node(Window& window);
std::size_t push_dispatch_node(Window& window);
void pop_dispatch_node(Window& window);
void set_active_dispatch_node(Window& window, std::size_t node);
void compute_root_layout(LayoutId id, Size<AvailableSpace> available, Window& window, App& app);
Size<Pixels> root_size(LayoutId id, Window& window);
std::optional<FocusId> frame_focus(Window& window);
[[noreturn]] void phase_misuse(char const* message);

template <typename E>
std::optional<A11yRole> a11y_role_of(E const& element)
{
    if constexpr (requires { { element.a11y_role() } -> std::same_as<std::optional<A11yRole>>; }) {
        return element.a11y_role();
    } else {
        return std::nullopt;
    }
}

}  // namespace detail

// One element and its phase: enforces the order of the phases (misuse stops the program), keeps
// each phase's results for the next, and does for every element alike what surrounds its own
// operations: its id on the window's id stack, its global id, its dispatch node and its
// accessibility node. What a phase keeps stays where it was made: each element of every frame
// passes through all the phases, so handing the results on from phase to phase would move them
// three times a frame.
template <Element E>
class Drawable {
    enum class Phase : std::uint8_t { Created, LayoutRequested, Measured, Prepainted, Painted };

public:
    explicit Drawable(E element) : element_(std::move(element)) {}

    E& element() { return element_; }

    LayoutId request_layout(Window& window, App& app)
    {
        if (phase_ != Phase::Created) {
            detail::phase_misuse("must call request_layout only once");
        }
        if (std::optional<ElementId> id = element_.id()) {
            global_id_ = prepare_element_id(std::move(*id), window);
        }
        auto [layout_id, layout_state] = element_.request_layout(global_id_ ? &*global_id_ : nullptr, window, app);
        if (global_id_) {
            detail::pop_element_id(window);
        }
        layout_id_ = layout_id;
        layout_state_.emplace(std::move(layout_state));
        phase_ = Phase::LayoutRequested;
        return layout_id;
    }

    Size<Pixels> layout_as_root(Size<AvailableSpace> available, Window& window, App& app)
    {
        if (phase_ == Phase::Created) {
            request_layout(window, app);
        }
        if (phase_ == Phase::LayoutRequested) {
            detail::compute_root_layout(layout_id_, available, window, app);
        } else if (phase_ == Phase::Measured) {
            if (!(available_space_ == available)) {
                detail::compute_root_layout(layout_id_, available, window, app);
            }
        } else {
            detail::phase_misuse("cannot measure after painting");
        }
        available_space_ = available;
        phase_ = Phase::Measured;
        return detail::root_size(layout_id_, window);
    }

    void prepaint(Window& window, App& app)
    {
        if (phase_ != Phase::LayoutRequested && phase_ != Phase::Measured) {
            detail::phase_misuse("must call request_layout before prepaint");
        }
        // A second call is misuse whatever it finds.
        phase_ = Phase::Created;
        if (global_id_) {
            detail::push_element_id(window, global_id_->ids().back());
        }
        Bounds<Pixels> const bounds = detail::element_bounds(layout_id_, window);
        bool a11y_opened = false;
        if (global_id_) {
            if (std::optional<A11yRole> role = detail::a11y_role_of(element_);
                role && *role != A11yRole::GenericContainer) {
                a11y_opened = detail::open_a11y_node(window, *global_id_, *role, bounds, [&](A11yNode& node) {
                    if constexpr (requires { element_.write_a11y_info(node); }) {
                        element_.write_a11y_info(node);
                    }
                });
            }
        }
        dispatch_node_ = detail::push_dispatch_node(window);
        paint_state_.emplace(element_.prepaint(global_id_ ? &*global_id_ : nullptr, bounds, *layout_state_, window, app));
        detail::pop_dispatch_node(window);
        if (a11y_opened) {
            detail::close_a11y_node(window);
        }
        if (global_id_) {
            detail::pop_element_id(window);
        }
        bounds_ = bounds;
        phase_ = Phase::Prepainted;
    }

    void paint(Window& window, App& app)
    {
        if (phase_ != Phase::Prepainted) {
            detail::phase_misuse("must call prepaint before paint");
        }
        phase_ = Phase::Created;
        if (global_id_) {
            detail::push_element_id(window, global_id_->ids().back());
        }
        detail::set_active_dispatch_node(window, dispatch_node_);
        element_.paint(global_id_ ? &*global_id_ : nullptr, bounds_, *layout_state_, *paint_state_, window, app);
        if (global_id_) {
            detail::pop_element_id(window);
        }
        // What the phases kept (children's elements among it) goes when painting is done, as the
        // frame's other elements expect.
        layout_state_.reset();
        paint_state_.reset();
        phase_ = Phase::Painted;
    }

    static constexpr ElementObject object{
        TypeId::of<E>(),
        [](void* d) -> void* { return &static_cast<Drawable*>(d)->element_; },
        [](void* d, Window& w, App& a) { return static_cast<Drawable*>(d)->request_layout(w, a); },
        [](void* d, Window& w, App& a) { static_cast<Drawable*>(d)->prepaint(w, a); },
        [](void* d, Window& w, App& a) { static_cast<Drawable*>(d)->paint(w, a); },
        [](void* d, Size<AvailableSpace> s, Window& w, App& a) {
            return static_cast<Drawable*>(d)->layout_as_root(s, w, a);
        },
    };

private:
    E element_;
    Phase phase_ = Phase::Created;
    LayoutId layout_id_{};
    std::optional<GlobalElementId> global_id_;
    Size<AvailableSpace> available_space_{};
    std::optional<typename E::LayoutState> layout_state_;
    std::size_t dispatch_node_ = 0;
    Bounds<Pixels> bounds_{};
    std::optional<typename E::PaintState> paint_state_;
};

template <Element E>
AnyElement AnyElement::make(E element)
{
    ArenaBox<Drawable<E>> box = arena_new(Drawable<E>(std::move(element)));
    return AnyElement(box.validity(), box.get(), &Drawable<E>::object);
}

template <typename E>
E* AnyElement::downcast()
{
    void* drawable = checked();
    if (table_->element_type != TypeId::of<E>()) {
        return nullptr;
    }
    return static_cast<E*>(table_->inner_element(drawable));
}

}  // namespace vorn
