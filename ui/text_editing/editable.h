#pragma once

// The shared text actions over either input, instantiated once per input type: no virtual
// dispatch. An input `T` offers its `Content`, its character `limit`, whether it refuses edits
// now, and the steps it takes after a caret move and after an edit.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>

#include "ui/text_editing/actions.h"
#include "ui/text_editing/content.h"
#include "vorn/app/app.h"
#include "vorn/app/context.h"
#include "vorn/clipboard/clipboard.h"
#include "vorn/platform/platform.h"

namespace ui::text_editing {

template <typename T>
concept Editable = requires(T& input, T const& cinput, vorn::Context<T>& cx) {
    { input.content } -> std::same_as<content::Content&>;
    { input.limit } -> std::same_as<std::optional<std::size_t>&>;
    { cinput.refuses_edits() } -> std::same_as<bool>;
    input.after_move(cx);
    input.after_edit(cx);
};

// Copies the selection as plain text; a hidden secret or an empty selection copies nothing.
template <Editable T>
void copy(T& input, vorn::App& app)
{
    content::Content const& c = input.content;
    auto const [lo, hi] = c.selection();
    if (c.hidden() || lo == hi) {
        return;
    }
    app.platform().write_to_clipboard(
        vorn::ClipboardItem{{vorn::ClipboardString{std::string(c.text.view().substr(lo, hi - lo)), std::nullopt}}});
}

// Deletes the selection, or the text between the caret and `target`.
template <Editable T>
void delete_toward(T& input, std::size_t target, vorn::Context<T>& cx)
{
    content::Content& c = input.content;
    auto [lo, hi] = c.selection();
    if (lo == hi) {
        lo = std::min(target, c.head);
        hi = std::max(target, c.head);
    }
    if (lo == hi || input.refuses_edits()) {
        return;
    }
    c.replace(lo, hi, c.fitting(lo, hi, "", input.limit));
    input.after_edit(cx);
}

template <Editable T>
void cut(T& input, vorn::Context<T>& cx)
{
    content::Content& c = input.content;
    auto const [lo, hi] = c.selection();
    if (c.hidden() || lo == hi) {
        return;
    }
    copy(input, cx.app());
    if (input.refuses_edits()) {
        return;
    }
    c.replace(lo, hi, "");
    input.after_edit(cx);
}

template <Editable T>
void paste(T& input, vorn::Context<T>& cx)
{
    auto item = cx.app().platform().read_from_clipboard();
    std::optional<std::string> text = item ? item->text() : std::nullopt;
    if (!text || input.refuses_edits()) {
        return;
    }
    content::Content& c = input.content;
    auto const [lo, hi] = c.selection();
    c.replace(lo, hi, c.fitting(lo, hi, *text, input.limit));
    input.after_edit(cx);
}

namespace detail {

template <Editable T>
void collapse(T& input, std::size_t at, vorn::Context<T>& cx)
{
    input.content.select(at, at);
    input.after_move(cx);
}

template <Editable T>
void extend(T& input, std::size_t to, vorn::Context<T>& cx)
{
    input.content.select(input.content.anchor, to);
    input.after_move(cx);
}

// The listener of action `A` running `f(T&, Context<T>&)` inside an update of the input.
template <typename A, Editable T, typename E, typename F>
E on(E element, vorn::Context<T>& cx, F f)
{
    return std::move(element).template on_action<A>(
        [self = cx.entity().downgrade(), f = std::move(f)](A const&, vorn::Window&, vorn::App& app) {
            (void)self.update(app, [&](T& input, vorn::Context<T>& cx) { f(input, cx); });
        });
}

}  // namespace detail

// The listeners of an input's own moves to the ends of its text, each action the input's: the
// caret to the start or to the end, or the selection extended there.
template <typename MoveToStart, typename MoveToEnd, typename SelectToStart, typename SelectToEnd, Editable T, typename E>
E handle_ends(E element, vorn::Context<T>& cx)
{
    using detail::collapse;
    using detail::extend;
    using detail::on;
    element = on<MoveToStart>(std::move(element), cx, [](T& in, vorn::Context<T>& cx) { collapse(in, 0, cx); });
    element = on<MoveToEnd>(std::move(element), cx,
                            [](T& in, vorn::Context<T>& cx) { collapse(in, in.content.text.view().size(), cx); });
    element = on<SelectToStart>(std::move(element), cx, [](T& in, vorn::Context<T>& cx) { extend(in, 0, cx); });
    return on<SelectToEnd>(std::move(element), cx,
                           [](T& in, vorn::Context<T>& cx) { extend(in, in.content.text.view().size(), cx); });
}

// The listener of an action that tells the owner `event` whatever the input's state, and changes
// nothing: Submit and Cancel.
template <typename A, Editable T, typename E, typename Event>
E tell_on(E element, vorn::Context<T>& cx, Event event)
{
    return detail::on<A>(std::move(element), cx, [event](T&, vorn::Context<T>& cx) { cx.emit(event); });
}

// Adds a listener for each of the fifteen shared actions to the input's root element.
template <Editable T, typename E>
E handle(E element, vorn::Context<T>& cx)
{
    using content::Content;
    using detail::collapse;
    using detail::extend;
    using detail::on;
    element = on<MoveLeft>(std::move(element), cx, [](T& in, vorn::Context<T>& cx) {
        auto const [lo, hi] = in.content.selection();
        collapse(in, lo != hi ? lo : in.content.previous_character(lo), cx);
    });
    element = on<MoveRight>(std::move(element), cx, [](T& in, vorn::Context<T>& cx) {
        auto const [lo, hi] = in.content.selection();
        collapse(in, lo != hi ? hi : in.content.next_character(hi), cx);
    });
    element = on<SelectLeft>(std::move(element), cx, [](T& in, vorn::Context<T>& cx) {
        extend(in, in.content.previous_character(in.content.head), cx);
    });
    element = on<SelectRight>(std::move(element), cx, [](T& in, vorn::Context<T>& cx) {
        extend(in, in.content.next_character(in.content.head), cx);
    });
    element = on<MoveToPreviousWord>(std::move(element), cx, [](T& in, vorn::Context<T>& cx) {
        collapse(in, in.content.previous_word(in.content.head), cx);
    });
    element = on<MoveToNextWord>(std::move(element), cx, [](T& in, vorn::Context<T>& cx) {
        collapse(in, in.content.next_word(in.content.head), cx);
    });
    element = on<SelectToPreviousWord>(std::move(element), cx, [](T& in, vorn::Context<T>& cx) {
        extend(in, in.content.previous_word(in.content.head), cx);
    });
    element = on<SelectToNextWord>(std::move(element), cx, [](T& in, vorn::Context<T>& cx) {
        extend(in, in.content.next_word(in.content.head), cx);
    });
    element = on<SelectAll>(std::move(element), cx, [](T& in, vorn::Context<T>& cx) {
        in.content.select(0, in.content.text.view().size());
        in.after_move(cx);
    });
    element = on<DeleteBackward>(std::move(element), cx, [](T& in, vorn::Context<T>& cx) {
        delete_toward(in, in.content.previous_character(in.content.head), cx);
    });
    element = on<DeleteForward>(std::move(element), cx, [](T& in, vorn::Context<T>& cx) {
        delete_toward(in, in.content.next_character(in.content.head), cx);
    });
    element = on<DeleteToPreviousWord>(std::move(element), cx, [](T& in, vorn::Context<T>& cx) {
        delete_toward(in, in.content.previous_word(in.content.head), cx);
    });
    element = on<Copy>(std::move(element), cx, [](T& in, vorn::Context<T>& cx) { copy(in, cx.app()); });
    element = on<Cut>(std::move(element), cx, [](T& in, vorn::Context<T>& cx) { cut(in, cx); });
    return on<Paste>(std::move(element), cx, [](T& in, vorn::Context<T>& cx) { paste(in, cx); });
}

}  // namespace ui::text_editing
