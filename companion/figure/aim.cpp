// Where the figure goes in the main window and the look it shows.

#include <algorithm>

#include "companion/presence/presence.h"
#include "editor/agent/draft.h"
#include "editor/editor.h"
#include "editor/frame.h"
#include "vorn/window/window.h"
#include "companion/dock/dock.h"
#include "companion/figure/figure.h"
#include "companion/follow/reading_along.h"
#include "companion/guidance/walkthroughs.h"
#include "companion/turn/exchange.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

using ::presence::rig::Look;

// The caret's box when it lies vertically inside the editor's frame.
std::optional<vorn::Bounds<vorn::Pixels>> caret_in_view(editor::Editor const& e)
{
    auto const& frame = e.frame();
    if (!frame) {
        return std::nullopt;
    }
    auto caret = frame->caret_bounds(e.blocks(), e.selection().head);
    if (!caret) {
        return std::nullopt;
    }
    float const top = frame->bounds.origin.y.value;
    float const bottom = top + frame->bounds.size.height.value;
    if (caret->origin.y.value < top || caret->origin.y.value + caret->size.height.value > bottom) {
        return std::nullopt;
    }
    return caret;
}

// Level with the first line of the caret's paragraph, beside the text column, inside the frame.
std::optional<vorn::Point<vorn::Pixels>> caret_spot(editor::Editor const& e)
{
    auto const caret = caret_in_view(e);
    if (!caret) {
        return std::nullopt;
    }
    auto const& frame = *e.frame();
    float line_top = caret->origin.y.value;
    float line_bottom = line_top + caret->size.height.value;
    if (auto block = follow::page::caret_block(e.document().root(), e.selection().head)) {
        auto const lines = e.text_rects(block->from, block->to);
        if (!lines.empty()) {
            line_top = lines.front().origin.y.value;
            line_bottom = line_top;
            for (auto const& r : lines) {
                line_top = std::min(line_top, r.origin.y.value);
                line_bottom = std::max(line_bottom, r.origin.y.value + r.size.height.value);
            }
        }
    }
    auto const& b = frame.bounds;
    float const fy = b.origin.y.value;
    float const fh = b.size.height.value;
    float const ch = caret->size.height.value;
    float const x = std::min(b.origin.x.value + b.size.width.value - 64.0f, frame.column.x + frame.column.width + 44.0f);
    float const y = std::min(std::max(std::min(fy + fh - ch, line_bottom), fy + ch), std::max(line_top + ch, fy + ch));
    return vorn::Point<vorn::Pixels>{vorn::px(x), vorn::px(y)};
}

// How far the figure keeps from an open margin card, and from the window's edges when it stands
// aside for one.
constexpr float card_clearance = 8.0f;

// The figure at `spot` stands clear of the margin card the writer opened: the card sits in the
// margin where the figure rests, level with its passage, so the figure steps above or below it
// in the same margin, whichever is nearer and keeps the figure inside the window, covering
// neither the card's words nor the page's. Only when neither fits does it stand left of the card.
vorn::Point<vorn::Pixels> clear_of(std::optional<vorn::Bounds<vorn::Pixels>> const& card, vorn::Point<vorn::Pixels> spot,
                                   vorn::Size<vorn::Pixels> viewport)
{
    if (!card) {
        return spot;
    }
    float const left = card->origin.x.value - card_clearance;
    float const top = card->origin.y.value - card_clearance;
    float const right = card->origin.x.value + card->size.width.value + card_clearance;
    float const bottom = card->origin.y.value + card->size.height.value + card_clearance;
    float const box_left = spot.x.value + presence::figure_offset.x.value;
    float const box_top = spot.y.value + presence::figure_offset.y.value;
    float const box_right = box_left + presence::figure_size.width.value;
    float const box_bottom = box_top + presence::figure_size.height.value;
    if (box_right <= left || box_left >= right || box_bottom <= top || box_top >= bottom) {
        return spot;
    }
    float const above = top - presence::figure_offset.y.value - presence::figure_size.height.value;
    float const below = bottom - presence::figure_offset.y.value;
    auto const fits = [&](float y) {
        return y + presence::figure_offset.y.value >= card_clearance &&
               y + presence::figure_offset.y.value + presence::figure_size.height.value <= viewport.height.value - card_clearance;
    };
    bool const above_fits = fits(above);
    bool const below_fits = fits(below);
    if (above_fits && (!below_fits || spot.y.value - above < below - spot.y.value)) {
        return {spot.x, vorn::px(above)};
    }
    if (below_fits) {
        return {spot.x, vorn::px(below)};
    }
    return {vorn::px(left - presence::figure_offset.x.value - presence::figure_size.width.value), spot.y};
}

}  // namespace

Look Vael::idle_look(vorn::App const& app) const
{
    if (!along_->follows() || !along_->page()) {
        return Look::Idle;
    }
    auto editor = along_->page()->editor.upgrade();
    if (!editor) {
        return Look::Idle;
    }
    editor::Editor const& e = editor->read(app);
    return e.caret().active && caret_in_view(e) ? Look::AtCaret : Look::Idle;
}

Look Vael::turn_look(vorn::App const& app) const
{
    if (exchange_->send_failure()) {
        return Look::Declined;
    }
    if (exchange_->turn() && exchange_->turn()->failure && !exchange_->dismissed()) {
        return Look::Declined;
    }
    if (auto editor = follow::editor(along_->page())) {
        if (auto head = editor->read(app).draft_head()) {
            return head->typing ? Look::Writing : Look::Thinking;
        }
    }
    // Its own spotlight, or while no turn is at work the one a paused walkthrough set aside.
    if (pointing_at()) {
        return Look::Guiding;
    }
    if (exchange_->turn()) {
        if (!exchange_->turn()->ends()) {
            return Look::Thinking;
        }
        if (!exchange_->turn()->actions.empty() || exchange_->turn()->artifact) {
            return Look::Done;
        }
        if (exchange_->turn()->answer || !exchange_->turn()->streamed.empty()) {
            return Look::Breathing;
        }
    }
    return idle_look(app);
}

Look Vael::look(vorn::App const& app) const
{
    if (exchange_->sending()) {
        return Look::Thinking;
    }
    switch (shows()) {
    case Shown::Saying:
        return dock_->saying() && dock_->saying()->celebrates ? Look::Done : Look::Breathing;
    case Shown::PageBeingRead:
    case Shown::Remembering:
        return Look::Thinking;
    case Shown::ReadingWalk:
        return Look::Guiding;
    case Shown::NoticeShown:
        return along_->notice() && std::holds_alternative<follow::Failed>(*along_->notice()) ? Look::Declined : Look::Guiding;
    case Shown::Talking:
        return turn_look(app);
    case Shown::RecapShown:
    case Shown::Offer:
        return Look::Breathing;
    case Shown::Purr:
        return Look::Done;
    case Shown::Nothing:
        break;
    }
    return idle_look(app);
}

presence::Aim Vael::docked_aim(std::optional<presence::Aim> const& fixed, std::optional<vorn::Bounds<vorn::Pixels>> const& card,
                              vorn::Window& window, vorn::App& app)
{
    auto const viewport = window.viewport_size();
    float const vw = viewport.width.value;
    float const vh = viewport.height.value;

    // The rest point: level with the caret's paragraph while reading along, else where the figure
    // rests while the writer answers, else beside the page's text column, else the last home still
    // inside the window, else the right of the window; clear of an open margin card in every case.
    std::optional<vorn::Point<vorn::Pixels>> rest;
    std::optional<vorn::Point<vorn::Pixels>> page_spot;
    std::optional<editor::agent::draft::Head> draft_head;
    std::optional<std::pair<std::vector<vorn::Bounds<vorn::Pixels>>, vorn::Bounds<vorn::Pixels>>> lit;
    if (auto editor = follow::editor(along_->page())) {
        editor::Editor const& e = editor->read(app);
        draft_head = e.draft_head();
        lit = pointed_words(e);
        if (along_->follows() && e.caret().active) {
            rest = caret_spot(e);
        }
        if (auto const& frame = e.frame()) {
            auto const& b = frame->bounds;
            float const x = std::min(b.origin.x.value + b.size.width.value - 64.0f, frame->column.x + frame->column.width + 44.0f);
            page_spot = vorn::Point<vorn::Pixels>{vorn::px(x), vorn::px(b.origin.y.value + b.size.height.value / 2.0f)};
        } else {
            window.request_animation_frame();
        }
    }
    if (!rest && dock_->follow_up_open() && figure_->resting()) {
        rest = figure_->resting();
    }
    if (!rest) {
        rest = page_spot;
    }
    if (!rest && figure_->home() && figure_->home()->x.value >= 0 && figure_->home()->x.value <= vw && figure_->home()->y.value >= 0 && figure_->home()->y.value <= vh) {
        rest = figure_->home();
    }
    if (!rest) {
        rest = vorn::Point<vorn::Pixels>{vorn::px(vw - 112.0f), vorn::px(vh / 2.0f)};
    }
    rest = clear_of(card, *rest, viewport);
    figure_->rest_at(rest);

    if (figure_->carrying()) {
        return {std::nullopt, figure_->carrying()->position, false};
    }
    // A demonstration's selection drag carries the pointer along with its head.
    if (walkthroughs_->current() && walkthroughs_->current()->demonstration && walkthroughs_->current()->drag_point) {
        return {std::nullopt, *walkthroughs_->current()->drag_point, true};
    }
    if (draft_head) {
        if (fixed) {
            return *fixed;
        }
        // The figure rides along with the typing, mid-line; before it begins it waits above the
        // caret where the draft will go.
        auto const& line = draft_head->line;
        vorn::Point<vorn::Pixels> const spot =
            draft_head->typing
                ? vorn::Point<vorn::Pixels>{draft_head->point.x, vorn::px(line.origin.y.value + line.size.height.value / 2.0f)}
                : vorn::Point<vorn::Pixels>{line.origin.x, vorn::px(line.origin.y.value - 20.0f)};
        return {std::nullopt, spot, true};
    }
    if (figure_->put_down() && carry::holds(*figure_->put_down(), visit(), figure_->resting())) {
        return {std::nullopt, figure_->put_down()->at, false};
    }
    if (fixed) {
        return *fixed;
    }
    if (lit) {
        auto const& first = lit->first.front();
        vorn::Point<vorn::Pixels> const centre{vorn::px(first.origin.x.value + first.size.width.value / 2.0f),
                                               vorn::px(first.origin.y.value + first.size.height.value / 2.0f)};
        return {lit->second, centre, false};
    }
    return {std::nullopt, *rest, false};
}

}  // namespace workspace::vael
