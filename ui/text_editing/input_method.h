#pragma once

// What both text inputs answer the input method alike: the ranges it asks about, in UTF-16 code
// units, over the editing core's byte offsets, and the edits it makes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ui/text_editing/content.h"
#include "vorn/window_input/input_handler.h"

namespace vorn {
class Window;
template <typename T>
class Context;
}  // namespace vorn

namespace ui::text_editing::input_method {

// The bytes an input method's edit replaces: the range it names, else the composition, else the
// selection.
content::Range target(content::Content const& content, std::optional<vorn::Utf16Range> range);

// The selection, backwards when the caret stands before the anchor.
vorn::Utf16Selection selection(content::Content const& content);

// The composition, if one is under way.
std::optional<vorn::Utf16Range> marked(content::Content const& content);

// The text of `range`, which `adjusted` is set to once widened to whole characters; a hidden
// secret answers its bullets, never its text.
std::string text_for_range(content::Content const& content, vorn::Utf16Range range, std::optional<vorn::Utf16Range>& adjusted);

// Replaces the `target` of `range` by as much of `text` as `limit` lets in.
void replace(content::Content& content, std::optional<vorn::Utf16Range> range, std::string_view text, std::optional<std::size_t> limit);

// Composes `text` over the `target` of `range`, with `selected` (relative to `text`) selected.
void compose(content::Content& content, std::optional<vorn::Utf16Range> range, std::string_view text,
             std::optional<vorn::Utf16Range> selected);

// The UTF-16 index of a byte offset: where the input method is told a point falls.
std::size_t index_of(content::Content const& content, std::size_t offset);

// The platform text input's requests both inputs answer alike, given to input `T` (which derives
// from this) over its `content`, `limit`, `refuses_edits()`, `after_edit(cx)` and
// `offset_for_point(point)`; each input answers the composition and the bounds of a range itself.
template <typename T>
class Answers {
public:
    std::optional<std::string> text_for_range(vorn::Utf16Range range, std::optional<vorn::Utf16Range>& adjusted, vorn::Window&,
                                              vorn::Context<T>&)
    {
        return input_method::text_for_range(self().content, range, adjusted);
    }
    std::optional<vorn::Utf16Selection> selected_text_range(bool, vorn::Window&, vorn::Context<T>&) { return selection(self().content); }
    std::optional<vorn::Utf16Range> marked_text_range(vorn::Window&, vorn::Context<T>&) { return marked(self().content); }
    std::size_t text_length_utf16() const { return index_of(self().content, self().content.text.view().size()); }
    void replace_text_in_range(std::optional<vorn::Utf16Range> range, std::string_view text, vorn::Window&, vorn::Context<T>& cx)
    {
        T& input = self();
        if (input.refuses_edits()) {
            return;
        }
        replace(input.content, range, text, input.limit);
        input.after_edit(cx);
    }
    void unmark_text(vorn::Window&, vorn::Context<T>& cx)
    {
        self().content.marked_range.reset();
        cx.notify();
    }
    std::optional<std::size_t> character_index_for_point(vorn::Point<vorn::Pixels> point, vorn::Window&, vorn::Context<T>&)
    {
        return index_of(self().content, self().offset_for_point(point));
    }
    bool accepts_text_input(vorn::Window&, vorn::Context<T>&) { return true; }
    bool prefers_ime_for_printable_keys(vorn::Window&, vorn::Context<T>&) { return true; }

private:
    T& self() { return static_cast<T&>(*this); }
    T const& self() const { return static_cast<T const&>(*this); }
};

}  // namespace ui::text_editing::input_method
