// The Rewrite recipe.

#include "companion/guidance/demonstration/recipes/rewrite.h"

#include <fmt/format.h>

#include "companion/guidance/demonstration/recipes/acting.h"
#include "companion/guidance/demonstration/recipes/passage.h"

namespace workspace::vael::guidance::demonstration::recipes::rewrite {

namespace {

using namespace std::chrono_literals;
using Key = std::optional<std::string_view>;
using Group = std::optional<RewriteMenu>;

namespace rewrite_said {
// Plays Rewrite on a real passage: choose it, open a menu, ask for one suggestion, wait for it,
// then point at the result and at Apply. The first three steps begin with `under_way`, so a
// walkthrough resumed after the request passes over them and picks up at the waiting. The steps
// share only the label, key and group bound into them by `rewrite`; the rest is read from the
// screen and the flow. Both the original and the suggestion are left for the writer to decide on.
constexpr std::string_view previewing = "Finish or dismiss the current writing preview, then resume.";
constexpr std::string_view no_page = "Open a manuscript page to watch Rewrite.";
constexpr std::string_view no_text = "Write a sentence on this page, then resume to see Rewrite.";
constexpr std::string_view kept = "You\u2019ve already selected a passage. Rewrite will work on that selection, leaving the "
                                  "rest of the page alone.";
// Filled in through `fmt::runtime`, so placeholders and arguments are matched only when the
// caption is built. A change to the number of `{}` has to be made at the call as well.
constexpr std::string_view chosen = "{} starts with a selection. I\u2019ll select a short passage so we can try it together. "
                                    "Your original will stay unchanged.";
constexpr std::string_view explore = "Rewrite\u2019s menus are under Define. I\u2019ll open Polish to show the ways you can "
                                     "refine your selected passage.";
constexpr std::string_view its_menu = "The option you asked about is in Rewrite\u2019s {} menu, under Define. I\u2019ll open it.";
constexpr std::string_view a_menu = "{} is one of Rewrite\u2019s menus, under Define. I\u2019ll open it to show its options for "
                                    "your selected passage.";
constexpr std::string_view smooth_flow = "Smooth Flow improves the rhythm and transitions. I\u2019ll request one suggestion "
                                         "now, so you can compare it with your original.";
constexpr std::string_view try_option = "{} is {}. I\u2019ll request one suggestion now, so you can compare it with your "
                                        "original.";
constexpr std::string_view not_ready = "The Rewrite preview isn\u2019t ready. Check the editor\u2019s message, then resume when "
                                       "the suggestion appears. I won\u2019t request another version automatically.";
constexpr std::string_view generating = "Rewrite is preparing a suggestion here. This is a preview; your original is still "
                                        "unchanged. We\u2019ll compare them when it\u2019s ready.";
constexpr std::string_view compare = "Here\u2019s the suggestion. The words it added are marked, so you can compare it with "
                                     "your original.";
constexpr std::string_view decide = "That\u2019s {}. Read the suggestion, then choose Apply to keep it or Delete to keep your "
                                    "original. I\u2019ll leave that choice to you.";
}  // namespace rewrite_said

// `first` is the key of the option tried when the guidance names the menu but none of its options.
struct Menu {
    RewriteMenu group;
    std::string_view name;
    std::string_view first;
};
// `menu_of` uses the group's numeric value as an index, so the rows must stay in the order of
// `RewriteMenu`, with Polish at zero. A new menu needs its row at the matching place, as the index
// isn't checked.
constexpr Menu menus[] = {
    {RewriteMenu::Polish, "Polish", "flow"}, {RewriteMenu::Deepen, "Deepen", "enrich"}, {RewriteMenu::Enhance, "Enhance", "heighten"}};

Menu const& menu_of(RewriteMenu group) { return menus[static_cast<std::size_t>(group)]; }

// Applies to each wait in `rewrite_1` separately: one for any sign of the suggestion and one for
// its completion, so up to 90 s together.
constexpr vorn::Duration suggestion_limit = 45s;

// A suggestion under way or made already: a resumed demonstration never selects, opens or asks
// again.
[[nodiscard]] Outcome<bool> under_way(Flow const& flow)
{
    for (std::string_view const id : {"editor.rewrite.preview", "editor.rewrite.generating"}) {
        auto shown = flow.has(id);
        // A failed read is returned like a true answer, so callers test for both with `!skip ||
        // *skip`.
        if (!shown || *shown) {
            return shown;
        }
    }
    // Covers the gap after asking, when neither the preview nor the generating sign is on screen
    // yet. Without it, a resume at that moment could ask a second time.
    return flow.requested();
}

Acted choose(Flow flow, std::string_view label)
{
    auto skip = under_way(flow);
    if (!skip || *skip) {
        co_return ended(skip);
    }
    // Looked at after `under_way`, so Rewrite's own suggestion ends the step without complaint,
    // and another preview in the editor refuses it with a sentence on what to do.
    auto previewing = flow.has("editor.preview");
    if (!previewing || *previewing) {
        co_return previewing ? Outcome<>(std::unexpected(say(rewrite_said::previewing))) : ended(previewing);
    }
    auto const document = flow.document();
    if (!document) {
        co_return std::unexpected(say(rewrite_said::no_page));
    }
    auto const passage = choose_passage(*document);
    if (!passage) {
        co_return std::unexpected(say(rewrite_said::no_text));
    }
    Shown marked{.title = util::SharedString("Choose a passage"), .passage = std::pair{passage->from, passage->to}, .highlight = !passage->kept};
    // The writer's own selection is only shown. Returning here skips the `Select` act below, which
    // would replace it.
    if (passage->kept) {
        co_return co_await flow.show_as(marked, "editor.document", util::SharedString::from_static(rewrite_said::kept));
    }
    auto const caption = fmt::format(fmt::runtime(rewrite_said::chosen), label);
    if (auto shown = co_await flow.show_as(marked, "editor.document", util::SharedString(caption)); !shown) {
        co_return shown;
    }
    co_return co_await flow.act(Act{Act::Select{passage->from, passage->to, true}});
}

// Group and key give three cases: no group explores Polish, a key opens the menu that holds that
// option, and a group alone opens that menu. `option` is the one whose presence on screen proves
// the menu open.
Acted open_menu(Flow flow, std::string_view label, Key key, Group held)
{
    auto skip = under_way(flow);
    if (!skip || *skip) {
        co_return ended(skip);
    }
    RewriteMenu group = held.value_or(RewriteMenu::Polish);
    std::string title;
    std::string caption;
    std::optional<std::string_view> option;
    // Tested before the key, because the later branches need a real group. `rewrite_of` never
    // passes a key without one.
    if (!held) {
        title = "Explore Rewrite";
        caption = rewrite_said::explore;
        option = "editor.rewrite.option.flow";
    } else if (key) {
        title = "Open its menu";
        caption = fmt::format(fmt::runtime(rewrite_said::its_menu), menu_of(group).name);
        option = rewrite_option_target(*key);
    } else {
        title = fmt::format("Open {}", label);
        caption = fmt::format(fmt::runtime(rewrite_said::a_menu), label);
        option = rewrite_option_target(menu_of(group).first);
    }
    // An option already in view means that the menu is open, and the step ends without acting. If
    // the key has no target there is nothing to look for, and the menu is opened regardless.
    if (option) {
        auto open = flow.has(*option);
        if (!open || *open) {
            co_return ended(open);
        }
    }
    auto control = flow.has(target(group));
    if (!control) {
        co_return std::unexpected(control.error());
    }
    // The menu's own control may not be in view; the caption then points at Define, which the
    // menus are under. The act is the same in both cases.
    std::string_view const at = *control ? target(group) : "editor.rewrite.define";
    if (auto shown = co_await flow.show_as(Shown::titled(util::SharedString(title)), util::SharedString::from_static(at),
                                           util::SharedString(caption));
        !shown) {
        co_return shown;
    }
    co_return co_await flow.act(Act{group});
}

// The one step that asks for a suggestion. It goes through `flow.request` where other steps use
// `flow.act`, and `under_way` consults `flow.requested()` before anything is asked for.
Acted ask_once(Flow flow, std::string_view label, Key held_key, Group held)
{
    auto skip = under_way(flow);
    if (!skip || *skip) {
        co_return ended(skip);
    }
    if (!held) {
        if (auto shown = co_await flow.show_as(Shown::titled("Try Smooth Flow"), "editor.rewrite.option.flow",
                                               util::SharedString::from_static(rewrite_said::smooth_flow));
            !shown) {
            co_return shown;
        }
        co_return co_await flow.request(Act{Named::FlowOption});
    }
    // Deepen without a key gives "enrich", its row's first option. `*held` is sound here because
    // the case without a group has returned above.
    std::string_view const key = held_key.value_or(menu_of(*held).first);
    auto const option = rewrite_option_target(key);
    // A key without a target is refused before any request is made.
    if (!option) {
        co_return std::unexpected(say(sentences::no_option));
    }
    // The menu opened by the step before draws its options a frame later; read the name once they
    // are there, so that it is the option's own rather than the fallback.
    if (auto drawn = co_await flow.ready(std::string(*option)); !drawn) {
        co_return drawn;
    }
    auto on_screen = flow.label(*option);
    if (!on_screen) {
        co_return std::unexpected(on_screen.error());
    }
    // Reached only after a successful read, so the fallback stands for an option without a label,
    // not for a failure.
    std::string const name = on_screen->value_or("This option");
    // With the label "Polish" and no key, the caption reads that the option is "one of Polish’s
    // options". With a key the label would be "Rewrite", which names no menu, so the other wording
    // is used.
    std::string const what = held_key ? std::string("the option you asked about") : fmt::format("one of {}\u2019s options", label);
    if (auto shown = co_await flow.show_as(Shown::titled(util::SharedString(fmt::format("Try {}", name))),
                                           util::SharedString::from_static(*option),
                                           util::SharedString(fmt::format(fmt::runtime(rewrite_said::try_option), name, what)));
        !shown) {
        co_return shown;
    }
    co_return co_await flow.request(Act{Act::RewriteOption{key}});
}

Acted rewrite_1(Flow flow)
{
    // A finished preview ends the step at once, so a resumed walkthrough goes straight on to
    // comparing.
    auto made = flow.has("editor.rewrite.preview");
    if (!made || *made) {
        co_return ended(made);
    }
    // The predicate writes to it by reference. That holds because the variable lives in this
    // coroutine's frame, which stays alive while the wait is suspended.
    bool ready = false;
    auto started = co_await flow.wait(suggestion_limit, say(rewrite_said::not_ready), [&ready](instructions::Glance const& glance) {
        ready = glance.ready("editor.rewrite.preview") != nullptr;
        return ready || glance.ready("editor.rewrite.generating") != nullptr;
    });
    // Covers two exits: a wait that failed, and a suggestion that was complete when first seen,
    // for which the caption about preparing it would be out of date.
    if (!started || ready) {
        co_return started;
    }
    if (auto shown = co_await flow.show_as(Shown::titled("A suggestion takes shape"), "editor.rewrite.panel",
                                           util::SharedString::from_static(rewrite_said::generating));
        !shown) {
        co_return shown;
    }
    // Now the generating sign no longer counts, only the preview does. The same sentence answers a
    // timeout, and nothing is requested again.
    co_return co_await flow.wait(suggestion_limit, say(rewrite_said::not_ready), [](instructions::Glance const& glance) {
        return glance.ready("editor.rewrite.preview") != nullptr;
    });
}

// Does no check of its own: it relies on `rewrite_1` having ended with the preview on screen.
Acted rewrite_2(Flow flow)
{
    co_return co_await flow.show_as(Shown::titled("Compare the versions"), "editor.rewrite.preview",
                                    util::SharedString::from_static(rewrite_said::compare));
}

// Names what was demonstrated, as in "That’s Deepen.", and points at Apply without pressing it.
Acted rewrite_3(Flow flow, std::string_view label)
{
    co_return co_await flow.show_as(Shown::titled("You decide what to keep"), "editor.rewrite.apply",
                                    util::SharedString(fmt::format(fmt::runtime(rewrite_said::decide), label)));
}

}  // namespace

// The same key and group go to `open_menu` and `ask_once`, so the option asked for is in the menu
// just opened. The label and key are views held by the steps until they play, so they must point
// at text that outlives the recipe.
Recipe rewrite(std::string_view label, Key key, Group group)
{
    return {step(choose, label), step(open_menu, label, key, group), step(ask_once, label, key, group), step(rewrite_1),
            step(rewrite_2), step(rewrite_3, label)};
}

}  // namespace workspace::vael::guidance::demonstration::recipes::rewrite
