// Listening to focus changes from entity views.

#include "ui/focus_events.h"

namespace ui::focus_events::detail {

vorn::Subscription listen(vorn::Window& window, vorn::FocusId id, vorn::FocusChange change,
                          vorn::Callback<void(vorn::Window&, vorn::App&)> deferred, vorn::App& app)
{
    // A window without input (one that only lays out) never changes focus.
    if (window.input() == nullptr) {
        return {};
    }
    return window.input()->on_focus_change(id, change, std::move(deferred), app);
}

}  // namespace ui::focus_events::detail
