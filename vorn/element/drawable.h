#pragma once

#include <variant>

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

// Where a drawable is in its frame, with what each phase keeps for the next.
template <typename LayoutState, typename PaintState>
struct ElementDrawPhase {
    struct Created {};
    struct LayoutRequested {
        LayoutId layout_id;
        std::optional<GlobalElementId> global_id;
        LayoutState layout_state;
    };
    struct Measured {
        LayoutId layout_id;
        std::optional<GlobalElementId> global_id;
        Size<AvailableSpace> available_space;
        LayoutState layout_state;
    };
    struct Prepainted {
        std::size_t dispatch_node;
        std::optional<GlobalElementId> global_id;
        Bounds<Pixels> bounds;
        LayoutState layout_state;
        PaintState paint_state;
    };
    struct Painted {};

    using Variant = std::variant<Created, LayoutRequested, Measured, Prepainted, Painted>;
};

// One element and its phase: enforces the order of the phases (misuse stops the program), keeps
// each phase's results for the next, and does for every element alike what surrounds its own
// operations: its id on the window's id stack, its global id, its dispatch node and its
// accessibility node.
template <Element E>
class Drawable {
    using Phase = ElementDrawPhase<typename E::LayoutState, typename E::PaintState>;

public:
    explicit Drawable(E element) : element_(std::move(element)) {}

    E& element() { return element_; }

    LayoutId request_layout(Window& window, App& app)
    {
        typename Phase::Variant taken = std::exchange(phase_, typename Phase::Created{});
        if (!std::holds_alternative<typename Phase::Created>(taken)) {
            detail::phase_misuse("must call request_layout only once");
        }
        std::optional<GlobalElementId> global_id;
        if (std::optional<ElementId> id = element_.id()) {
            global_id = prepare_element_id(std::move(*id), window);
        }
        auto [layout_id, layout_state] = element_.request_layout(global_id ? &*global_id : nullptr, window, app);
        if (global_id) {
            detail::pop_element_id(window);
        }
        phase_ = typename Phase::LayoutRequested{layout_id, std::move(global_id), std::move(layout_state)};
        return layout_id;
    }

    Size<Pixels> layout_as_root(Size<AvailableSpace> available, Window& window, App& app)
    {
        if (std::holds_alternative<typename Phase::Created>(phase_)) {
            request_layout(window, app);
        }
        typename Phase::Variant taken = std::exchange(phase_, typename Phase::Created{});
        LayoutId layout_id;
        if (auto* requested = std::get_if<typename Phase::LayoutRequested>(&taken)) {
            layout_id = requested->layout_id;
            detail::compute_root_layout(layout_id, available, window, app);
            phase_ = typename Phase::Measured{layout_id, std::move(requested->global_id), available,
                                              std::move(requested->layout_state)};
        } else if (auto* measured = std::get_if<typename Phase::Measured>(&taken)) {
            layout_id = measured->layout_id;
            if (!(measured->available_space == available)) {
                detail::compute_root_layout(layout_id, available, window, app);
            }
            measured->available_space = available;
            phase_ = std::move(*measured);
        } else {
            detail::phase_misuse("cannot measure after painting");
        }
        return detail::root_size(layout_id, window);
    }

    void prepaint(Window& window, App& app)
    {
        typename Phase::Variant taken = std::exchange(phase_, typename Phase::Created{});
        LayoutId layout_id;
        std::optional<GlobalElementId> global_id;
        typename E::LayoutState* layout_state = nullptr;
        if (auto* requested = std::get_if<typename Phase::LayoutRequested>(&taken)) {
            layout_id = requested->layout_id;
            global_id = std::move(requested->global_id);
            layout_state = &requested->layout_state;
        } else if (auto* measured = std::get_if<typename Phase::Measured>(&taken)) {
            layout_id = measured->layout_id;
            global_id = std::move(measured->global_id);
            layout_state = &measured->layout_state;
        } else {
            detail::phase_misuse("must call request_layout before prepaint");
        }
        if (global_id) {
            detail::push_element_id(window, global_id->ids().back());
        }
        Bounds<Pixels> bounds = detail::element_bounds(layout_id, window);
        bool a11y_opened = false;
        if (global_id) {
            if (std::optional<A11yRole> role = detail::a11y_role_of(element_);
                role && *role != A11yRole::GenericContainer) {
                a11y_opened = detail::open_a11y_node(window, *global_id, *role, bounds, [&](A11yNode& node) {
                    if constexpr (requires { element_.write_a11y_info(node); }) {
                        element_.write_a11y_info(node);
                    }
                });
            }
        }
        std::size_t dispatch_node = detail::push_dispatch_node(window);
        typename E::PaintState paint_state =
            element_.prepaint(global_id ? &*global_id : nullptr, bounds, *layout_state, window, app);
        detail::pop_dispatch_node(window);
        if (a11y_opened) {
            detail::close_a11y_node(window);
        }
        if (global_id) {
            detail::pop_element_id(window);
        }
        phase_ = typename Phase::Prepainted{dispatch_node, std::move(global_id), bounds, std::move(*layout_state),
                                            std::move(paint_state)};
    }

    void paint(Window& window, App& app)
    {
        typename Phase::Variant taken = std::exchange(phase_, typename Phase::Created{});
        auto* prepainted = std::get_if<typename Phase::Prepainted>(&taken);
        if (!prepainted) {
            detail::phase_misuse("must call prepaint before paint");
        }
        if (prepainted->global_id) {
            detail::push_element_id(window, prepainted->global_id->ids().back());
        }
        detail::set_active_dispatch_node(window, prepainted->dispatch_node);
        element_.paint(prepainted->global_id ? &*prepainted->global_id : nullptr, prepainted->bounds,
                       prepainted->layout_state, prepainted->paint_state, window, app);
        if (prepainted->global_id) {
            detail::pop_element_id(window);
        }
        phase_ = typename Phase::Painted{};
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
    typename Phase::Variant phase_;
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
