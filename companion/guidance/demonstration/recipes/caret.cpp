// The Caret recipe.

#include "companion/guidance/demonstration/recipes/caret.h"

#include <fmt/format.h>

#include "api/vael/page_blocks.h"

#include "companion/guidance/demonstration/recipes/acting.h"
#include "companion/guidance/demonstration/recipes/continuation.h"

namespace workspace::vael::guidance::demonstration::recipes::caret {

namespace {

using namespace std::chrono_literals;

namespace caret_said {
// Plays Caret in four steps: the caret is placed at the end of the paragraph, the menu opened, one
// suggestion requested and its preview awaited. The steps share no local state; each looks at the
// screen or the flow afresh, so a resumed demonstration can start at any of them. A refusal ends
// the step with one of these sentences, and accepting the preview is left to the writer.
constexpr std::string_view previewing = "Finish or dismiss the current writing preview, then ask me to show Caret.";
constexpr std::string_view no_text = "Write a sentence on this page, then ask me to show Caret. It uses the text around your cursor.";
constexpr std::string_view place = "Caret adds writing where your cursor is. I\u2019ll place it at the end of this paragraph so the "
                                   "surrounding story can guide the suggestion.";
constexpr std::string_view open = "This is Caret. I\u2019ll open its menu. The suggestions change depending on where you are in "
                                  "the sentence, paragraph, or dialogue.";
constexpr std::string_view unavailable = "Caret\u2019s suggestions aren\u2019t available. Check the editor, then ask me to show it "
                                         "again.";
constexpr std::string_view not_offered = "Caret doesn\u2019t offer that suggestion at the end of a paragraph. Its menu changes with "
                                         "the cursor\u2019s position; I haven\u2019t requested anything.";
constexpr std::string_view continues = "\u201c{}\u201d continues from this position. I\u2019ll request one preview so you can see "
                                       "the result before deciding whether to keep it.";
constexpr std::string_view failed = "Caret couldn\u2019t prepare this suggestion. Check its message in the editor; I won\u2019t "
                                    "request a second version automatically.";
constexpr std::string_view not_ready = "The Caret preview isn\u2019t ready yet. Wait for its result, then resume. I won\u2019t "
                                       "request another version automatically.";
constexpr std::string_view accept = "Here\u2019s Caret\u2019s suggestion at your cursor. Choose Accept to keep it, or Dismiss to "
                                    "leave your writing as it was. That choice is yours.";
}  // namespace caret_said

constexpr std::string_view option_prefix = "editor.caret.option.";
constexpr vorn::Duration options_limit = 10s;
constexpr vorn::Duration preview_limit = 45s;

// A target that is drawn but not ready does not count, so a menu still loading its options reads
// as having none.
bool is_option(api::vael::context::Target const& target) { return target.ready && target.id.starts_with(option_prefix); }

Acted place_caret(Flow flow)
{
    // Checked before the caret moves, so that a preview or rewrite panel already open is not
    // disturbed.
    for (std::string_view const id : {"editor.preview", "editor.rewrite.panel"}) {
        auto busy = flow.has(id);
        if (!busy) {
            co_return std::unexpected(busy.error());
        }
        if (*busy) {
            co_return std::unexpected(say(caret_said::previewing));
        }
    }
    auto const document = flow.document();
    auto const* paragraph = api::vael::context::caret_block(document);
    if (!paragraph) {
        co_return std::unexpected(say(caret_said::no_text));
    }
    // The same offset serves as both ends, giving an empty range: a paragraph ending at 340 yields
    // 340 to 340, which `selecting` treats as placing a caret.
    std::uint32_t const end = paragraph->to;
    if (auto shown = co_await flow.show_as(Shown{.passage = std::pair{end, end}}, "editor.document",
                                           util::SharedString::from_static(caret_said::place));
        !shown) {
        co_return shown;
    }
    co_return co_await flow.act(Act{Act::Select{end, end, false}});
}

Acted open_menu(Flow flow)
{
    auto looked = flow.glance();
    if (!looked) {
        co_return std::unexpected(looked.error());
    }
    // With options already showing, the command is skipped, as the menu needs no opening.
    if (std::ranges::any_of(looked->targets, is_option)) {
        co_return Outcome<>{};
    }
    if (auto shown = co_await show(flow, "editor.caret", caret_said::open); !shown) {
        co_return shown;
    }
    co_return co_await flow.act(Act{Named::Caret});
}

// `variant` must already be in the form `normalised` returns, because only the label is normalised
// before comparing. Without a variant, the first ready option on screen is taken.
Acted ask_once(Flow flow, std::optional<std::string> variant)
{
    // When this step runs again after its request went out, it ends here, so no second suggestion
    // is asked for.
    if (flow.requested()) {
        co_return Outcome<>{};
    }
    auto offered = co_await flow.wait(options_limit, say(caret_said::unavailable), [](instructions::Glance const& glance) {
        return std::ranges::any_of(glance.targets, is_option);
    });
    if (!offered) {
        co_return offered;
    }
    auto looked = flow.glance();
    if (!looked) {
        co_return std::unexpected(looked.error());
    }
    // A fresh glance follows the wait, and the options may have changed between the two, so
    // finding none is still handled. `chosen` points into `looked`, which stays alive in the
    // coroutine frame across the await below.
    auto const chosen = std::ranges::find_if(looked->targets, [&variant](auto const& target) {
        return is_option(target) && (!variant || normalised(target.label) == *variant);
    });
    if (chosen == looked->targets.end()) {
        // With a variant, the menu may be full and merely lack that one; without one, there was no
        // ready option at all.
        co_return std::unexpected(say(variant ? caret_said::not_offered : caret_said::unavailable));
    }
    util::SharedString const id(chosen->id);
    // The option's own label fills the braces: a label of Twist gives a caption opening with that
    // word in quotes.
    if (auto shown = co_await flow.show(id, util::SharedString(fmt::format(fmt::runtime(caret_said::continues), chosen->label)));
        !shown) {
        co_return shown;
    }
    co_return co_await flow.request(Act{Act::Suggestion{id}});
}

Acted await_preview(Flow flow)
{
    // The error is looked for first: with both on screen, Caret failed.
    bool failed = false;
    // The wait succeeds on either an error or a ready preview, so success alone does not say
    // which. `failed` is set anew at each glance and holds the answer from the last one.
    auto ready = co_await flow.wait(preview_limit, say(caret_said::not_ready), [&failed](instructions::Glance const& glance) {
        failed = glance.ready("editor.caret.error") != nullptr;
        return failed || glance.ready("editor.preview.accept") != nullptr;
    });
    if (!ready) {
        co_return ready;
    }
    if (failed) {
        co_return std::unexpected(say(caret_said::failed));
    }
    co_return co_await show(flow, "editor.preview.accept", caret_said::accept);
}

}  // namespace

// The order matters: options depend on where the caret stands, and the preview only follows a
// request. Progress is counted by position in this list, so after a timed-out preview, with 3
// steps completed, play resumes at await_preview and does not ask again.
Recipe caret(std::optional<std::string> variant)
{
    return {step(place_caret), step(open_menu), step(ask_once, std::move(variant)), step(await_preview)};
}

}  // namespace workspace::vael::guidance::demonstration::recipes::caret
