// Composing and showing the window's title.

#include "ui/window_title.h"

#include "vorn/window/window.h"

namespace ui::window_title {

// Joins the non-empty places and the application's name into a title, and sets it on the window,
// with a new frame, only if it differs.
std::string compose(std::span<std::string_view const> where)
{
    std::string title;
    for (std::string_view place : where) {
        if (!place.empty()) {
            title.append(place);
            // The separator trails each place, so no places give just "Orlith".
            title.append(" — ");
        }
    }
    title.append(application);
    return title;
}

void show(vorn::Window& window, std::string title)
{
    if (window.title() == title) {
        return;
    }
    window.set_title(std::move(title));
    window.request_animation_frame();
}

}  // namespace ui::window_title
