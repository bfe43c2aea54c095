#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "vorn/app/app.h"
#include "vorn/element/into_element.h"
#include "vorn/style/style.h"

namespace vorn {

struct A11yRecord;
struct CachedViewPlace;

// A view's state type: it renders a fresh element tree each time its view is drawn.
template <typename T>
concept Render = requires(T& state, Window& window, Context<T>& cx) {
    { state.render(window, cx) } -> IntoElement;
};

// A component: a plain value built anew every frame; drawing it consumes it.
template <typename C>
concept RenderOnce = requires(C&& component, Window& window, App& app) {
    { std::move(component).render(window, app) } -> IntoElement;
};

class AnyWeakView;

// A view whose state type the holder does not know: the window's root, tooltips, prompts, drag
// previews and the panels a parent shows.
class AnyView {
public:
    template <Render T>
    AnyView(Entity<T> const& entity) : entity_(entity.as_any()), render_(&render_as<T>), view_type_name_(TypeId::of<T>().name())
    {
    }

    AnyEntity const& entity() const { return entity_; }
    EntityId entity_id() const { return entity_.entity_id(); }
    std::string_view view_type_name() const { return view_type_name_; }
    AnyElement render(Window& window, App& app) const { return render_(*this, window, app); }
    std::string debug_text() const;

    // The view drawn from its last frame's output while nothing it read changed: it is laid out
    // with `style` alone (which must give it its size), and rendered, laid out, prepainted and
    // painted again only when it was notified, the window refreshes, or its bounds or inherited
    // text style changed.
    AnyView cached(StyleRefinement style) &&
    {
        cached_style_ = std::make_shared<StyleRefinement const>(std::move(style));
        return std::move(*this);
    }
    // Shared, since a view and the element made of it change hands several times a frame and a
    // style is a kilobyte.
    std::shared_ptr<StyleRefinement const> const& cached_style() const { return cached_style_; }

    // The view, held without keeping its entity alive.
    AnyWeakView downgrade() const;

private:
    friend class AnyWeakView;
    using RenderFn = AnyElement (*)(AnyView const&, Window&, App&);

    AnyView(AnyEntity entity, RenderFn render, std::string_view type_name, std::shared_ptr<StyleRefinement const> style)
        : entity_(std::move(entity)), render_(render), view_type_name_(type_name), cached_style_(std::move(style))
    {
    }

    template <Render T>
    static AnyElement render_as(AnyView const& view, Window& window, App& app);

    AnyEntity entity_;
    RenderFn render_;
    std::string_view view_type_name_;
    std::shared_ptr<StyleRefinement const> cached_style_;
};

// A view that a frame remembers where it drew: it lets the view go when nothing else holds it.
class AnyWeakView {
public:
    EntityId entity_id() const { return entity_.entity_id(); }
    // The view, unless its entity is gone.
    std::optional<AnyView> upgrade() const;

private:
    friend class AnyView;
    AnyWeakView(AnyWeakEntity entity, AnyView::RenderFn render, std::string_view type_name,
                std::shared_ptr<StyleRefinement const> style)
        : entity_(std::move(entity)), render_(render), view_type_name_(type_name), cached_style_(std::move(style))
    {
    }

    AnyWeakEntity entity_;
    AnyView::RenderFn render_;
    std::string_view view_type_name_;
    std::shared_ptr<StyleRefinement const> cached_style_;
};

// A cached view as an element (see `AnyView::cached`).
class CachedView {
public:
    struct LayoutState {};
    // The element rendered this frame, none when the last frame's output was reused; and the
    // view's place among the frame's cached views.
    struct PaintState {
        std::optional<AnyElement> element;
        std::size_t place = 0;
        // The places of the views its reused output holds, copied with their last paint ranges.
        std::size_t held_from = 0;
        std::size_t held_to = 0;
    };

    explicit CachedView(AnyView view) : view_(std::move(view)) {}

    std::optional<ElementId> id() const { return ElementId::view(view_.entity_id()); }
    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window& window, App& app);
    PaintState prepaint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState&, Window& window, App& app);
    void paint(GlobalElementId const* id, Bounds<Pixels>, LayoutState&, PaintState& paint_state, Window& window,
               App& app);

    // A frame in which only the cached views `holes` (places of the frame on screen, in order,
    // none inside another) changed: the root's last output is copied around them, and each is
    // drawn again at its place.
    struct InPlace {
        std::vector<CachedViewPlace const*> holes;
        // Held from prepaint to paint.
        std::vector<AnyView> views;
        std::vector<PaintState> painted;
        std::size_t root_node = 0;
        // The places of the views copied, in the frame being built and in the frame on screen.
        std::vector<std::size_t> carried;
        std::vector<CachedViewPlace const*> carried_from;
        // While the accessibility tree is built: the root's record, and what each view drawn gave.
        std::shared_ptr<A11yRecord> a11y;
        std::vector<std::shared_ptr<A11yRecord>> hole_a11y;
    };
    static InPlace prepaint_in_place(AnyView const& root, std::vector<CachedViewPlace const*> holes, Window& window,
                                     App& app);
    static void paint_in_place(AnyView const& root, InPlace& frame, Window& window, App& app);

private:
    AnyView view_;
};

// A render callback: renders the view element's value once and hands out its element.
using RenderCallback = FunctionRef<AnyElement(Window&, App&)>;

namespace view {

// The entity id of the view whose elements run, pushed for the duration of one phase.
struct ViewScope {
    ViewScope(Window& window, EntityId entity);
    ~ViewScope();
    ViewScope(ViewScope const&) = delete;
    ViewScope& operator=(ViewScope const&) = delete;
    Window& window;
};

std::pair<LayoutId, std::optional<AnyElement>> request_layout_view(EntityId entity, Window& window, App& app,
                                                                   RenderCallback render);
std::optional<AnyElement> prepaint_view(EntityId entity, std::optional<AnyElement>& layout_state, Window& window,
                                        App& app);
void paint_view(EntityId entity, std::optional<AnyElement>& paint_state, Window& window, App& app);

std::pair<LayoutId, std::optional<AnyElement>> request_layout_component(std::string_view type_path, Window& window,
                                                                        App& app, RenderCallback render);
std::optional<AnyElement> prepaint_component(std::string_view type_path, std::optional<AnyElement>& layout_state,
                                             Window& window, App& app);
void paint_component(std::string_view type_path, std::optional<AnyElement>& paint_state, Window& window, App& app);

[[noreturn]] void render_twice();
[[noreturn]] void wrong_view_type(AnyView const& view);

}  // namespace view

// The element through which views and components are drawn: it renders its value once, during
// request layout, and drives the rendered element through the later phases.
template <typename V>
class ViewElement {
public:
    using LayoutState = std::optional<AnyElement>;
    using PaintState = std::optional<AnyElement>;

    ViewElement(V value, std::optional<EntityId> entity) : view_(std::move(value)), entity_(entity) {}

    std::optional<ElementId> id() const
    {
        return entity_ ? std::optional<ElementId>(ElementId::view(*entity_)) : std::nullopt;
    }

    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window& window, App& app)
    {
        auto render = [this](Window& w, App& a) -> AnyElement {
            if (!view_) {
                view::render_twice();
            }
            V value = std::move(*view_);
            view_.reset();
            return render_value(std::move(value), w, a);
        };
        if (entity_) {
            return view::request_layout_view(*entity_, window, app, render);
        }
        return view::request_layout_component(TypeId::of<V>().name(), window, app, render);
    }
    PaintState prepaint(GlobalElementId const*, Bounds<Pixels>, LayoutState& layout_state, Window& window, App& app)
    {
        if (entity_) {
            return view::prepaint_view(*entity_, layout_state, window, app);
        }
        return view::prepaint_component(TypeId::of<V>().name(), layout_state, window, app);
    }
    void paint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, PaintState& paint_state, Window& window, App& app)
    {
        if (entity_) {
            view::paint_view(*entity_, paint_state, window, app);
        } else {
            view::paint_component(TypeId::of<V>().name(), paint_state, window, app);
        }
    }

private:
    static AnyElement render_value(V value, Window& window, App& app);

    std::optional<V> view_;
    std::optional<EntityId> entity_;
};

// `View::render` of an entity of a `Render` type: the state renders inside an update of its
// entity, and the element comes out of it.
template <Render T>
AnyElement render_entity(Entity<T> const& entity, Window& window, App& app)
{
    std::optional<AnyElement> element;
    app.update_entity(entity, [&](T& state, Context<T>& cx) { element.emplace(into_any_element(state.render(window, cx))); });
    return std::move(*element);
}

template <Render T>
AnyElement AnyView::render_as(AnyView const& view, Window& window, App& app)
{
    if (view.entity_.entity_type() != TypeId::of<T>()) {
        view::wrong_view_type(view);
    }
    Entity<T> entity(view.entity_);
    return render_entity(entity, window, app);
}

template <typename V>
AnyElement ViewElement<V>::render_value(V value, Window& window, App& app)
{
    if constexpr (std::is_same_v<V, AnyView>) {
        return value.render(window, app);
    } else {
        return into_any_element(std::move(value).render(window, app));
    }
}

template <>
struct ElementConversion<AnyView> {
    static AnyElement into_any(AnyView view)
    {
        if (view.cached_style()) {
            return AnyElement::make(CachedView(std::move(view)));
        }
        EntityId id = view.entity_id();
        return AnyElement::make(ViewElement<AnyView>(std::move(view), id));
    }
};

template <Render T>
struct ElementConversion<Entity<T>> {
    static AnyElement into_any(Entity<T> entity)
    {
        EntityId id = entity.entity_id();
        return AnyElement::make(ViewElement<AnyView>(AnyView(entity), id));
    }
};

template <typename C>
    requires(RenderOnce<C> && !Element<C>)
struct ElementConversion<C> {
    static AnyElement into_any(C component) { return AnyElement::make(ViewElement<C>(std::move(component), std::nullopt)); }
};

}  // namespace vorn
