// The canvas and its chat: the card the chat is aimed at, the rail's prompts handed to it, and
// what the canvas does with each of the chat's events.

#include <cmath>

#include "util/overloaded.h"
#include "vorn/window/window.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/chat.h"
#include "workspace/canvas/controls.h"
#include "workspace/canvas/links.h"
#include "workspace/canvas/loaded.h"
#include "workspace/canvas/selection.h"
#include "workspace/canvas/tray.h"

namespace workspace::canvas {

// Nothing when single_selected() yields no card. Otherwise the one id fills both the aimed card
// and the composer's chip, so the two cannot disagree here.
std::optional<chat::Target> Canvas::target() const
{
    auto const* selected = single_selected();
    if (!selected) {
        return std::nullopt;
    }
    auto title = selected->title.empty() ? util::SharedString::from_static("Untitled") : util::SharedString(selected->title);
    return chat::Target{selected->id, selected->id, std::move(title), tray::label(selected->card_type), selected->card_type};
}

// Without `beside`, the first selected card becomes the focus of the request. With it no card is
// the focus: the whole selection goes as references, and the request carries a place to the right
// of it. An empty selection leaves both the focus and the references to execution_context's
// fallback on the other cards.
void Canvas::execute_on_selection(std::string prompt, bool beside, vorn::Context<Canvas>& cx)
{
    auto const ids = selection_->ids();
    std::optional<api::canvas::CardId> focus;
    if (!ids.empty() && !beside) {
        focus = ids.front();
    }
    auto context = execution_context(focus, ids);
    std::optional<camera::Point> placement;
    if (auto const area = beside ? selection_area() : std::nullopt) {
        // 48 units right of the selection and level with its top, each rounded to a whole number,
        // halves upwards. An area at x 100.3 and 200 wide gives floor(348.8) = 348; a top of 20.6
        // gives 21.
        placement = camera::Point{std::floor(area->x + area->width + 48 + 0.5), std::floor(area->y + 0.5)};
    }
    links_->chat().update(cx, [&](chat::CanvasChat& c, vorn::Context<chat::CanvasChat>& ccx) {
        (void)c.execute(std::move(prompt), std::move(context), false, placement, ccx);
    });
}

void Canvas::run(std::string_view text, vorn::Window& window, vorn::Context<Canvas>& cx)
{
    links_->chat().update(cx, [&](chat::CanvasChat& c, vorn::Context<chat::CanvasChat>& ccx) { c.focus_composer(text, window, ccx); });
}

void Canvas::chat_event(chat::CanvasChatEvent const& event, vorn::Window& window, vorn::Context<Canvas>& cx)
{
    (void)window;
    std::visit(util::Overloaded{
                   [&](chat::Send const& send) {
                       // The aim is worked out when the event arrives, so it follows the selection
                       // at that moment. No selected ids are passed: besides the aimed card, the
                       // references come from the canvas's list.
                       auto aim = target();
                       auto context = execution_context(aim ? std::optional(aim->card_id) : std::nullopt, {});
                       links_->chat().update(cx, [&](chat::CanvasChat& c, vorn::Context<chat::CanvasChat>& ccx) {
                           (void)c.execute(send.text, std::move(context), true, std::nullopt, ccx);
                       });
                   },
                   [&](chat::Deselect const& deselect) { selection_->remove({deselect.id}); },
                   [&](chat::CardChanged const& changed) { put_back({changed.card}); },
                   [&](chat::CardCreated const& created) {
                       // The card goes in before it is moved and selected, since both of those
                       // steps name it by id alone.
                       put_back({created.card});
                       if (created.place_at) {
                           move_cards({{created.card.id, created.place_at->x, created.place_at->y}}, cx);
                       }
                       selection_->select(created.card.id);
                       // A first card ends the legend's opening by itself. While the stored answer
                       // is still unread, undismissed() is false and nothing happens here;
                       // read_legend makes the same check once the answer is in.
                       if (auto const* shown = loaded(); legend_->undismissed() && shown && !shown->cards.empty()) {
                           dismiss_legend(cx);
                       }
                   },
                   [&](chat::WritingStarted const& started) { written_in_.insert_or_assign(started.id, std::string()); },
                   [&](chat::Written const& written) {
                       // Text is added only between a start and its finish or stop. A piece for an
                       // id without an entry is dropped rather than starting a new one, and a
                       // second start for the same id begins again from empty.
                       if (auto found = written_in_.find(written.id); found != written_in_.end()) {
                           found->second += written.text;
                       }
                   },
                   [&](chat::WritingFinished const& finished) { written_in_.erase(finished.id); },
                   [&](chat::WritingStopped const& stopped) { written_in_.erase(stopped.id); },
                   [&](chat::SessionEnded const&) { cx.emit(CanvasEvent::SessionEnded); },
               },
               event);
    cx.notify();
}

}  // namespace workspace::canvas
