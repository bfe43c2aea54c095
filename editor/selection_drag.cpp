// Dragging the selection out of the page.

#include "editor/selection_drag.h"

#include <algorithm>

#include "document/text.h"
#include "editor/commands/clipboard.h"
#include "editor/commands/text.h"
#include "editor/editor.h"
#include "editor/pointer_state.h"
#include "theme/theme.h"
#include "ui/type_styled.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/elements/div.h"
#include "vorn/elements/div_interactivity.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace editor::selection_drag {

using vorn::px;
using vorn::rems;

std::optional<std::string> SelectionDrag::text(vorn::App const& app) const
{
    auto const source = editor.upgrade();
    if (!source) {
        return std::nullopt;
    }
    Editor const& e = source->read(app);
    // The positions date from when the drag source was built, while the document is read now, so
    // the range may no longer fit; that is logged and treated as no text.
    auto text = document::text::text_between(e.document(), from(), to(), "\n\n", "\n");
    if (!text) {
        util::log::warn("editor::selection_drag", "the dragged selection is no longer in the page: {}", text.error().message());
        return std::nullopt;
    }
    return std::move(*text);
}

// Steps through the text by decoded characters, so the cut never splits one: two characters of
// "aéb" are 3 bytes. A text with fewer than `count` comes back whole. The result points into
// `text` and must not outlive it.
std::string_view first_characters(std::string_view text, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) {
        at += util::utf8::decode_lossy(text, at).len;
    }
    return text.substr(0, at);
}

vorn::AnyElement DragPreview::render(vorn::Window&, vorn::Context<DragPreview>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& palette = theme.palette();
    // The box's corner sits a little above and left of the pointer, so the text reads beside it.
    constexpr float lead = 10.0f;
    vorn::Div box = ui::type_style(vorn::div(), theme::type_scale::body, theme)
                        .absolute()
                        .left(px(offset.x.value - lead))
                        .top(px(offset.y.value - lead))
                        .max_w(px(300))
                        .overflow_hidden()
                        .text_color(palette.text)
                        .child(text);
    if (quoting) {
        box = std::move(box)
                  .bg(palette.surface_raised)
                  .border(px(0.5f))
                  .border_color(palette.row_hover)
                  .rounded(rems(0.5f))
                  .p_y(rems(0.5f))
                  .p_x(rems(1.0f));
    } else {
        box = std::move(box).opacity(0.75f);
    }
    // The framework puts the view's own origin where the page was picked up; the box is placed
    // inside it, against the pointer, and takes its width from the text up to its limit.
    return vorn::into_any_element(vorn::div().relative().w(px(offset.x.value + 300)).child(std::move(box)));
}

vorn::AnyView preview(SelectionDrag const& drag, vorn::Point<vorn::Pixels> offset, vorn::Window& window, vorn::App& app)
{
    auto const source = drag.editor.upgrade();
    if (!source || !source->read(app).pending_press()) {
        // A press outside the selection that moved far enough: no drag, before anything shows.
        vorn::WindowId const id = window.handle().window_id();
        // The drag is dropped in a deferred call because this function still has to return a view
        // for it. The window is found again by its id then, so no reference to it is kept past
        // this call.
        app.defer([id](vorn::App& app) {
            app.active_drag.reset();
            (void)app.update_window_id<vorn::Window>(id, [](vorn::Window& window, vorn::App&) { window.refresh(); });
        });
    }
    // The view is built in either case; with the editor gone or the range out of the page, it is
    // built with empty text.
    std::string const text = drag.text(app).value_or(std::string());
    // The characters are copied into a string of their own, since the view returned by
    // `first_characters` points into the local `text`.
    util::SharedString shown(std::string(first_characters(text, preview_characters)));
    return vorn::AnyView(app.new_entity<DragPreview>(
        [&](vorn::Context<DragPreview>&) { return DragPreview(std::move(shown), offset, drag.quoting.has_value()); }));
}

}  // namespace editor::selection_drag

namespace editor {

void Editor::drag_moved(vorn::DragMoveEvent<selection_drag::SelectionDrag> const& event, vorn::Context<Editor>& cx)
{
    vorn::Point<vorn::Pixels> const at = event.event.position;
    vorn::Bounds<vorn::Pixels> const& b = event.bounds;
    // The left and top edges belong to the page and the right and bottom ones do not, so a pointer
    // exactly on the right edge counts as outside.
    bool const inside = b.left() <= at.x && at.x < b.right() && b.top() <= at.y && at.y < b.bottom();
    std::optional<document::Position> const p =
        inside && frame() ? frame()->position_for_point(blocks(), at.x.value, at.y.value) : std::nullopt;
    // Outside the page, or before there is a frame, the position is none, which takes back the
    // drop place; the page is redrawn only when the place changed.
    if (pointer_->drop_at(p)) {
        cx.notify();
    }
}

void Editor::drop_selection(selection_drag::SelectionDrag const& drag, vorn::Window& window, vorn::Context<Editor>& cx)
{
    // The drop place is cleared before any of the early returns, so a drop that comes to nothing
    // leaves no mark behind.
    pointer_->drop_at(std::nullopt);
    cx.notify();
    auto const source = drag.editor.upgrade();
    // The drag's positions mean something only in the document of the editor it came from, so a
    // selection from another editor is not taken.
    if (!source || source->entity_id() != cx.entity_id() || !frame()) {
        return;
    }
    vorn::WindowInput* input = window.input();
    if (!input) {
        return;
    }
    vorn::Point<vorn::Pixels> const at = input->mouse_position();
    auto const p = frame()->position_for_point(blocks(), at.x.value, at.y.value);
    if (!p) {
        return;
    }
    // Whether to copy or move is decided by the Alt key at the moment of the drop, not when the
    // drag began.
    bool const copy = input->modifiers().alt;
    input->focus(focus_handle_, cx);
    // The slice is taken before the deletion is prepared and from the same document the drag's
    // positions refer to.
    auto slice = commands::clipboard::copied_slice(document_, drag.from(), drag.to());
    if (!slice) {
        refused(slice.error(), window);
        return;
    }
    // A copy starts from a transaction without steps, a move from one that already deletes the
    // selection; both then go through the same insertion below.
    auto transaction = copy ? std::expected<document::Transaction, document::ReplaceError>(document::Transaction(document_))
                            : commands::delete_selection(document_, drag.anchor, drag.head);
    if (!transaction) {
        refused(transaction.error(), window);
        return;
    }
    // Associating to the right: a drop after the moved text lands where that text now ends.
    document::Position const target = transaction->map(*p, 1);
    // The insertion joins the transaction that may hold the deletion, so it needs the mapped
    // position: with 5–10 moved within a paragraph, a drop at 20 goes in at 15, and a drop at 7,
    // inside the selection, at 5.
    auto inserted = commands::clipboard::insert_slice(*transaction, target, *slice);
    if (!inserted) {
        refused(inserted.error(), window);
        return;
    }
    // The result has two layers: an error, handled above, and an empty value when nothing was
    // inserted. Both leave before `apply`, so a move that cannot be finished does not take the
    // selected text out of the page.
    if (!*inserted) {
        bell(window);
        return;
    }
    // Deletion and insertion reach `apply` as one edit, so the page never shows half of a move.
    apply(commands::Edit{std::move(*transaction), std::nullopt, target, **inserted, commands::HistoryKind::Standalone}, cx);
}

}  // namespace editor
