// Whether overlays can be translucent: the ARGB visual and the compositing manager.

#include "vorn_linux/window/x11_overlay_support.h"

#include <cstdlib>
#include <string>

#include <fmt/format.h>
#include <xcb/shape.h>

namespace vorn_linux {

namespace {

// The number of the screen whose root this is, for the name of its compositing selection.
int screen_number(xcb_connection_t* connection, xcb_window_t root)
{
    int number = 0;
    // The setup lists the screens in numeric order, so counting the steps gives the number: a root
    // found on the second step is screen 1.
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem; xcb_screen_next(&screens), ++number) {
        if (screens.data->root == root) {
            return number;
        }
    }
    // A root that matches no screen counts as screen 0, in step with screen_of, which falls back
    // to the first screen.
    return 0;
}

xcb_screen_t* screen_of(xcb_connection_t* connection, xcb_window_t root)
{
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem; xcb_screen_next(&screens)) {
        if (screens.data->root == root) {
            return screens.data;
        }
    }
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// Screen 0 gives the name _NET_WM_CM_S0; a manager counts as running when some window owns that
// selection at this moment, so the answer can change later.
bool compositing_manager_runs(xcb_connection_t* connection, xcb_window_t root)
{
    std::string const name = fmt::format("_NET_WM_CM_S{}", screen_number(connection, root));
    // The 1 asks for an existing atom only, so the question does not create one.
    auto* atom = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::uint16_t(name.size()), name.c_str()),
                                       nullptr);
    // An atom nobody ever named has no owner either.
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        std::free(atom);
        return false;
    }
    auto* owner = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    // A failed request yields a null reply and counts as no owner.
    bool const owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    std::free(atom);
    return owned;
}

}  // namespace

// Takes the first TrueColor visual in the server's order, passing over other depths such as 24,
// which leave no bits for alpha.
std::optional<xcb_visualid_t> argb_visual(xcb_screen_t* screen)
{
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
        if (depths.data->depth != 32) {
            continue;
        }
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
            if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
                return visuals.data->visual_id;
            }
        }
    }
    return std::nullopt;
}

util::Result<xcb_visualid_t> overlay_visual(xcb_connection_t* connection, xcb_window_t root)
{
    // This reply belongs to xcb's own cache and must not be freed, unlike the replies above.
    auto const* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    if (!shape || !shape->present) {
        return util::fail("the X server has no SHAPE extension, so clicks could not pass through the window");
    }
    auto const visual = argb_visual(screen_of(connection, root));
    if (!visual) {
        return util::fail("the X server has no 32-bit visual, so the window could not be see-through");
    }
    // Asked last, since it takes round trips to the server; the order also settles which reason is
    // given when several hold.
    if (!compositing_manager_runs(connection, root)) {
        return util::fail("no compositing manager runs, so the window could not be see-through");
    }
    return *visual;
}

}  // namespace vorn_linux
