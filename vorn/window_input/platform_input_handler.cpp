// The platform's text input calls handed to the focused input handler.

#include "vorn/app/app.h"
#include "vorn/window_input/input_handler.h"
#include "vorn/input/keystroke_event.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

namespace {

// Text the platform commits (typed through an input method) is typing too: the keystroke
// interceptors see it as a keystroke of that text, and one that stops it keeps it out.
bool intercepted(std::string_view text, WindowInput& input, App& app)
{
    // The text stands as both the key and the text it types, with no modifiers, so an interceptor
    // that matches on the key sees the committed text itself.
    Keystroke const typed{{}, std::string(text), std::string(text)};
    std::vector<KeyContext> const contexts = input.context_stack();
    // The stop flag belongs to the app and is set to "go on" before the interceptors run; a stop
    // left over from earlier would otherwise be read below as their answer.
    app.propagate();
    auto interceptors = app.keystroke_interceptors();
    interceptors.retain(NoKey{}, [&](App::KeystrokeCallback& interceptor) {
        return interceptor(KeystrokeEvent{typed, nullptr, contexts, false}, input.window(), app);
    });
    bool const stopped = !app.propagating();
    // The flag is put back once it is read, so a stopped commit does not also stop what the app
    // dispatches next.
    app.propagate();
    return stopped;
}

}  // namespace

// Runs `f` with the handler, the window's input and the app, and returns true only when `f` was
// called. The callers ignore the result and set up a default answer first, so a released, busy or
// quitting app and a missing window look to the platform like "none" or false.
template <typename F>
bool PlatformInputHandler::with_handler(F&& f)
{
    auto cell = window_.app().weak_app().lock();
    if (!cell) {
        return false;  // app was released
    }
    // The borrow is held until this function returns, so a platform call that `f` itself sets off
    // comes back here, fails to borrow and gets the default answer.
    auto borrow = cell->try_borrow_mut();
    if (!borrow) {
        return false;  // the platform called back during an update
    }
    App& app = **borrow;
    if (app.quitting()) {
        return false;
    }
    bool ran = false;
    app.update([&](App& app) {
        app.update_window_erased(window_.window().window_id(), [&](WindowBase* base, App& app) {
            if (base == nullptr || base->input() == nullptr) {
                return;  // window not found
            }
            ran = true;
            f(*handler_, *base->input(), app);
        });
    });
    return ran;
}

std::optional<Utf16Selection> PlatformInputHandler::selected_text_range(bool ignore_disabled_input)
{
    std::optional<Utf16Selection> result;
    with_handler([&](InputHandler& h, WindowInput& w, App& app) {
        result = h.selected_text_range(ignore_disabled_input, w.window(), app);
    });
    return result;
}

std::optional<Utf16Range> PlatformInputHandler::marked_text_range()
{
    std::optional<Utf16Range> result;
    with_handler([&](InputHandler& h, WindowInput& w, App& app) { result = h.marked_text_range(w.window(), app); });
    return result;
}

// `actual_range` is handed straight to the handler, so it keeps the caller's value when the
// handler is not reached.
std::optional<std::string> PlatformInputHandler::text_for_range(Utf16Range range, std::optional<Utf16Range>& actual_range)
{
    std::optional<std::string> result;
    with_handler([&](InputHandler& h, WindowInput& w, App& app) {
        result = h.text_for_range(range, actual_range, w.window(), app);
    });
    return result;
}

// The interceptors are asked in the same update, before the handler. Text they stop is not passed
// on, and as the call has no result the platform is not told.
void PlatformInputHandler::replace_text_in_range(std::optional<Utf16Range> range, std::string_view text)
{
    with_handler([&](InputHandler& h, WindowInput& w, App& app) {
        if (!intercepted(text, w, app)) {
            h.replace_text_in_range(range, text, w.window(), app);
        }
    });
}

// Text still being composed goes straight to the handler; the interceptors are asked when text is
// committed through replace_text_in_range.
void PlatformInputHandler::replace_and_mark_text_in_range(std::optional<Utf16Range> range, std::string_view new_text,
                                                          std::optional<Utf16Range> new_selected_range)
{
    with_handler([&](InputHandler& h, WindowInput& w, App& app) {
        h.replace_and_mark_text_in_range(range, new_text, new_selected_range, w.window(), app);
    });
}

void PlatformInputHandler::unmark_text()
{
    with_handler([&](InputHandler& h, WindowInput& w, App& app) { h.unmark_text(w.window(), app); });
}

std::optional<Bounds<Pixels>> PlatformInputHandler::bounds_for_range(Utf16Range range)
{
    std::optional<Bounds<Pixels>> result;
    with_handler([&](InputHandler& h, WindowInput& w, App& app) { result = h.bounds_for_range(range, w.window(), app); });
    return result;
}

std::optional<std::size_t> PlatformInputHandler::character_index_for_point(Point<Pixels> point)
{
    std::optional<std::size_t> result;
    with_handler([&](InputHandler& h, WindowInput& w, App& app) {
        result = h.character_index_for_point(point, w.window(), app);
    });
    return result;
}

// With a sequence pending the handler is not asked: after the first "g" of a "g g" binding the
// answer is false even for a handler that prefers the input method.
bool PlatformInputHandler::query_prefers_ime_for_printable_keys()
{
    bool result = false;
    with_handler([&](InputHandler& h, WindowInput& w, App& app) {
        // A multi-keystroke sequence started in this element keeps its printable keys for bindings.
        result = !w.has_pending_keystrokes_for_focus() && h.prefers_ime_for_printable_keys(w.window(), app);
    });
    return result;
}

}  // namespace vorn
