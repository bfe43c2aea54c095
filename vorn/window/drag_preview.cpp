// Prepainting a drag's preview under the pointer.

#include "vorn/app/app.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

// The drag's view at its content's size, held under the pointer where it was picked up. The drag
// stays with the application: every frame until it ends draws it again.
std::optional<AnyElement> Window::prepaint_drag_preview(App& app)
{
    if (!app.active_drag || !app.active_drag->view) {
        return std::nullopt;
    }
    AnyElement element = into_any_element(*app.active_drag->view);
    // The input half follows the pointer event by event; the platform's reading may be older.
    Point<Pixels> const pointer = input_ ? input_->mouse_position() : mouse_position();
    Point<Pixels> const origin = pointer - app.active_drag->cursor_offset;
    (void)element.prepaint_as_root(origin, {AvailableSpace::min_content(), AvailableSpace::min_content()}, *this, app);
    return element;
}

}  // namespace vorn
