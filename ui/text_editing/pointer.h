#pragma once

// The presses and drags both inputs answer alike, instantiated once per input type as the shared
// actions are. An input `T` offers what `Editable` asks, whether it is `disabled()`, its focus
// handle, a `selecting` flag for the drag under way, the offset nearest a window point (its own
// hit test: the field's one shaped line, the area's wrapped rows), and what a double or triple
// press selects.

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "ui/text_editing/content.h"
#include "ui/text_editing/editable.h"
#include "ui/text_editing/menu.h"
#include "vorn/elements/div.h"
#include "vorn/input/events.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace ui::text_editing::pointer {

template <typename T>
concept Pointed = Editable<T> && requires(T& input, T const& cinput, vorn::Point<vorn::Pixels> point, std::size_t offset,
                                          std::uint64_t clicks) {
    { cinput.disabled() } -> std::same_as<bool>;
    { input.selecting } -> std::same_as<bool&>;
    input.focus_handle;
    { cinput.offset_for_point(point) } -> std::same_as<std::size_t>;
    { cinput.range_for_clicks(offset, clicks) } -> std::same_as<content::Range>;
};

// A primary press: focuses the input and places the caret at the pointer, extends the selection
// with Shift, or selects what `clicks` presses select; a drag then follows from it.
template <Pointed T>
void press(T& input, vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<T>& cx)
{
    if (input.disabled()) {
        return;
    }
    window.input()->focus(input.focus_handle, cx.app());
    content::Content& c = input.content;
    std::size_t const o = input.offset_for_point(event.position);
    input.selecting = true;
    if (event.click_count >= 2) {
        content::Range const r = input.range_for_clicks(o, event.click_count);
        c.select(r.start, r.end);
    } else if (event.modifiers.shift) {
        c.select(c.anchor, o);
    } else {
        c.select(o, o);
    }
    input.after_move(cx);
}

// A move with the primary button held after a press in the input extends the selection to the
// pointer, wherever the pointer is.
template <Pointed T>
void drag(T& input, vorn::MouseMoveEvent const& event, vorn::Context<T>& cx)
{
    if (!input.selecting || event.pressed_button != vorn::MouseButton::left()) {
        return;
    }
    detail::extend(input, input.offset_for_point(event.position), cx);
}

// Adds the press, drag, release and secondary press (the text menu) listeners to the input's root.
template <Pointed T>
vorn::Div handle(vorn::Div element, vorn::Context<T>& cx)
{
    return std::move(element)
        .on_mouse_down(vorn::MouseButton::left(),
                       cx.template listener<vorn::MouseDownEvent>(
                           [](T& input, vorn::MouseDownEvent const& e, vorn::Window& w, vorn::Context<T>& cx) { press(input, e, w, cx); }))
        .on_mouse_up(vorn::MouseButton::left(), cx.template listener<vorn::MouseUpEvent>(
                                                    [](T& input, vorn::MouseUpEvent const&, vorn::Window&, vorn::Context<T>&) { input.selecting = false; }))
        .on_mouse_move(cx.template listener<vorn::MouseMoveEvent>(
            [](T& input, vorn::MouseMoveEvent const& e, vorn::Window&, vorn::Context<T>& cx) { drag(input, e, cx); }))
        .on_mouse_down(vorn::MouseButton::right(),
                       cx.template listener<vorn::MouseDownEvent>([](T& input, vorn::MouseDownEvent const& e, vorn::Window& w, vorn::Context<T>& cx) {
                           menu::open_text_menu(input, e, w, cx);
                       }));
}

}  // namespace ui::text_editing::pointer
