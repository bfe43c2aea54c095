// Answers of a reader lens pointing into the open page: hovering or focusing one previews its
// passage there, and the newest report about this page pins its markers in the margin.

#include <algorithm>

#include "ui/focus_events.h"
#include "workspace/chat/links.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/reader_markers/markers.h"
#include "workspace/chat/target_preview/page_text.h"
#include "workspace/chat/target_preview/preview.h"
#include "workspace/chat/turn/transcript.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::chat {

using target_preview::Pointer;

// Connects pointers in the transcript's answers with the editor of the page beside the chat.
// Handles are first registered for the pointers, then attached to the drawn elements; hover and
// focus changes update the shared preview state and lead to one function that recomputes the
// highlighted passage. Margin markers take a separate path, from the newest fitting reader report
// straight to the editor. The page is reached through a weak handle and may have no draft, so each
// use looks it up again and does nothing when either is absent.
std::optional<vorn::Entity<editor::Editor>> ChatPanel::page_editor(vorn::App& app) const
{
    auto view = links_->page().writing_view.upgrade();
    if (!view) {
        return std::nullopt;
    }
    auto const* draft = app.read_entity(*view).draft();
    if (draft == nullptr) {
        return std::nullopt;
    }
    return draft->editor;
}

// Can be called again whenever the transcript grows: pointers that already have a handle are
// skipped, so an element keeps its handle, and with it the focus, while new ones are added.
void ChatPanel::follow_target_pointers(vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    for (Pointer const& pointer : target_preview::pointers_of(transcript_->messages())) {
        if (preview_->handles.contains(pointer)) {
            continue;
        }
        vorn::FocusHandle handle = cx.focus_handle();
        auto gained = ui::focus_events::after_focus(handle, window, cx, [pointer](ChatPanel& panel, vorn::Window&, vorn::Context<ChatPanel>& cx) {
            panel.preview_->focused = pointer;
            panel.show_target(cx);
        });
        auto lost = ui::focus_events::after_blur(handle, window, cx, [pointer](ChatPanel& panel, vorn::Window&, vorn::Context<ChatPanel>& cx) {
            // Focus may already have moved to another pointer when this one's blur arrives.
            // Clearing without the comparison would drop the newer pointer's preview.
            if (panel.preview_->focused == pointer) {
                panel.preview_->focused.reset();
                panel.show_target(cx);
            }
        });
        // The handle and its two subscriptions are kept as one entry, so clearing the map lets go
        // of all three together.
        preview_->handles.emplace(pointer, target_preview::Followed{std::move(handle), std::move(gained), std::move(lost)});
    }
}

// Relies on `follow_target_pointers` having registered the pointer; otherwise the element comes
// back unchanged, with no role, tab stop or hover.
vorn::Div ChatPanel::pointed(vorn::Div element, Pointer const& pointer, vorn::Context<ChatPanel>& cx)
{
    // Only the transcript's pointers have a handle: an item without a usable span, or the answer
    // still streaming, points at nothing.
    auto handle = preview_->focus(pointer);
    if (!handle) {
        return element;
    }
    // A button to assistive technology: a tab stop that lights up its passage while focused.
    return std::move(element).role(vorn::A11yRole::Button).track_focus(*handle).tab_stop().on_hover(
        cx.listener<bool>([pointer](ChatPanel& panel, bool const& over, vorn::Window&, vorn::Context<ChatPanel>& cx) {
            if (over) {
                panel.preview_->hovered = pointer;
            } else if (panel.preview_->hovered == pointer) {
                // Moving from one item straight to the next can report the new hover before the
                // old one's end. Only the item still recorded as hovered may clear the state; a
                // late leave changes nothing and skips the refresh.
                panel.preview_->hovered.reset();
            } else {
                return;
            }
            panel.show_target(cx);
        }));
}

namespace {

// The pointer's message when its lens target names the page beside the chat.
Message const* about_open_page(std::vector<Message> const& messages, Pointer const& pointer, std::string const& project_id,
                               std::string const& page_id, std::uint32_t page_number)
{
    // Each kind of pointer carries the index of its message, so one generic visitor serves them
    // all.
    std::size_t const index = std::visit([](auto const& p) { return p.message; }, pointer);
    if (index >= messages.size()) {
        return nullptr;
    }
    Message const& message = messages[index];
    if (!message.lens || !message.lens->target) {
        return nullptr;
    }
    auto const& target = *message.lens->target;
    // Fields the target leaves out match anything: a target holding only page number 3 fits
    // whenever page 3 is open, while one that also names a page id must agree on both.
    if ((target.project_id && *target.project_id != project_id) || (target.page_id && *target.page_id != page_id) ||
        (target.page_number && *target.page_number != page_number)) {
        return nullptr;
    }
    return &message;
}

}  // namespace

// Recomputes the preview from the current state instead of adjusting the last one, so callers
// change `hovered` or `focused` first and then call this.
void ChatPanel::show_target(vorn::App& app)
{
    auto view = links_->page().writing_view.upgrade();
    if (!view) {
        return;
    }
    auto const& shown_view = app.read_entity(*view);
    auto const* draft = shown_view.draft();
    if (draft == nullptr) {
        return;
    }
    // Stays empty when nothing is pointed at, the answer concerns another page, or its quote is
    // not found. The empty value is still sent to the editor, which is what removes an earlier
    // highlight.
    std::optional<document::Range> range;
    if (auto const pointer = preview_->shown()) {
        if (auto const* message = about_open_page(transcript_->messages(), *pointer, links_->project_id(), shown_view.page().id, links_->page_number())) {
            // The lens and its target can be dereferenced here because `about_open_page` returns a
            // message only when both are present.
            auto const quoted = std::holds_alternative<target_preview::pointers::Whole>(*pointer)
                                    ? target_preview::whole_quote(transcript_->messages(), *message, *message->lens->target)
                                    : target_preview::quote(*message, *pointer);
            if (quoted) {
                // Searches the document as it is now, so the range follows edits made since the
                // answer was written.
                range = target_preview::find_once(app.read_entity(draft->editor).document().root(), *quoted);
            }
        }
    }
    draft->editor.update(app, [&](editor::Editor& editor, vorn::Context<editor::Editor>& c) { editor.set_preview_target(range, c); });
}

// Pointers identify messages by index, so state kept across a change of transcript could refer to
// a different message. The pointers are reset before `show_target` runs, so that it works from the
// cleared state.
void ChatPanel::forget_targets(vorn::App& app)
{
    preview_->hovered.reset();
    preview_->focused.reset();
    preview_->handles.clear();
    show_target(app);
    if (auto editor = page_editor(app)) {
        editor->update(app, [](editor::Editor& e, vorn::Context<editor::Editor>& c) { e.set_margin_markers({}, c); });
    }
}

// Walks from the newest message back and stops at the first report that fits. With page 3 open, a
// newest report about page 2 is passed over and an older one about page 3 supplies the markers.
void ChatPanel::show_markers(vorn::App& app)
{
    auto editor = page_editor(app);
    if (!editor) {
        return;
    }
    std::vector<editor::margin_markers::MarginMarker> markers;
    for (auto const& message : std::ranges::reverse_view(transcript_->messages())) {
        if (!message.lens || !message.lens->reader_reactions) {
            continue;
        }
        auto const& target = message.lens->target;
        // A report without a target ends the search with no markers, so older reports do not show
        // through behind it.
        if (!target) {
            break;
        }
        if (target->page_number && *target->page_number != links_->page_number()) {
            continue;
        }
        markers = reader_markers::page_markers(*target, *message.lens->reader_reactions, app.read_entity(*editor).document().root());
        break;
    }
    // Also runs with an empty list, which clears markers left from an earlier report.
    editor->update(app, [&](editor::Editor& e, vorn::Context<editor::Editor>& c) { e.set_margin_markers(markers, c); });
}

}  // namespace workspace::chat
