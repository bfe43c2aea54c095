// The one entry through which recipes make a demonstration do things: go somewhere, press a
// control, open a Rewrite menu, press an option or a suggestion, or select a passage.

#include "util/log.h"
#include "util/overloaded.h"
#include "companion/host/refused.h"
#include "companion/guidance/demonstration/fence.h"
#include "companion/guidance/demonstration/flow.h"
#include "companion/guidance/walkthrough.h"
#include "companion/vael.h"
#include "companion/host/host.h"

namespace workspace::vael::guidance::demonstration {

namespace {

using api::vael::command::Destination;

// Turns one act into either a navigation or a press and hands both back as tasks that end in
// success or a refusal. An act first passes a look at the window, which refuses if the
// demonstration's place has changed. Then going decides the route: acts with a destination
// navigate and move the fence to the new place, and the rest go through pressing. A request takes
// the same path after setting a mark on the walkthrough. That mark and the fence live in the
// companion's walkthrough, so they outlast a single Flow.
struct Going {
    Destination destination;
    std::optional<std::string> section;
};

std::optional<Going> going(Act const& act)
{
    // The generic lambda loses to an exact match in overload resolution, so it catches just the
    // alternatives without a destination. An empty result is what sends an act on to pressing.
    return std::visit(util::Overloaded{
                          [](Act::Library) -> std::optional<Going> { return Going{Destination::library, std::nullopt}; },
                          [](Act::Preferences) -> std::optional<Going> { return Going{Destination::settings, "preferences"}; },
                          [](Act::Profile) -> std::optional<Going> { return Going{Destination::settings, "profile"}; },
                          [](Act::Models) -> std::optional<Going> { return Going{Destination::settings, "models"}; },
                          [](Act::Canvas) -> std::optional<Going> { return Going{Destination::canvas, std::nullopt}; },
                          [](Act::Project) -> std::optional<Going> { return Going{Destination::project, std::nullopt}; },
                          [](auto const&) -> std::optional<Going> { return std::nullopt; },
                      },
                      act.value);
}

// A coroutine, so that pressing and keeping_selection, which are plain functions, can return a
// refusal as a task.
Acted refuse(Refusal refusal) { co_return std::unexpected(refusal); }

// A press that first keeps the selection, so that one changed meanwhile refuses instead.
Acted keeping_selection(Flow const& flow, std::string id)
{
    // The selection is read before the press task is made and travels with it as the one to hold
    // to. An unreadable selection refuses without any press.
    auto kept = flow.selection();
    if (!kept) {
        return refuse(kept.error());
    }
    return flow.press(std::move(id), Wanted::any, *kept);
}

// Not a coroutine: it only picks the task to run. The references stay good because acting keeps
// the flow and the act in its own frame while it awaits that task.
Acted pressing(Flow const& flow, Act const& act)
{
    return std::visit(util::Overloaded{
                          [&](Named named) -> Acted {
                              if (named == Named::Caret) {
                                  auto kept = flow.selection();
                                  if (!kept) {
                                      return refuse(kept.error());
                                  }
                                  return flow.press_resting(std::string(target(named)), *kept);
                              }
                              // The flow option belongs to Rewrite like the options reached by
                              // key, so it holds to the selection in the same way.
                              if (named == Named::FlowOption) {
                                  return keeping_selection(flow, std::string(target(named)));
                              }
                              // Named controls skip the allow-list. For example, "editor.outline"
                              // is not on it: Named::Outline presses that control, while a Press
                              // act with the same id is refused.
                              return flow.press(std::string(target(named)), Wanted::any, std::nullopt);
                          },
                          [&](Act::Press const& press) -> Acted {
                              if (!allowed(press.id)) {
                                  return refuse(say(sentences::not_allowed));
                              }
                              return flow.press(std::string(press.id), press.wanted, std::nullopt);
                          },
                          [&](Act::Select const& select) -> Acted { return flow.select(select.from, select.to, select.animated); },
                          [&](RewriteMenu menu) -> Acted { return flow.open_rewrite_menu(menu); },
                          [&](Act::RewriteOption const& option) -> Acted {
                              // The key is only the last part of the id: "tighten" gives
                              // "editor.rewrite.option.tighten", and an unknown key is refused
                              // here before the selection is read.
                              auto const id = rewrite_option_target(option.key);
                              if (!id) {
                                  return refuse(say(sentences::no_option));
                              }
                              return keeping_selection(flow, std::string(*id));
                          },
                          [&](Act::Suggestion const& suggestion) -> Acted {
                              if (!is_caret_suggestion(suggestion.id.view())) {
                                  return refuse(say(sentences::not_suggestion));
                              }
                              return keeping_selection(flow, suggestion.id.str());
                          },
                          [&](auto const&) -> Acted { return refuse(say(sentences::not_allowed)); },
                      },
                      act.value);
}

// Flow and act are taken by value because a coroutine's frame must own what it uses after its
// first suspension.
Acted acting(Flow flow, Act act)
{
    // Only the check matters here; the glance itself is dropped. Without it a navigation could
    // start from a place the writer had already changed.
    if (auto looked = flow.glance(); !looked) {
        co_return std::unexpected(looked.error());
    }
    if (auto const to = going(act)) {
        if (auto went = co_await flow.go(to->destination, to->section); !went) {
            co_return went;
        }
        // Arriving changes the route, and the old fence would make the next glance refuse, so the
        // new place is recorded as soon as the navigation succeeds. A failed navigation leaves the
        // fence as it was.
        co_return flow.expect_as_now();
    }
    co_return co_await pressing(flow, act);
}

Acted requesting(Flow flow, Act act)
{
    // A resumed demonstration comes through here again and gets success without acting, so its
    // recipe simply goes on.
    if (flow.requested()) {
        co_return Outcome<>{};
    }
    // Set before the act runs: a demonstration resumed after this point never asks again.
    auto marked = flow.window().update([&](vorn::Window&, vorn::App& app) {
        return flow.vael()
            .update(app, [](Vael& v, vorn::Context<Vael>&) {
                if (v.walkthrough() && v.walkthrough()->demonstration) {
                    v.walkthrough()->requested = true;
                }
            })
            .has_value();
    });
    // Two layers can fail: the outer one when the window update could not run, the inner false
    // when the companion is gone. Either way the act is not started.
    if (!marked || !*marked) {
        co_return std::unexpected(stopped(marked ? "Vael went" : marked.error().message()));
    }
    co_return co_await flow.act(std::move(act));
}

Acted navigating(Flow flow, Destination destination, std::optional<std::string> section)
{
    using Navigated = vorn::Task<actions::Carried>;
    // The navigation is started inside the window update but awaited after it, so the update is
    // over before the wait begins. A companion already gone gives an empty optional.
    auto started = flow.window().update([&](vorn::Window& window, vorn::App& app) -> std::optional<Navigated> {
        auto companion = flow.vael().upgrade();
        if (!companion) {
            return std::nullopt;
        }
        api::vael::command::Navigation navigation{.destination = destination, .section = std::move(section)};
        auto const* walkthrough = companion->read(app).walkthrough();
        // Pins the navigation to the project kept from the demonstration's start, whichever
        // project is open now.
        if (walkthrough && walkthrough->demonstration) {
            navigation.project_id = walkthrough->demonstration->project;
        }
        return flow.host().act_on(returned::Navigation{navigation, window}, app);
    });
    if (!started || !*started) {
        co_return std::unexpected(stopped(started ? "Vael or the workspace went" : started.error().message()));
    }
    auto navigated = co_await std::move(**started);
    if (!navigated) {
        // The failed navigation's own summary becomes the sentence the writer reads.
        co_return std::unexpected(util::SharedString(navigated.error()->result.summary));
    }
    co_return Outcome<>{};
}

}  // namespace

// The coroutine gets a copy of this Flow, so the task does not depend on this object staying
// alive. The same holds for request and go.
Acted Flow::act(Act act) const { return acting(*this, std::move(act)); }

Acted Flow::request(Act act) const { return requesting(*this, std::move(act)); }

// Leaves the fence alone. After a direct call, expect_as_now has to run before the next glance, as
// acting does it, or the new route counts as a change.
Acted Flow::go(Destination destination, std::optional<std::string> section) const
{
    return navigating(*this, destination, std::move(section));
}

Outcome<> Flow::expect_as_now() const
{
    auto taken = window_.update([&](vorn::Window& window, vorn::App& app) -> Outcome<> {
        auto context = host_->context(window, app);
        if (!context) {
            return std::unexpected(stopped("the workspace went"));
        }
        auto fence = Fence::of(*context);
        // With no demonstration under way there is no fence to move, and the call still succeeds.
        auto kept = vael_.update(app, [&](Vael& v, vorn::Context<Vael>&) {
            if (v.walkthrough() && v.walkthrough()->demonstration) {
                v.walkthrough()->demonstration->fence = std::move(fence);
            }
        });
        // A missing companion is only logged, since the next glance finds it gone and refuses
        // then.
        if (!kept) {
            util::log::debug(log_target, "Vael went as its demonstration went elsewhere");
        }
        return {};
    });
    if (!taken) {
        return std::unexpected(stopped(taken.error().message()));
    }
    return *taken;
}

}  // namespace workspace::vael::guidance::demonstration
