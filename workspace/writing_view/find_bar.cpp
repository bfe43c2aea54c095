// Finding text in the open page.

#include "workspace/writing_view/find_bar.h"

#include <fmt/format.h>

#include "editor/editor.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::writing_view {

using ui::text_field::TextField;
using ui::text_field::TextFieldEvent;

// Runs the find bar: opening it makes a text field whose events search and step in the page's
// editor, and closing it ends the search there. The searched text stays in find_text_, which
// outlives the bar and fills the next one. The status text counts from one while current counts
// from zero, so current 2 with 12 matches reads "3 of 12"; a search for empty text shows nothing.
std::string find_bar::status(std::size_t matches, std::size_t current, bool searched, std::string_view find_text)
{
    if (!searched) {
        return {};
    }
    if (matches > 0) {
        return fmt::format("{} of {}", current + 1, matches);
    }
    return find_text.empty() ? std::string() : std::string("No matches");
}

void WritingView::find(vorn::Window& window, vorn::Context<WritingView>& cx)
{
    if (draft() == nullptr) {
        editor::Editor::bell(window);
        return;
    }
    // A field is made on each call, also while the bar is open; the assignment to find_bar_ below
    // then replaces the old field and its subscription.
    auto field = cx.new_entity<TextField>([&](vorn::Context<TextField>& fcx) {
        TextField made = TextField(util::SharedString("Find in page"), fcx).with_text(find_text_);
        made.placeholder = util::SharedString("Find");
        return made;
    });
    auto events = cx.subscribe_in(field, window, [](WritingView& view, vorn::Entity<TextField> const& field, TextFieldEvent const& event,
                                                    vorn::Window& window, vorn::Context<WritingView>& cx) {
        switch (event) {
        case TextFieldEvent::Changed: {
            // Copied out of the field, searched with first and moved into find_text_ last, since
            // the move leaves it unusable for the search.
            std::string text(cx.read_entity(field).content.text.view());
            if (view.draft() != nullptr) {
                view.find_in_editor(text, cx);
                cx.notify();
            }
            // Remembered even with no page open, so that the bar offers it when it reopens.
            view.find_text_ = std::move(text);
            break;
        }
        case TextFieldEvent::Submit:
            if (view.draft() != nullptr) {
                view.step_find(true, cx);
                cx.notify();
            }
            break;
        case TextFieldEvent::Cancel:
            view.close_find(window, cx);
            break;
        }
    });
    // Focus is taken from field before the move into find_bar_ on the next line.
    window.input()->focus(cx.read_entity(field).focus_handle, cx);
    find_bar_ = find_bar::FindBar{std::move(field), std::move(events)};
    // The field got its text before the subscription existed, so the remembered text is searched
    // for here.
    find_in_editor(find_text_, cx);
    cx.notify();
}

void WritingView::find_next(vorn::Window& window, vorn::Context<WritingView>& cx)
{
    // Stepping needs an open bar; a remembered text alone rings the bell.
    if (!find_bar_) {
        editor::Editor::bell(window);
        return;
    }
    if (draft() != nullptr) {
        step_find(true, cx);
        cx.notify();
    }
}

void WritingView::find_previous(vorn::Window& window, vorn::Context<WritingView>& cx)
{
    if (!find_bar_) {
        editor::Editor::bell(window);
        return;
    }
    if (draft() != nullptr) {
        step_find(false, cx);
        cx.notify();
    }
}

void WritingView::close_find(vorn::Window& window, vorn::Context<WritingView>& cx)
{
    // Tests and empties the bar in one step, so a second close neither ends the search again nor
    // moves the focus.
    if (!std::exchange(find_bar_, std::nullopt)) {
        return;
    }
    if (auto const* open = draft()) {
        // The match the writer stopped on stays selected, so closing the bar lands on it.
        cx.update_entity(open->editor, [](editor::Editor& editor, vorn::Context<editor::Editor>& ecx) { editor.end_find(true, ecx); });
        focus_editor(window, cx);
    }
    cx.notify();
}

void WritingView::step_find(bool forward, vorn::Context<WritingView>& cx)
{
    auto const* open = draft();
    if (open == nullptr) {
        return;
    }
    cx.update_entity(open->editor,
                     [forward](editor::Editor& editor, vorn::Context<editor::Editor>& ecx) { editor.step_find(forward, ecx); });
}

void WritingView::find_in_editor(std::string_view text, vorn::Context<WritingView>& cx)
{
    if (auto const* open = draft()) {
        cx.update_entity(open->editor, [text](editor::Editor& editor, vorn::Context<editor::Editor>& ecx) { editor.find(text, ecx); });
    }
}

}  // namespace workspace::writing_view
