// The companion's generate_outline command.

#include "workspace/vael/commands/outline_generation.h"

#include <algorithm>
#include <chrono>
#include <set>

#include <fmt/format.h>

#include "api/vael/command.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "workspace/library/library.h"
#include "workspace/outline/outline.h"
#include "workspace/read_ahead.h"
#include "workspace/vael/actions/executors.h"
#include "workspace/vael/commands/deletion.h"
#include "workspace/vael/host/start_in.h"
#include "workspace/workspace.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::vael::outline_generation {

namespace {

using namespace std::chrono_literals;
using actions::Carried;
using api::vael::run::Outcome;
using Refusal = std::unique_ptr<actions::Refused>;

// Carries out the companion's outline command as one coroutine: the page is brought into the
// editor, its outline is shown, planning is started and waited for, and the scenes that are new
// are reported. The new scenes are found only by comparing two readings of saved ids, so the first
// reading has to finish before any planning starts. `start_planning` picks the kind of planning,
// and whether it fills `page_plan` decides how `generate` waits. Workspace and outline are reached
// anew after each wait, because the window can close in between.
constexpr std::string_view window_closed = "The window closed before the action ended.";

// A refusal as plain data, so that `generate` can return it without a window at hand. `carry_out`
// turns it into the real refusal later. `code` is only a view, so it must point at text that
// outlives the coroutine; the codes used here are string literals.
struct Refuse {
    std::string sentence;
    Outcome outcome = Outcome::failed;
    std::optional<std::string_view> code;
};

// Reads whether `test(Outline const&)` holds every 100 ms until it does or `limit` passes; none
// when the window went away.
template <typename T>
vorn::Task<std::optional<bool>> wait_for(vorn::Entity<outline::Outline> shown, vorn::AsyncWindowContext cx, std::chrono::milliseconds limit,
                                         T test)
{
    auto const deadline = cx.app().background_executor().now() + limit;
    for (;;) {
        // The outline is read afresh on each pass and no reference to it is kept across the wait
        // below. The test comes before the look at the clock, so a condition that holds on the
        // last pass still counts, and even a limit of zero gets one test.
        auto held = cx.app().update([&](vorn::App& app) { return test(app.read_entity(shown)); });
        if (!held) {
            co_return std::nullopt;
        }
        if (*held) {
            co_return true;
        }
        if (cx.app().background_executor().now() >= deadline) {
            co_return false;
        }
        auto tick = cx.app().background_executor().timer(100ms);
        co_await std::move(tick);
    }
}

// The two conditions handed to `wait_for` as plain functions; `start_planning` also asks them
// directly, without waiting.
bool settled(outline::Outline const& o) { return o.scenes_settled(); }
bool planning_over(outline::Outline const& o) { return o.planning_over(); }

// The outline read again and, within 10 s, its saved scene ids in list order.
vorn::Task<std::optional<std::vector<std::string>>> saved_scenes(vorn::Entity<outline::Outline> shown, vorn::AsyncWindowContext cx)
{
    // The read is asked for before the wait, since waiting first would only settle on what the
    // outline already held.
    auto read = cx.app().update([&](vorn::App& app) {
        return app.update_entity(shown, [](outline::Outline& o, vorn::Context<outline::Outline>& c) { o.read_scenes(c); });
    });
    if (!read) {
        co_return std::nullopt;
    }
    auto waiting = wait_for(shown, cx, 10s, settled);
    // This tests the optional, not the bool in it. None means the window is gone, while a false
    // after 10 s goes on with the list as it stands. Before planning, `start_planning` then
    // refuses a list that is still unsettled.
    if (!co_await std::move(waiting)) {
        co_return std::nullopt;
    }
    auto ids = cx.app().update([&](vorn::App& app) {
        std::vector<std::string> found;
        for (auto const& scene : app.read_entity(shown).scene_list()) {
            // Scenes without a saved key are passed over, so a scene that exists only on screen
            // counts neither as old nor as added.
            if (auto const* s = scene.key.saved()) {
                found.push_back(s->id);
            }
        }
        return found;
    });
    if (!ids) {
        co_return std::nullopt;
    }
    co_return std::move(*ids);
}

// The outline's own error as the sentence of a refusal: trimmed, at most 400 characters.
std::string refusal_sentence(std::string_view error)
{
    std::string sentence(util::utf8::trim_white_space(error));
    // The size is in bytes and serves as a quick check; the loop counts characters, so the cut
    // never splits one, and a byte that doesn't decode counts as one character. For example, 300
    // characters of two bytes make 600 bytes and are kept whole, while 500 of them are cut at byte
    // 800.
    if (sentence.size() > 400) {
        std::size_t cut = 0;
        for (std::size_t count = 0; cut < sentence.size() && count < 400; ++count) {
            cut += util::utf8::decode(sentence, cut) ? util::utf8::decode(sentence, cut)->len : 1;
        }
        sentence.resize(cut);
    }
    return sentence;
}

// Starts the scenes the command asks for: a first plan of an empty outline, a continuation after
// the page's last scene, else (once planning is over) the page's own plan, whose task goes in
// `page_plan`. What refuses the command, if anything.
std::optional<Refuse> start_planning(api::vael::command::OutlineGeneration const& asked, Workspace& w, outline::Outline& o,
                                     std::optional<vorn::Task<outline::Continued>>& page_plan, vorn::Window& window,
                                     vorn::Context<Workspace>& c, vorn::Context<outline::Outline>& oc)
{
    // Comes first because the branches below rely on the list: one still being read could look
    // empty and be given a first plan by mistake.
    if (!settled(o)) {
        return Refuse{"This page's outline has no scene to continue from.", Outcome::failed, "page_without_scenes"};
    }
    if (o.scene_list().empty()) {
        if (o.readiness(oc) < outline::enough_story) {
            return Refuse{std::string(outline::context_advice), Outcome::failed, "context_needed"};
        }
        // An empty outline has nothing to continue from: its scenes are planned, the companion
        // pointing at the control that does it while it starts.
        w.point_vael("editor.outline.generate-first", "Generating scenes for this page", c);
        // This only starts the planning. `page_plan` stays empty, which makes `generate` wait on
        // `planning_over` instead of on a task.
        o.plan_scenes(false, oc);
        return std::nullopt;
    }
    // Searched from the end, so that the continuation follows the page's last scene. With scenes
    // of pages A, B, A, C and A asked for, the anchor is the third one.
    auto anchor = std::ranges::find_if(o.scene_list().rbegin(), o.scene_list().rend(),
                                       [&](outline::scenes::OutlineScene const& s) { return s.page_id == asked.page_id; });
    if (anchor != o.scene_list().rend()) {
        if (!o.continue_after(anchor->key, asked.guidance, window, oc)) {
            return Refuse{"The outline's Continue from here isn't available."};
        }
        return std::nullopt;
    }
    // Planning already under way is not joined by a second plan. Returning none makes `generate`
    // wait for that run, and the scenes it saves count as added.
    if (!planning_over(o)) {
        return std::nullopt;
    }
    if (o.readiness(oc) < outline::enough_story) {
        return Refuse{std::string(outline::needs_context)};
    }
    auto plan = o.plan_page(asked.page_id, read_ahead::page_number(oc.read_entity(o.library()), asked.page_id), asked.guidance, oc);
    if (!plan) {
        return Refuse{std::move(plan.error())};
    }
    // Handed to the caller because this function runs inside an update of the outline and cannot
    // suspend to await the plan itself.
    page_plan = std::move(*plan);
    return std::nullopt;
}

// Takes its arguments by value, as the coroutine lives on after the call. The workspace is held
// weakly, and a step that can't reach it ends in `gone`. The waits are limited to 30 s for the
// page, 10 s for each reading of scenes and 300 s for planning seen through the outline; the task
// in `page_plan` has no limit here.
vorn::Task<std::expected<api::vael::run::ActionResult, Refuse>> generate(vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx,
                                                                         api::vael::command::OutlineGeneration asked)
{
    using Result = std::expected<api::vael::run::ActionResult, Refuse>;
    auto gone = [] { return Result(std::unexpected(Refuse{std::string(window_closed), Outcome::cancelled, std::nullopt})); };
    // The command's page, open in the editor.
    auto opened = [&](Workspace const& w, vorn::App& app) {
        auto view = w.open_view();
        return view && app.read_entity(*view).page().id == asked.page_id && app.read_entity(*view).draft() != nullptr;
    };
    if (!in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            if (!opened(w, c)) {
                w.navigate(navigation::Place::Page{asked.project_id, asked.page_id}, window, c);
            }
            return 0;
        })) {
        co_return gone();
    }
    auto const deadline = cx.app().background_executor().now() + 30s;
    for (;;) {
        auto ready = in_workspace(self, cx, [&](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) { return opened(w, c); });
        if (!ready) {
            co_return gone();
        }
        // Running out of time isn't refused here. The loop just ends, and the next step checks
        // `opened` again.
        if (*ready || cx.app().background_executor().now() >= deadline) {
            break;
        }
        auto tick = cx.app().background_executor().timer(100ms);
        co_await std::move(tick);
    }
    auto shown = in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        if (!w.shown_outline()) {
            w.toggle_outline(window, c);
        }
        auto outline = w.shown_outline();
        // The writer may have moved on during the wait, so an outline of another project, or one
        // whose page is no longer open, is dropped rather than planned into.
        if (outline && (c.read_entity(*outline).project_id() != asked.project_id || !opened(w, c))) {
            outline.reset();
        }
        return outline;
    });
    if (!shown) {
        co_return gone();
    }
    // Two layers: the outer optional is empty when the window is gone, the inner one when there is
    // no fitting outline.
    if (!*shown) {
        co_return std::unexpected(Refuse{"The page's outline isn't available."});
    }
    auto const outline = **shown;
    auto reading_before = saved_scenes(outline, cx);
    auto before_ids = co_await std::move(reading_before);
    if (!before_ids) {
        co_return gone();
    }
    std::set<std::string> const before(before_ids->begin(), before_ids->end());

    // A page without scenes of its own gets its plan as the page's first scenes; the task of that
    // plan is awaited here, since no form of the outline shows it.
    std::optional<vorn::Task<outline::Continued>> page_plan;
    auto started = in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) -> std::optional<Refuse> {
        return outline.update(c, [&](outline::Outline& o, vorn::Context<outline::Outline>& oc) {
            return start_planning(asked, w, o, page_plan, window, c, oc);
        });
    });
    // Done before the result is looked at, so that the pointing ends on refusals too.
    deletion::stop_pointing(self, cx);
    if (!started) {
        co_return gone();
    }
    if (*started) {
        co_return std::unexpected(std::move(**started));
    }
    std::string page_plan_error;
    if (page_plan) {
        auto planned = co_await std::move(*page_plan);
        if (!planned) {
            page_plan_error = std::move(planned.error());
        }
    } else {
        auto waiting = wait_for(outline, cx, 300s, planning_over);
        auto over = co_await std::move(waiting);
        if (!over) {
            co_return gone();
        }
        // The outcome is unknown, not failed: the run may still save scenes after this, and a
        // repeated command could then add a second set.
        if (!*over) {
            co_return std::unexpected(Refuse{"The outline is still planning. Check it before asking again; I won't start another plan.",
                                             Outcome::unknown, "outcome_unknown"});
        }
    }
    // The form's error, read before the scenes are read again.
    auto error = cx.app().update([&](vorn::App& app) {
        auto const& o = app.read_entity(outline);
        // An error from the page's own plan goes before the outline's. Neither ends the command
        // yet, as scenes may have been saved all the same.
        if (!page_plan_error.empty()) {
            return page_plan_error;
        }
        return o.run_failure();
    });
    auto reading_after = saved_scenes(outline, cx);
    auto after = co_await std::move(reading_after);
    if (!after || !error) {
        co_return gone();
    }
    std::vector<std::string> added;
    // Follows the order of the list, and counts any id that wasn't there before, whatever added
    // it. With a, b before and a, c, b, d after, c and d are added.
    for (auto const& id : *after) {
        if (!before.contains(id)) {
            added.push_back(id);
        }
    }
    // The error matters only when nothing was added; a run that saved some scenes and then failed
    // is still reported as saved.
    if (added.empty()) {
        std::string const sentence = refusal_sentence(*error);
        co_return std::unexpected(Refuse{sentence.empty() ? std::string("The outline didn't add any scenes.") : sentence});
    }
    api::vael::run::ActionResult result;
    result.stage = api::vael::run::Stage::saved;
    result.summary = fmt::format("Planned {} scenes.", added.size());
    result.project_id = asked.project_id;
    result.page_id = asked.page_id;
    // The summary counts all the scenes but at most 12 ids are listed: 15 added scenes give
    // "Planned 15 scenes." and the first 12 ids.
    result.scene_ids.assign(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(added.size(), 12)));
    co_return result;
}

class OutlineGeneration final : public actions::Executor {
public:
    vorn::Task<Carried> carry_out(api::vael::run::Action const& action, Workspace&, vorn::Window& window, vorn::Context<Workspace>& cx) override
    {
        // Copied out of the action, which is only a reference, because the spawned task outlives
        // this call.
        auto asked = std::get<api::vael::command::OutlineGeneration>(action.command.argument);
        return cx.spawn_in(window, [asked = std::move(asked)](vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx) mutable -> vorn::Task<Carried> {
            // Named before the co_await: g++ 12 destroys temporaries of a co_await expression twice.
            auto generating = generate(self, cx, std::move(asked));
            auto outcome = co_await std::move(generating);
            auto carried = in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) -> Carried {
                if (outcome) {
                    // Taken after the planning, so the context describes the workspace as the
                    // command left it.
                    outcome->context = w.vael_context(window, c);
                    return std::move(*outcome);
                }
                return std::unexpected(w.refusal(outcome.error().sentence, outcome.error().outcome, outcome.error().code, window, c));
            });
            // Without the window neither a context nor a refusal can be built, so even a finished
            // outcome ends as cancelled here.
            if (!carried) {
                co_return std::unexpected(actions::refused(window_closed, std::nullopt, Outcome::cancelled));
            }
            co_return std::move(*carried);
        });
    }
};

}  // namespace

void install(actions::Executors& rows)
{
    rows.install(api::vael::command::Kind::generate_outline, std::make_shared<OutlineGeneration>());
}

}  // namespace workspace::vael::outline_generation
