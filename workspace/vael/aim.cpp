// Where the figure goes in the main window and the look it shows.

#include <algorithm>

#include "editor/editor.h"
#include "workspace/vael/vael.h"
#include "workspace/workspace.h"

namespace workspace::vael {

namespace {

using ::presence::rig::Look;

}  // namespace

Look Vael::idle_look(vorn::App const&) const
{
    // The caret look belongs to reading along, which keeps the follows flag; until it lands the
    // figure is idle.
    return Look::Idle;
}

Look Vael::turn_look(vorn::App const& app) const
{
    if (send_failure) {
        return Look::Declined;
    }
    if (turn && turn->failure && dismissed_turn != turn->id) {
        return Look::Declined;
    }
    if (auto owner = workspace.upgrade()) {
        if (auto editor = owner->read(app).vael_editor(app)) {
            if (auto head = editor->read(app).draft_head()) {
                return head->typing ? Look::Writing : Look::Thinking;
            }
        }
    }
    if (spotlight) {
        return Look::Guiding;
    }
    if (turn) {
        if (!turn->ends()) {
            return Look::Thinking;
        }
        if (!turn->actions.empty() || turn->artifact) {
            return Look::Done;
        }
        if (turn->answer || !turn->streamed.empty()) {
            return Look::Breathing;
        }
    }
    return idle_look(app);
}

Look Vael::look(vorn::App const& app) const
{
    if (submission_task) {
        return Look::Thinking;
    }
    switch (shows()) {
    case Shown::Saying:
        return saying && saying->celebrates ? Look::Done : Look::Breathing;
    case Shown::PageBeingRead:
    case Shown::Remembering:
        return Look::Thinking;
    case Shown::ReadingWalk:
    case Shown::NoticeShown:
        return Look::Guiding;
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

presence::Aim Vael::docked_aim(std::optional<presence::Aim> const& fixed, vorn::Window& window, vorn::App& app)
{
    auto const viewport = window.viewport_size();
    float const vw = viewport.width.value;
    float const vh = viewport.height.value;

    // The rest point: beside the page's text column, else where the figure rests while the
    // writer answers, else the last home still inside the window, else the right of the window.
    std::optional<vorn::Point<vorn::Pixels>> rest;
    std::optional<editor::agent::draft::Head> draft_head;
    if (auto owner = workspace.upgrade()) {
        if (auto editor = owner->read(app).vael_editor(app)) {
            editor::Editor const& e = editor->read(app);
            draft_head = e.draft_head();
            if (auto const& frame = e.frame()) {
                auto const& b = frame->bounds;
                float const x = std::min(b.origin.x.value + b.size.width.value - 64.0f, frame->column.x + frame->column.width + 44.0f);
                rest = vorn::Point<vorn::Pixels>{vorn::px(x), vorn::px(b.origin.y.value + b.size.height.value / 2.0f)};
            } else {
                window.request_animation_frame();
            }
        }
    }
    if (!rest && follow_up_open && *carry.resting) {
        rest = *carry.resting;
    }
    if (!rest && home && home->x.value >= 0 && home->x.value <= vw && home->y.value >= 0 && home->y.value <= vh) {
        rest = home;
    }
    if (!rest) {
        rest = vorn::Point<vorn::Pixels>{vorn::px(vw - 112.0f), vorn::px(vh / 2.0f)};
    }
    home = rest;

    if (carrying) {
        return {std::nullopt, carrying->position, false};
    }
    // A demonstration's selection drag carries the pointer along with its head.
    if (walkthrough && walkthrough->demonstration && walkthrough->drag_point) {
        return {std::nullopt, *walkthrough->drag_point, true};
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
    if (carry.put_down && carry::holds(*carry.put_down, visit(), *carry.resting)) {
        return {std::nullopt, carry.put_down->at, false};
    }
    if (fixed) {
        return *fixed;
    }
    return {std::nullopt, *rest, false};
}

}  // namespace workspace::vael
