#include "vorn/element/view.h"

#include "util/fatal.h"
#include "vorn/element/accessed_entities.h"
#include "vorn/input/dispatch_tree.h"
#include "vorn/window/window.h"

namespace vorn {

std::string AnyView::debug_text() const
{
    return fmt::format("AnyView {{ entity: AnyEntity {{ entity_id: {} }}, render: {:#x}, view_type_name: \"{}\" }}",
                       entity_.entity_id().as_u64(), reinterpret_cast<std::uintptr_t>(render_), view_type_name_);
}

namespace view {

// The entity id of the view whose elements run, pushed for the duration of one phase.
struct ViewScope {
    ViewScope(Window& window, EntityId entity) : window(window) { window.rendered_entity_stack.push_back(entity); }
    ~ViewScope()
    {
        if (!window.rendered_entity_stack.empty()) {
            window.rendered_entity_stack.pop_back();
        }
    }
    Window& window;
};

namespace {

// A component's name on the element id stack, so the elements it renders get ids under it.
struct ComponentScope {
    ComponentScope(Window& window, std::string_view type_path) : window(window)
    {
        window.element_id_stack.push(ElementId(util::SharedString(type_path)));
    }
    ~ComponentScope() { window.element_id_stack.pop(); }
    Window& window;
};

AnyElement& held(std::optional<AnyElement>& state)
{
    if (!state) {
        util::fatal("a view element has no rendered element in this phase");
    }
    return *state;
}

}  // namespace

std::pair<LayoutId, std::optional<AnyElement>> request_layout_view(EntityId entity, Window& window, App& app,
                                                                   RenderCallback render)
{
    ViewScope scope(window, entity);
    AnyElement element = render(window, app);
    LayoutId id = element.request_layout(window, app);
    return {id, std::move(element)};
}

std::optional<AnyElement> prepaint_view(EntityId entity, std::optional<AnyElement>& layout_state, Window& window,
                                        App& app)
{
    window.next_frame_dispatch().set_view_id(entity);
    ViewScope scope(window, entity);
    std::optional<AnyElement> element = std::exchange(layout_state, std::nullopt);
    held(element).prepaint(window, app);
    return element;
}

void paint_view(EntityId entity, std::optional<AnyElement>& paint_state, Window& window, App& app)
{
    ViewScope scope(window, entity);
    held(paint_state).paint(window, app);
}

std::pair<LayoutId, std::optional<AnyElement>> request_layout_component(std::string_view type_path, Window& window,
                                                                        App& app, RenderCallback render)
{
    ComponentScope scope(window, type_path);
    AnyElement element = render(window, app);
    LayoutId id = element.request_layout(window, app);
    return {id, std::move(element)};
}

std::optional<AnyElement> prepaint_component(std::string_view type_path, std::optional<AnyElement>& layout_state,
                                             Window& window, App& app)
{
    ComponentScope scope(window, type_path);
    held(layout_state).prepaint(window, app);
    return std::exchange(layout_state, std::nullopt);
}

void paint_component(std::string_view type_path, std::optional<AnyElement>& paint_state, Window& window, App& app)
{
    ComponentScope scope(window, type_path);
    held(paint_state).paint(window, app);
}

namespace {

// What a cached view keeps from frame to frame: where its output lies in the frame it was last
// drawn into, and what that output was drawn for. Its primitives and hitboxes carry the content
// mask they were drawn under, so output drawn under another clip cannot be reused: a view that a
// parent now clips more tightly would paint, and take the pointer, outside the parent.
struct CachedViewState {
    std::uint64_t frame = 0;
    PrepaintRange prepaint_range;
    PaintRange paint_range;
    Bounds<Pixels> bounds;
    ContentMask<Pixels> content_mask;
    TextStyle text_style;
    std::unordered_set<EntityId> accessed_entities;
    // What the output gave the accessibility tree, when the tree was built as it was drawn.
    std::shared_ptr<A11yRecord> a11y;
};

CachedViewState& kept(std::optional<CachedViewState>& state)
{
    if (!state) {
        util::fatal("a cached view paints without the state its prepaint kept");
    }
    return *state;
}

}  // namespace

void render_twice()
{
    util::fatal("a view element rendered twice");
}

void wrong_view_type(AnyView const& view)
{
    util::fatal(view.debug_text());
}

}  // namespace view

std::pair<LayoutId, CachedView::LayoutState> CachedView::request_layout(GlobalElementId const*, Window& window, App& app)
{
    Style style;
    style.refine(*view_.cached_style());
    return {window.request_layout(style, {}, app), {}};
}

CachedView::PaintState CachedView::prepaint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState&,
                                            Window& window, App& app)
{
    EntityId const entity = view_.entity_id();
    window.next_frame_dispatch().set_view_id(entity);
    view::ViewScope scope(window, entity);
    TextStyle const text_style = window.text_style();
    ContentMask<Pixels> const content_mask = window.content_mask();
    bool const own_notified = window.refreshing || window.dirty_views().contains(entity);
    bool const building = window.a11y.building();
    return window.with_element_state<view::CachedViewState>(
        *id, [&](std::optional<view::CachedViewState> state, Window& window) {
            PrepaintStateIndex const start = window.prepaint_index();
            // Ranges index only the frame they were taken in, or the frames since that copied the
            // root in place: a view whose output was copied along with a reused parent elsewhere
            // draws afresh before it is reused on its own. While the
            // accessibility tree is built, output is reused only with the nodes it gave the tree.
            if (state && !own_notified && !window.any_notified(state->accessed_entities) &&
                window.ranges_index_rendered_frame(state->frame, state->prepaint_range, state->paint_range) &&
                state->bounds == bounds &&
                state->content_mask.bounds == content_mask.bounds &&
                state->text_style == text_style && (!building || state->a11y)) {
                window.note_copied_output(entity, state->prepaint_range.start == start);
                window.reuse_prepaint(state->prepaint_range, app);
                if (building) {
                    window.a11y.replay_prepaint(*state->a11y, window.focused());
                }
                app.entities().extend_accessed(state->accessed_entities);
                state->frame = window.rendered_frame_number() + 1;
                state->prepaint_range = {start, window.prepaint_index()};
                return std::pair(PaintState{}, std::move(*state));
            }
            std::optional<AnyElement> element;
            A11y::PrepaintMark const a11y_start = window.a11y.prepaint_mark();
            std::unordered_set<EntityId> accessed = detect_accessed_entities(app, [&] {
                element.emplace(view_.render(window, app));
                // The rendered element fills the bounds the style gave the view where its own
                // size is left to its content, as the window's root fills the window.
                LayoutId const node = element->request_layout(window, app);
                window.layout_engine().stretch_auto_size_to_fill(node, bounds.size, window.scale_factor());
                Size<AvailableSpace> const room{AvailableSpace::definite(bounds.size.width),
                                                AvailableSpace::definite(bounds.size.height)};
                (void)element->prepaint_as_root(bounds.origin, room, window, app);
            });
            view::CachedViewState next{window.rendered_frame_number() + 1,
                                       {start, window.prepaint_index()},
                                       {},
                                       bounds,
                                       content_mask,
                                       text_style,
                                       std::move(accessed),
                                       nullptr};
            if (building) {
                next.a11y = std::make_shared<A11yRecord>();
                window.a11y.record_prepaint(a11y_start, *next.a11y);
            }
            return std::pair(PaintState{std::move(element)}, std::move(next));
        });
}

void CachedView::paint(GlobalElementId const* id, Bounds<Pixels>, LayoutState&, PaintState& paint_state,
                       Window& window, App& app)
{
    view::ViewScope scope(window, view_.entity_id());
    window.with_element_state<view::CachedViewState>(
        *id, [&](std::optional<view::CachedViewState> state, Window& window) {
            view::CachedViewState& current = view::kept(state);
            PaintIndex const start = window.paint_index();
            bool const building = window.a11y.building() && current.a11y;
            if (paint_state.element) {
                std::size_t const a11y_start = window.a11y.paint_mark();
                paint_state.element->paint(window, app);
                if (building) {
                    window.a11y.record_paint(a11y_start, *current.a11y);
                }
            } else {
                window.note_copied_output(view_.entity_id(), current.paint_range.start == start);
                window.reuse_paint(current.paint_range);
                if (building) {
                    window.a11y.replay_paint(*current.a11y);
                }
            }
            current.paint_range = {start, window.paint_index()};
            return std::move(current);
        });
}

}  // namespace vorn
