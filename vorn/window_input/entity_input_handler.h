#pragma once

// The platform's text input reaching a text-editing entity. A view that edits text implements
// the operations of `EntityInputHandler` as member functions taking its own context; while its
// element is focused, the element registers an `ElementInputHandler` over the entity for the
// frame (`WindowInput::handle_input`), and every request of the platform becomes an update of
// that entity. The entity is held weakly: a request after it is gone gets the empty answer.

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/app/context.h"
#include "vorn/window_input/input_handler.h"

namespace vorn {

template <typename V>
concept EntityInputHandler =
    requires(V& v, Window& window, Context<V>& cx, Utf16Range range, std::optional<Utf16Range> maybe_range,
             std::optional<Utf16Range>& adjusted, std::string_view text, Point<Pixels> point, Bounds<Pixels> bounds) {
        { v.text_for_range(range, adjusted, window, cx) } -> std::same_as<std::optional<std::string>>;
        { v.selected_text_range(true, window, cx) } -> std::same_as<std::optional<Utf16Selection>>;
        { v.marked_text_range(window, cx) } -> std::same_as<std::optional<Utf16Range>>;
        v.replace_text_in_range(maybe_range, text, window, cx);
        v.replace_and_mark_text_in_range(maybe_range, text, maybe_range, window, cx);
        v.unmark_text(window, cx);
        { v.bounds_for_range(range, bounds, window, cx) } -> std::same_as<std::optional<Bounds<Pixels>>>;
        { v.character_index_for_point(point, window, cx) } -> std::same_as<std::optional<std::size_t>>;
        { v.accepts_text_input(window, cx) } -> std::same_as<bool>;
        { v.prefers_ime_for_printable_keys(window, cx) } -> std::same_as<bool>;
    };

// The window's input handler for the element at `element_bounds` that edits the entity's text.
template <EntityInputHandler V>
class ElementInputHandler final : public InputHandler {
public:
    ElementInputHandler(Bounds<Pixels> element_bounds, Entity<V> const& entity)
        : element_bounds_(element_bounds), entity_(entity.downgrade())
    {
    }

    Bounds<Pixels> element_bounds() const { return element_bounds_; }

    std::optional<Utf16Selection> selected_text_range(bool ignore_disabled_input, Window& window, App& app) override
    {
        return run<std::optional<Utf16Selection>>(app, [&](V& v, Context<V>& cx) {
            return v.selected_text_range(ignore_disabled_input, window, cx);
        });
    }
    std::optional<Utf16Range> marked_text_range(Window& window, App& app) override
    {
        return run<std::optional<Utf16Range>>(app, [&](V& v, Context<V>& cx) { return v.marked_text_range(window, cx); });
    }
    std::optional<std::string> text_for_range(Utf16Range range, std::optional<Utf16Range>& actual_range, Window& window,
                                              App& app) override
    {
        return run<std::optional<std::string>>(
            app, [&](V& v, Context<V>& cx) { return v.text_for_range(range, actual_range, window, cx); });
    }
    void replace_text_in_range(std::optional<Utf16Range> range, std::string_view text, Window& window, App& app) override
    {
        (void)entity_.update(app, [&](V& v, Context<V>& cx) { v.replace_text_in_range(range, text, window, cx); });
    }
    void replace_and_mark_text_in_range(std::optional<Utf16Range> range, std::string_view new_text,
                                        std::optional<Utf16Range> new_selected_range, Window& window, App& app) override
    {
        (void)entity_.update(app, [&](V& v, Context<V>& cx) {
            v.replace_and_mark_text_in_range(range, new_text, new_selected_range, window, cx);
        });
    }
    void unmark_text(Window& window, App& app) override
    {
        (void)entity_.update(app, [&](V& v, Context<V>& cx) { v.unmark_text(window, cx); });
    }
    std::optional<Bounds<Pixels>> bounds_for_range(Utf16Range range, Window& window, App& app) override
    {
        return run<std::optional<Bounds<Pixels>>>(
            app, [&](V& v, Context<V>& cx) { return v.bounds_for_range(range, element_bounds_, window, cx); });
    }
    std::optional<std::size_t> character_index_for_point(Point<Pixels> point, Window& window, App& app) override
    {
        return run<std::optional<std::size_t>>(
            app, [&](V& v, Context<V>& cx) { return v.character_index_for_point(point, window, cx); });
    }
    bool accepts_text_input(Window& window, App& app) override
    {
        return run<bool>(app, [&](V& v, Context<V>& cx) { return v.accepts_text_input(window, cx); });
    }
    bool prefers_ime_for_printable_keys(Window& window, App& app) override
    {
        return run<bool>(app, [&](V& v, Context<V>& cx) { return v.prefers_ime_for_printable_keys(window, cx); });
    }

private:
    // The entity's answer, or the empty one once it is gone.
    template <typename R, typename F>
    R run(App& app, F&& f)
    {
        auto result = entity_.update(app, std::forward<F>(f));
        return result ? std::move(*result) : R{};
    }

    Bounds<Pixels> element_bounds_;
    WeakEntity<V> entity_;
};

}  // namespace vorn
