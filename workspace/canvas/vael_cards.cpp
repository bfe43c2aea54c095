// Bringing the companion's new cards into view and writing them in.

#include "workspace/canvas/vael_cards.h"

#include <algorithm>

#include "document/card_body.h"
#include "util/log.h"
#include "util/utf8.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/loaded.h"

namespace workspace::canvas {

namespace vael_cards {

namespace {

// Takes freshly made cards from hand-over to fully written text. hand_over() gives each card an
// empty written text and queues it; vael_cards_loaded() picks out the queued cards the canvas has
// by now, starts a write_in() task for each and has the camera frame them. The shared state is
// written_in_, the text grown so far, and the pending, to-show and task lists in VaelCards. Cards
// not loaded yet stay queued until vael_cards_loaded() runs again.
constexpr std::string_view vael_cards_target = "workspace::canvas::vael_cards";

}  // namespace

std::optional<camera::Camera> framing(std::span<api::canvas::Card const> cards, camera::Extent stage)
{
    return camera::centred(cards, stage, 1.0);
}

std::vector<std::string> steps(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::string step;
        // Counts characters while `i` moves by bytes, so no character is split: "Äö🧂ßx" gives a
        // first step of 2 + 2 + 4 bytes and a second of 3.
        for (std::size_t n = 0; n < step_characters && i < text.size(); ++n) {
            auto const decoded = util::utf8::decode_lossy(text, i);
            util::utf8::append(step, decoded.c);
            i += decoded.len;
        }
        out.push_back(std::move(step));
    }
    return out;
}

std::vector<std::pair<api::canvas::CardId, std::uint32_t>> VaelCards::take_loaded(
    std::function<bool(api::canvas::CardId const&)> const& loaded)
{
    std::vector<std::pair<api::canvas::CardId, std::uint32_t>> ready;
    // The predicate copies a loaded entry out before the erase drops it; the others stay pending
    // in their order.
    std::erase_if(pending_, [&](auto const& entry) {
        if (!loaded(entry.first)) {
            return false;
        }
        ready.push_back(entry);
        return true;
    });
    return ready;
}

void VaelCards::writing(api::canvas::CardId const& id, runtime::Task<void> task)
{
    write_tasks_.insert_or_assign(id, std::move(task));
    to_show_.push_back(id);
}

}  // namespace vael_cards

void Canvas::hand_over(std::vector<api::canvas::CardId> ids, vorn::Context<Canvas>& cx)
{
    // Nothing is queued and no written text is begun, so these cards get neither a write-in nor a
    // camera move from here.
    if (cx->reduced_motion) {
        return;
    }
    for (std::uint32_t i = 0; i < ids.size(); ++i) {
        // Must come before the next line, which moves the id away. The empty text is the entry
        // write_in() later looks up and appends to.
        written_in_.insert_or_assign(ids[i], std::string());
        vael_cards_->hand_over(std::move(ids[i]), i);
    }
    // Some of the cards may be loaded already, so they are tried at once.
    vael_cards_loaded(cx);
}

void Canvas::vael_cards_loaded(vorn::Context<Canvas>& cx)
{
    auto const ready = vael_cards_->take_loaded([&](api::canvas::CardId const& id) { return card(id) != nullptr; });
    if (ready.empty()) {
        return;
    }
    // The ids come only from cards that card() just found, which the dereference below relies on.
    // The delay follows the place in the hand-over: the third card has order 2 and starts 2 * 350
    // = 700 ms after this call, even if it is the only one ready.
    for (auto const& [id, order] : ready) {
        // The body as the card then shows it, not its stored markup: the written text grows into it.
        auto task = write_in(id, vael_cards::steps(document::card_body::read(card(id)->body)), order * vael_cards::stagger, cx);
        vael_cards_->writing(id, std::move(task));
    }
    show_vael_cards(cx);
}

void Canvas::show_vael_cards(vorn::Context<Canvas>& cx)
{
    auto const bounds = stage();
    // Checked before take_to_frame(), which empties the list: without a stage the ids stay for a
    // later call.
    if (!vael_cards_->framing_waits() || !bounds) {
        return;
    }
    auto const ids = vael_cards_->take_to_frame();
    std::vector<api::canvas::Card> framed;
    if (auto const* shown = loaded()) {
        // Ids whose card has gone since find no match; if none is left, framing() gives nothing
        // and the camera stays.
        std::ranges::copy_if(shown->cards, std::back_inserter(framed),
                             [&](api::canvas::Card const& each) { return std::ranges::find(ids, each.id) != ids.end(); });
    }
    if (auto const next = vael_cards::framing(framed, {bounds->size.width.value, bounds->size.height.value})) {
        look(*next, cx);
    }
}

vorn::Task<void> Canvas::write_in(api::canvas::CardId id, std::vector<std::string> steps, std::chrono::milliseconds delay,
                                  vorn::Context<Canvas>& cx)
{
    // The task holds the canvas weakly and asks for it anew after each wait, so it ends early once
    // the canvas is gone. Nine characters make three steps, about 3 * 30 = 90 ms after the delay.
    return cx.spawn([id = std::move(id), steps = std::move(steps), delay](vorn::WeakEntity<Canvas> self,
                                                                          vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(delay);
        for (auto const& step : steps) {
            bool const alive = self.update(cx, [&](Canvas& canvas, vorn::Context<Canvas>& cx) {
                                       // Without an entry the step is skipped, not added anew, so
                                       // text removed elsewhere does not come back.
                                       if (auto written = canvas.written_in_.find(id); written != canvas.written_in_.end()) {
                                           written->second += step;
                                           cx.notify();
                                       }
                                   }).has_value();
            if (!alive) {
                co_return;
            }
            co_await cx.background_executor().timer(vael_cards::step_delay);
        }
        // Also reached for an empty body, which has no steps, so its entry is removed right after
        // the delay.
        bool const alive = self.update(cx, [&](Canvas& canvas, vorn::Context<Canvas>& cx) {
                                   canvas.written_in_.erase(id);
                                   canvas.vael_cards_->written(id);
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(vael_cards::vael_cards_target, "the canvas closed while Vael's card was written in");
        }
    });
}

}  // namespace workspace::canvas
