// The companion's marks in the editor's window on an X server of the test's own, driven through
// XTEST: Escape dismisses a shown proposal and Tab accepts one, a click on an annotation opens its
// card, and a click during a demonstration drag ends the demonstration.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/text.h"
#include "editor/agent/drag.h"
#include "editor/agent/passages.h"
#include "editor/annotation.h"
#include "editor/frame.h"
#include "editor/init.h"
#include "editor/proposal.h"
#include "examples/editor_page/page.h"
#include "examples/tests/x11/xtest_driver.h"
#include "vorn/window/window.h"
#include "vorn_linux/tests/x11/private_x_server.h"

namespace editor_page::companion_journey {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using examples::testing::middle;
using examples::testing::XTestInput;

namespace keysym = examples::testing::keysym;

// Drives a real editor window with synthetic keys and clicks and checks how proposals, annotations
// and a demonstration drag respond. The test body starts a private X server, opens the sample page
// and hands a coroutine to the driver; the coroutine acts on the window and records what it reads
// here, and the expectations run after the driver returns. Editor events come by a separate path,
// a subscription that appends to the shared vector. The steps build on one another: the annotation
// is placed in text that already holds the accepted proposal.
struct Seen {
    bool drawn = false;
    // Shared so that the subscription's callback and the test body append to and read the same
    // vector.
    std::shared_ptr<std::vector<editor::EditorEvent>> events = std::make_shared<std::vector<editor::EditorEvent>>();
    std::string before;
    std::string after_escape;
    // Starts at the failing value, as does proposal_after_tab, so a drive that stops early can't
    // pass the EXPECT_FALSE checks.
    bool proposal_after_escape = true;
    std::string after_tab;
    bool proposal_after_tab = true;
    std::optional<std::uint64_t> opened;
    bool dragged = false;
    bool lost = false;
};

std::string page_text(editor::Editor const& e) { return editor::agent::text_content(e.document().root()); }

// Each step changes the editor or sends input, settles, then reads the state back. An early return
// leaves the later fields at their starting values, which the test body reports as failures.
vorn::Task<void> drive(vorn::AsyncApp cx, Opened opened, XTestInput input, Seen& seen)
{
    // Both helpers enter the app through cx.update, whose result is wrapped; hence the value or
    // value_or at the call sites.
    auto read = [&](auto f) { return cx.update([&](vorn::App& app) { return f(opened.editor.read(app)); }); };
    auto update = [&](auto f) {
        return cx.update([&](vorn::App& app) { return opened.editor.update(app, f); });
    };
    // Input travels through the X server and comes back as events, so its effect isn't there when
    // the call returns. Reading without this pause could see the state before the key or click.
    auto settle = [&]() -> vorn::Task<void> { co_await cx.background_executor().timer(250ms); };

    // Polls every 20 ms for up to 20 seconds until a frame has placed blocks. On a timeout drawn
    // stays false and nothing else is tried.
    for (auto until = Clock::now() + 20s; Clock::now() < until && !seen.drawn;) {
        seen.drawn = read([](editor::Editor const& e) { return e.frame() && !e.frame()->placed.empty(); }).value_or(false);
        co_await cx.background_executor().timer(20ms);
    }
    if (!seen.drawn) {
        co_return;
    }
    co_await settle();
    seen.before = read(page_text).value();
    // The start of the title block. Proposed text goes in here, so accepting it should put the
    // words in front of the whole page text.
    document::Position const first = read([](editor::Editor const& e) { return e.blocks().blocks.front().start; }).value();

    // A proposal the writer dismisses with Escape: the page stays as it was.
    (void)update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
        // With from equal to to, the proposal covers no existing text and is a pure insertion.
        e.show_proposal(editor::proposal::Proposal{.text = "Dismissed words. ", .from = first, .to = first, .acceptable = true}, cx);
    });
    co_await settle();
    input.tap(input.keycode_of(keysym::escape));
    co_await settle();
    seen.after_escape = read(page_text).value();
    seen.proposal_after_escape = read([](editor::Editor const& e) { return e.proposal().has_value(); }).value();

    // One accepted with Tab is written into the page.
    (void)update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
        e.show_proposal(editor::proposal::Proposal{.text = "Accepted words. ", .from = first, .to = first, .acceptable = true}, cx);
    });
    co_await settle();
    input.tap(input.keycode_of(keysym::tab));
    co_await settle();
    seen.after_tab = read(page_text).value();
    seen.proposal_after_tab = read([](editor::Editor const& e) { return e.proposal().has_value(); }).value();

    // An annotation over the first paragraph's second word: a click on it opens its card.
    auto const word = read([](editor::Editor const& e) {
                          editor::blocks::Block const& b = e.blocks().blocks.front();
                          std::string_view const text = b.text.view();
                          // The first block now reads "Accepted words. The Lighthouse": the first
                          // space is at 8, so from is 9, and the next space is at 15, so the range
                          // covers "words.". Both searches need a space to be found.
                          std::size_t const from = text.find(' ') + 1;
                          std::size_t const to = text.find(' ', from);
                          return document::Range{b.start + from, b.start + to};
                      }).value();
    (void)update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
        auto text = document::text::text_between(e.document(), word.from, word.to, "", "");
        e.set_annotations({{.id = 7, .start = word.from, .end = word.to, .text = text.value_or("")}}, cx);
        e.set_annotations_shown(true, cx);
    });
    co_await settle();
    // Measured after the pause. The outer value unwraps the app update; what remains is an
    // optional point, empty when the range has no rectangles. In that case the click and the drag
    // are skipped and opened stays empty.
    auto const on_word = read([&](editor::Editor const& e) {
                             auto const rects = e.text_rects(word.from, word.to);
                             return rects.empty() ? std::optional<vorn::Point<vorn::Pixels>>{} : middle(rects.front());
                         }).value();
    if (on_word) {
        // The window stands at the root's origin, so its points are the root's.
        input.move_to(*on_word);
        co_await settle();
        input.click(1);
        co_await settle();
        seen.opened = read([](editor::Editor const& e) { return e.open_annotation(); }).value();

        // A demonstration drag over the third paragraph: the writer's click ends it.
        auto drag = update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
                        // Index 2 is the third block, after the title and the first chapter
                        // heading: the body paragraph that begins "She walked".
                        editor::blocks::Block const& b = e.blocks().blocks.at(2);
                        return e.start_drag(b.start, b.text_end(), cx);
                    }).value();
        if (drag) {
            // The start and the elapsed times passed to drag_on come from the same executor clock.
            auto const began = cx.background_executor().now();
            for (int i = 0; i < 5; ++i) {
                co_await cx.background_executor().timer(16ms);
                // The |= keeps a success from any of the five steps, so a single step that
                // returned a value is enough.
                seen.dragged |= update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
                                    return e.drag_on(*drag, cx.background_executor().now() - began, false, cx).has_value();
                                }).value();
            }
            // The pointer hasn't moved since the annotation was clicked, so this click lands on
            // the same word, away from the dragged paragraph.
            input.click(1);
            co_await settle();
            // Asks the same drag to go on once more; an empty result is how the editor tells that
            // the drag has ended.
            seen.lost = update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
                            return !e.drag_on(*drag, cx.background_executor().now() - began, false, cx).has_value();
                        }).value();
        }
    }
}

// The setup callback only opens the window and returns the coroutine to run; run_driven carries it
// out, and the expectations then read the filled record.
TEST(EditorPageCompanion, KeysAndClicksReachTheCompanionsMarks)
{
    vorn_linux::testing::PrivateXServer server("1000x760x24");
    ASSERT_NE(server.connection(), nullptr) << "Xvfb did not start";
    editor::register_actions();
    Seen seen;
    // Declared outside the setup callback so that the subscription is still held while the
    // coroutine runs.
    std::optional<vorn::Subscription> listening;
    bool const driven = examples::testing::run_driven(server, [&](vorn::App& app, XTestInput input) -> std::optional<examples::testing::Drive> {
        auto opened = open(app, {{vorn::px(0), vorn::px(0)}, {vorn::px(900), vorn::px(700)}}, sample_page());
        if (!opened) {
            // ASSERT macros return void and can't be used in a callback that returns a value, so
            // the failure is added by hand and nullopt gives up the drive.
            ADD_FAILURE() << opened.error().chain_text();
            return std::nullopt;
        }
        listening = app.subscribe<editor::EditorEvent>(
            opened->editor, [events = seen.events](vorn::Entity<editor::Editor>, editor::EditorEvent const& e, vorn::App&) {
                events->push_back(e);
            });
        // The handles are copied because the local result ends with the setup callback; seen is
        // borrowed from the test body, which waits for the drive.
        return [&seen, opened = *opened, input](vorn::AsyncApp cx) { return drive(std::move(cx), opened, input, seen); };
    });
    ASSERT_TRUE(driven);
    ASSERT_TRUE(seen.drawn) << "the page was never drawn";

    EXPECT_EQ(seen.after_escape, seen.before);
    EXPECT_FALSE(seen.proposal_after_escape);
    EXPECT_EQ(seen.after_tab, "Accepted words. " + seen.before);
    EXPECT_FALSE(seen.proposal_after_tab);
    auto const& events = *seen.events;
    // Only the presence of each event is checked, not its order or how often it came.
    EXPECT_NE(std::ranges::find(events, editor::EditorEvent::ProposalDismissed), events.end());
    EXPECT_NE(std::ranges::find(events, editor::EditorEvent::ProposalAccepted), events.end());
    // An empty optional compares unequal to 7, so a click that opened nothing fails here too.
    EXPECT_EQ(seen.opened, 7u) << "the click opened the annotation's card";
    EXPECT_TRUE(seen.dragged);
    EXPECT_TRUE(seen.lost) << "the writer's click ended the demonstration";
}

}  // namespace
}  // namespace editor_page::companion_journey
