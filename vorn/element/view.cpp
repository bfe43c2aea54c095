// Views and components drawn as elements, and the scopes they draw in.

#include "vorn/element/view.h"

#include "util/fatal.h"
#include "vorn/input/dispatch_tree.h"
#include "vorn/window/window.h"

namespace vorn {

// The function pointer is cast to an integer so that it can be printed in hexadecimal. This text
// is also the fatal message of wrong_view_type.
std::string AnyView::debug_text() const
{
    return fmt::format("AnyView {{ entity: AnyEntity {{ entity_id: {} }}, render: {:#x}, view_type_name: \"{}\" }}",
                       entity_.entity_id().as_u64(), reinterpret_cast<std::uintptr_t>(render_), view_type_name_);
}

// The render function, type name and style go along with the weak entity, so upgrade can rebuild
// the full view without knowing the state type.
AnyWeakView AnyView::downgrade() const
{
    return AnyWeakView(entity_.downgrade(), render_, view_type_name_, cached_style_);
}

std::optional<AnyView> AnyWeakView::upgrade() const
{
    std::optional<AnyEntity> entity = entity_.upgrade();
    if (!entity) {
        return std::nullopt;
    }
    return AnyView(std::move(*entity), render_, view_type_name_, cached_style_);
}

namespace view {

// Nested views stack up: while a leaf inside a panel runs, the stack holds the panel's id and then
// the leaf's on top.
ViewScope::ViewScope(Window& window, EntityId entity) : window(window) { window.rendered_entity_stack.push_back(entity); }

ViewScope::~ViewScope()
{
    // The check covers a stack that was emptied while the scope was open, as popping an empty one
    // would be undefined.
    if (!window.rendered_entity_stack.empty()) {
        window.rendered_entity_stack.pop_back();
    }
}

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

// Ends with a fatal error on an empty state, where a plain dereference would be undefined. The
// state is empty if prepaint has already taken the element out.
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
    // Opened before render, so that both the rendering and the layout of the result run with this
    // entity on top of the stack.
    ViewScope scope(window, entity);
    AnyElement element = render(window, app);
    LayoutId id = element.request_layout(window, app);
    return {id, std::move(element)};
}

std::optional<AnyElement> prepaint_view(EntityId entity, std::optional<AnyElement>& layout_state, Window& window,
                                        App& app)
{
    // Set before the content is prepainted, because nested views make their own set_view_id calls
    // during that prepaint.
    window.next_frame_dispatch().set_view_id(entity);
    ViewScope scope(window, entity);
    // A moved-from optional still counts as holding a value, so exchange is used to leave the
    // layout state truly empty. A second prepaint with the same state then stops in held.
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
    // The same name is pushed again in each phase, so elements below the component find the same
    // id path in layout, prepaint and paint.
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
    // Hands the element on to become the paint state, after prepainting it in place.
    return std::exchange(layout_state, std::nullopt);
}

void paint_component(std::string_view type_path, std::optional<AnyElement>& paint_state, Window& window, App& app)
{
    ComponentScope scope(window, type_path);
    held(paint_state).paint(window, app);
}

// Reached when a ViewElement is asked for layout a second time, since its first render moved the
// value out and reset it.
void render_twice()
{
    util::fatal("a view element rendered twice");
}

// Reached from AnyView::render_as when the entity's type is not the one its render function was
// made for.
void wrong_view_type(AnyView const& view)
{
    util::fatal(view.debug_text());
}

}  // namespace view

}  // namespace vorn
