// A demonstration on the writer's page: reading the selection, marking the passage a caption
// talks about, and selecting a passage the way a writer drags the mouse over it. The page changes
// only through the editor's companion operations.

#include "editor/agent/drag.h"
#include "editor/editor.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "companion/guidance/demonstration/flow.h"
#include "companion/guidance/walkthrough.h"
#include "companion/vael.h"
#include "companion/host/host.h"

namespace workspace::vael::guidance::demonstration {

namespace {

using namespace std::chrono_literals;

// Lets a demonstration read, mark and select text on the page. The editor is reached inside window
// updates, and a failure of the update itself is reported through stopped, apart from a refusal
// that arises within it. Flow::select hands its flow to the selecting coroutine, which either
// selects at once or drives a drag by the clock until the editor reports it done.
constexpr vorn::Duration drag_step = 16ms;

// An empty or reversed range, such as 12 to 12, becomes a caret at `from` and ends in success.
// Only a drag that really started reaches the loop below.
Acted selecting(Flow flow, std::uint32_t from, std::uint32_t to, bool animated)
{
    auto editor = flow.editor();
    if (!editor) {
        co_return std::unexpected(editor.error());
    }
    auto started = flow.window().update([&](vorn::Window& window, vorn::App& app) {
        window.input()->focus(editor->read(app).focus_handle(), app);
        // Read once, so the whole drag keeps the motion setting it began with.
        bool const instant = app.reduced_motion;
        auto drag = editor->update(app, [&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
            std::optional<editor::agent::drag::TextDrag> drag;
            if (from >= to) {
                e.place_caret(from, cx);
                return drag;
            }
            if (animated) {
                drag = e.start_drag(from, to, cx);
            }
            // Covers both an unanimated selection and a start_drag that gave no drag, so the
            // passage is selected either way.
            if (!drag) {
                e.select_text(from, to, cx);
            }
            return drag;
        });
        return std::pair{std::move(drag), instant};
    });
    if (!started) {
        co_return std::unexpected(stopped(started.error().message()));
    }
    auto [drag, instant] = std::move(*started);
    if (!drag) {
        co_return Outcome<>{};
    }
    auto const& clock = flow.window().app().background_executor();
    auto const start = clock.now();
    for (;;) {
        if (auto looked = flow.glance(); !looked) {
            co_return std::unexpected(looked.error());
        }
        // Progress is measured from the start, not counted in steps: when the timer wakes late at
        // 40ms, drag_on is told 40ms and not 16ms, so a slow machine takes bigger steps and not a
        // longer drag. The clamp keeps a negative time out.
        auto const elapsed = std::max(clock.now() - start, vorn::Duration::zero());
        auto stepped = flow.window().update([&](vorn::Window&, vorn::App& app) -> Outcome<bool> {
            auto dragged = editor->update(app, [&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
                return e.drag_on(*drag, elapsed, instant, cx);
            });
            if (!dragged) {
                return std::unexpected(say(sentences::drag_lost));
            }
            // The companion's pointer follows the head of the drag.
            (void)flow.vael().update(app, [&](Vael& v, vorn::Context<Vael>& cx) {
                // Looked up again on every pass, because the walkthrough may close while the
                // coroutine waits on its timer.
                if (v.walkthrough() && v.walkthrough()->demonstration) {
                    v.walkthrough()->drag_point = dragged->pointer;
                }
                cx.notify();
            });
            return dragged->done;
        });
        if (!stepped) {
            co_return std::unexpected(stopped(stepped.error().message()));
        }
        // Two layers are unwrapped in order: `stepped` fails with the window update, `*stepped`
        // when the drag was lost, and `**stepped` is the done flag.
        if (!*stepped) {
            co_return std::unexpected(stepped->error());
        }
        if (**stepped) {
            co_return Outcome<>{};
        }
        co_await clock.timer(drag_step);
    }
}

}  // namespace

Outcome<vorn::Entity<editor::Editor>> Flow::editor() const
{
    auto found = window_.update([&](vorn::Window&, vorn::App& app) -> Outcome<vorn::Entity<editor::Editor>> {
        if (!host_->present()) {
            return std::unexpected(stopped("the workspace went"));
        }
        auto editor = host_->editor(app);
        if (!editor) {
            return std::unexpected(say(sentences::no_editor));
        }
        return std::move(*editor);
    });
    if (!found) {
        return std::unexpected(stopped(found.error().message()));
    }
    return std::move(*found);
}

// A failed window update and a page without a document both come back as nullopt, so callers such
// as selection answer no_editor for either.
std::optional<api::vael::context::Document> Flow::document() const
{
    auto found = window_.update([&](vorn::Window&, vorn::App& app) -> std::optional<api::vael::context::Document> {
        return host_->document(app);
    });
    return found ? std::move(*found) : std::nullopt;
}

// A snapshot of the offsets. The pressing coroutines compare a later one with an earlier one to
// notice that the selection changed while they waited.
Outcome<Selection> Flow::selection() const
{
    auto open = document();
    if (!open) {
        return std::unexpected(say(sentences::no_editor));
    }
    return Selection{open->selection_from, open->selection_to};
}

Outcome<Marking> Flow::show_text(std::uint32_t from, std::uint32_t to, bool highlight) const
{
    auto editor = this->editor();
    if (!editor) {
        return std::unexpected(editor.error());
    }
    auto marked = window_.update([&](vorn::Window&, vorn::App& app) {
        editor->update(app, [&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
            e.mark_companion(editor::CompanionMark{from, to, true});
            cx.notify();
        });
    });
    if (!marked) {
        return std::unexpected(stopped(marked.error().message()));
    }
    return Marking{std::move(*editor), highlight};
}

// The coroutine takes the flow by value, so it keeps its own copy across suspensions and does not
// need this object to outlive the call.
Acted Flow::select(std::uint32_t from, std::uint32_t to, bool animated) const { return selecting(*this, from, to, animated); }

}  // namespace workspace::vael::guidance::demonstration
