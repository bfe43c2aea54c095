// The selection toolbar's prompts, composers, menus, formatting and ticker.

#include "assist/writing_tools/writing_tools.h"

#include <gtest/gtest.h>

#include "assist/tests/card_fixture.h"
#include "assist/writing_tools/composer/ticker.h"
#include "editor/actions.h"
#include "util/log_capture.h"

namespace assist::writing_tools {
namespace {

using namespace std::chrono_literals;
using composer::Mode;

// A page whose selection is a word in its paragraph, with the writing tools attached and the
// focus in the editor.
struct ToolsFixture {
    testing::CardFixture f;
    // A weak handle: the tests do not keep the tools alive themselves, and the helpers below
    // upgrade it without a check, so they need the tools to be still there.
    vorn::WeakEntity<WritingTools> tools;

    // Attaches the tools first and then focuses the editor, so each test starts with both in
    // place. The default page has `lantern` selected, and its positions 5 to 12 are used
    // throughout.
    explicit ToolsFixture(std::string_view notation = "<p>The [lantern] maker worked late.</p><p>Second line.</p>") : f(notation)
    {
        tools = f.view.with_window([&](vorn::Window& window, vorn::App& app) {
            return WritingTools::attach(f.view.editor, f.assistant->clone(), window, app);
        });
        f.view.focus();
    }

    // Runs `fn` on the tools with the window and context at hand and passes its result on.
    // Whatever it queues for later has not necessarily run on return; tests that depend on it park
    // or wait.
    template <typename F>
    decltype(auto) update(F&& fn)
    {
        return f.view.with_window([&](vorn::Window& window, vorn::App& app) {
            return *tools.update(app, [&](WritingTools& t, vorn::Context<WritingTools>& cx) { return fn(t, window, cx); });
        });
    }
    // Gives a reference into the live entity, not a copy, so read it again after an update.
    WritingTools const& read()
    {
        return f.view.cx.update([&](vorn::App& app) -> WritingTools const& { return app.read_entity(*tools.upgrade()); });
    }
    editor::Selection selection() { return f.view.read().selection(); }
    // Parks afterwards, so observers of the editor have seen the new selection before the test
    // goes on.
    void select(document::Position anchor, document::Position head)
    {
        f.view.update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.select(anchor, head, cx); });
        f.view.cx.run_until_parked();
    }
    // Moves the test clock, not real time, then lets the work that came due finish. This is what
    // makes the exact millisecond limits below testable.
    void wait(vorn::Duration duration)
    {
        f.view.cx.advance_clock(duration);
        f.settle();
    }
    // Returns the frames sent since the fixture was made, not only new ones, so a count that stays
    // the same means nothing more was sent.
    std::vector<nlohmann::json> prompt_frames() { return f.sent("prompt_suggestions_request"); }
    // Writes the state straight into the host and notifies, as the tools can be watching it.
    void set_settings(host::SettingsState state)
    {
        f.view.cx.update_entity(f.assistant->host, [&](host::AssistHost& h, vorn::Context<host::AssistHost>& cx) {
            h.settings = state;
            cx.notify();
        });
    }
    // The menu open for the current selection, or null. Null does not mean that it was closed: a
    // menu that belongs to another selection is hidden but kept.
    Open const* open() { return f.view.cx.update([&](vorn::App& app) { return app.read_entity(*tools.upgrade()).open_now(app); }); }
    std::string field_text()
    {
        auto const field = read().composer_field();
        return f.view.cx.update([&](vorn::App& app) { return std::string(app.read_entity(field).content.text.view()); });
    }
    // Replaces all the text in the field, then calls `after_edit` so that the area reacts as it
    // does to an edit. Calling it twice does not append.
    void type(std::string_view text)
    {
        auto const field = read().composer_field();
        f.view.cx.update_entity(field, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& cx) {
            area.content.replace(0, area.content.text.size(), text);
            area.after_edit(cx);
        });
        f.view.cx.run_until_parked();
    }
};

// A selection has to rest for 600 ms before prompts are requested. The request carries the
// selected text and its own paragraph, not the whole page.
TEST(WritingToolsPrompts, TheSettledSelectionIsAskedForOnceWithItsParagraph)
{
    ToolsFixture t;
    // Text in the first paragraph starts at position 1, so `The` is 1 to 4 and, after the space,
    // `lantern` is 5 to 12.
    t.select(5, 12);
    // One millisecond short of the delay; the next wait completes it.
    t.wait(599ms);
    EXPECT_TRUE(t.prompt_frames().empty());
    t.wait(1ms);
    auto frames = t.prompt_frames();
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_EQ(frames[0]["text"], "lantern");
    EXPECT_EQ(frames[0]["context"], "The lantern maker worked late.");
    EXPECT_EQ(frames[0]["project_id"], "project-1");
    EXPECT_TRUE(frames[0].value("operation_id", "").starts_with("prompt_suggestions_"));
    EXPECT_TRUE(t.read().prewarmed());

    // A notification that leaves the selection as it was starts nothing new.
    t.f.draw();
    // Well past another full delay, so a second request would have shown by now.
    t.wait(1s);
    EXPECT_EQ(t.prompt_frames().size(), 1U);
}

// Both a new selection and an empty one end the running wait, so no request goes out for text that
// is no longer selected.
TEST(WritingToolsPrompts, ANewerSelectionOrACollapsedOneCancelsTheWait)
{
    ToolsFixture t;
    t.select(5, 12);
    t.wait(300ms);
    t.select(1, 4);
    // By now 900 ms have passed since the first selection, enough for its own wait to end. Only
    // the second selection's text is sent.
    t.wait(600ms);
    auto frames = t.prompt_frames();
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_EQ(frames[0]["text"], "The");

    t.select(5, 12);
    t.wait(300ms);
    t.select(5, 5);
    // The collapse clears the pending request at once, without waiting for the clock.
    EXPECT_FALSE(t.read().asking().has_value());
    t.wait(1s);
    EXPECT_EQ(t.prompt_frames().size(), 1U);
}

// The answer has an empty Ask list and a full Instruct list, to show that each list falls back on
// its own.
TEST(WritingToolsPrompts, AnAnswerIsKeptTenMinutesAndMergedListByList)
{
    ToolsFixture t;
    t.select(5, 12);
    t.wait(600ms);
    // The answer must carry the operation id of the request it belongs to, so the id is read back
    // from the last frame sent.
    t.f.feed("prompt_suggestions", t.f.last_operation("prompt_suggestions_request"), R"(,"ask":[],"instruct":["Cut it","Keep it","Move it"])");
    EXPECT_EQ(t.read().service_prompts().size(), 1U);

    t.update([](WritingTools& tools, vorn::Window& window, vorn::Context<WritingTools>& cx) {
        tools.open_composer(Mode::Instruct, 5, 12, window, cx);
    });
    auto const* open = t.open();
    ASSERT_NE(open, nullptr);
    auto const lists = t.f.view.cx.update([&](vorn::App& app) {
        return app.read_entity(*t.tools.upgrade()).composer_lists(std::get<composer::Composer>(open->menu), app);
    });
    // Instruct shows the service's prompts, while Ask, for which the service gave none, keeps the
    // rule prompts for a single word.
    EXPECT_EQ(lists.instruct, (std::vector<std::string>{"Cut it", "Keep it", "Move it"}));
    EXPECT_EQ(lists.ask.front(), "Another word for \u201Clantern\u201D");

    // The same selection again within ten minutes asks nothing (the cache's own test has the
    // tenth minute).
    t.select(5, 5);
    // Nine minutes plus the 600 ms below stay under the ten, so the kept answer serves and the
    // count of requests remains one.
    t.wait(9min);
    t.f.view.focus();
    t.select(5, 12);
    t.wait(600ms);
    EXPECT_EQ(t.prompt_frames().size(), 1U);
}

// A refused request leaves nothing in the cache and shows up only in the log.
TEST(WritingToolsPrompts, AnErrorIsLoggedAndTheRulesStay)
{
    ToolsFixture t;
    t.select(5, 12);
    t.wait(600ms);
    t.f.feed("error", t.f.last_operation("prompt_suggestions_request"), R"(,"code":"busy","message":"Orlith is busy.")");
    EXPECT_EQ(t.read().service_prompts().size(), 0U);
    auto const records = util::log::capture::records();
    // Looks for the record among all those captured, so other log lines do not disturb the test.
    EXPECT_TRUE(std::ranges::any_of(records, [](auto const& record) {
        return record.target == "assist::writing_tools::asking" && record.message == "the service wrote no prompts for a selection: Orlith is busy.";
    }));
}

// A menu is tied to the selection it was opened for. Asking for the same menu again closes it, and
// asking for another kind replaces it.
TEST(WritingToolsMenus, MenusToggleOnlyForTheirSelection)
{
    ToolsFixture t;
    t.select(5, 12);
    // Kept by value and handed to each call, so the calls name the same selection.
    auto const selection = t.selection();
    auto define = [&] {
        t.update([&](WritingTools& tools, vorn::Window&, vorn::Context<WritingTools>& cx) { tools.define(selection, cx); });
    };
    define();
    ASSERT_NE(t.open(), nullptr);
    EXPECT_TRUE(std::holds_alternative<menus::Rewrites>(t.open()->menu));
    EXPECT_EQ(std::get<menus::Rewrites>(t.open()->menu).text, "lantern");
    // The same menu for the same selection a second time, so it closes.
    define();
    EXPECT_EQ(t.open(), nullptr);

    // Define, then Formatting replaces it, and Formatting again closes it.
    define();
    auto formatting = [&] {
        t.update([&](WritingTools& tools, vorn::Window&, vorn::Context<WritingTools>& cx) {
            tools.toggle_menu(selection, menus::Formatting{}, cx);
        });
    };
    formatting();
    EXPECT_TRUE(std::holds_alternative<menus::Formatting>(t.open()->menu));
    formatting();
    EXPECT_EQ(t.open(), nullptr);

    // Another selection hides the open menu; coming back shows it again.
    define();
    // `open` gives null here because the selection differs; the menu is still kept, as the return
    // to 5 to 12 shows.
    t.select(1, 4);
    EXPECT_EQ(t.open(), nullptr);
    t.select(5, 12);
    EXPECT_NE(t.open(), nullptr);
}

// A press outside does not close the menu immediately. It is held as pending so that another
// surface hit by the same press can still claim it.
TEST(WritingToolsMenus, APressClosesTheMenuOnlyWhenNoSurfaceClaimsIt)
{
    struct Case {
        char const* name;
        bool inside;
        bool closed;
    };
    Case const cases[] = {{"a press on the page", false, true}, {"a press on another menu", true, false}};
    for (Case const& c : cases) {
        ToolsFixture t;
        t.select(5, 12);
        auto const selection = t.selection();
        // All the presses happen in one update, before any deferred work can run. Two outside
        // calls in a row still make one pending press, and the inside call comes after them, which
        // works only because the decision waits.
        t.update([&](WritingTools& tools, vorn::Window& window, vorn::Context<WritingTools>& cx) {
            tools.define(selection, cx);
            tools.pressed_outside(window, cx);
            tools.pressed_outside(window, cx);
            EXPECT_EQ(tools.presses(), PressState::Pending);
            if (c.inside) {
                tools.pressed_inside();
            }
        });
        t.f.view.cx.run_until_parked();
        // Whichever way it was decided, the state is back at rest, ready for the next press.
        EXPECT_EQ(t.read().presses(), PressState::Idle) << c.name;
        EXPECT_EQ(t.open() == nullptr, c.closed) << c.name;
    }
    // At rest a press inside changes nothing.
    ToolsFixture t;
    // With no press pending there is nothing to claim, and the state must not move.
    t.update([](WritingTools& tools, vorn::Window&, vorn::Context<WritingTools>&) { tools.pressed_inside(); });
    EXPECT_EQ(t.read().presses(), PressState::Idle);
}

// Follows the composer from opening to Escape. Opening clears the field, sets its label and
// placeholder for the mode, moves the focus in and asks the host to refresh the settings.
TEST(WritingToolsComposer, OpeningResetsTheFieldAndAsksForFreshSettings)
{
    ToolsFixture t;
    t.select(5, 12);
    // Typed before the composer opens, which shows that the field outlives a single composer and
    // has to be emptied.
    t.type("left over");
    t.update([](WritingTools& tools, vorn::Window& window, vorn::Context<WritingTools>& cx) {
        tools.open_composer(Mode::Ask, 5, 12, window, cx);
    });
    EXPECT_EQ(t.field_text(), "");
    auto const handle = t.read().composer_field();
    auto const& field = t.f.view.cx.update([&](vorn::App& app) -> ui::text_area::TextArea const& { return app.read_entity(handle); });
    EXPECT_EQ(field.label.view(), "Question about the selection");
    EXPECT_EQ(field.placeholder.view(), "Ask about this writing");
    ASSERT_FALSE(t.f.requests->empty());
    EXPECT_TRUE(std::holds_alternative<host::requests::RefreshSettings>(t.f.requests->back()));
    auto const focused = t.f.view.with_window([](vorn::Window& window, vorn::App&) { return window.focused(); });
    EXPECT_EQ(focused, field.focus_handle.id());

    // Escape in the field closes the composer and gives the editor the focus back.
    t.f.view.cx.update_entity(handle, [](ui::text_area::TextArea&, vorn::Context<ui::text_area::TextArea>& cx) {
        // Emits the field's cancel event directly in place of a key press.
        cx.emit(ui::text_area::TextAreaEvent::Cancel);
    });
    t.f.view.cx.run_until_parked();
    EXPECT_EQ(t.open(), nullptr);
    auto const back = t.f.view.with_window([](vorn::Window& window, vorn::App&) { return window.focused(); });
    EXPECT_EQ(back, t.f.view.read().focus_handle().id());
}

// Sending has two conditions: the text must not be blank, and an instruction also needs the
// settings to have been read. A failed read holds it back just like one that has not happened.
TEST(WritingToolsComposer, InstructWaitsForTheSettingsAndBlankTextSendsNothing)
{
    struct Case {
        char const* name;
        Mode mode;
        host::SettingsState settings;
        std::string_view typed;
        bool sent;
    };
    Case const cases[] = {
        {"instruct before the settings are read", Mode::Instruct, host::SettingsState::NotRead, "Make it darker", false},
        {"instruct after a failed read", Mode::Instruct, host::SettingsState::Failed, "Make it darker", false},
        {"instruct once read", Mode::Instruct, host::SettingsState::Read, "Make it darker", true},
        {"ask does not wait", Mode::Ask, host::SettingsState::NotRead, "Why here?", true},
        {"white space only", Mode::Ask, host::SettingsState::Read, "   ", false},
    };
    for (Case const& c : cases) {
        ToolsFixture t;
        // Set before the composer opens, so the state is in place when `send` looks at it.
        t.set_settings(c.settings);
        t.select(5, 12);
        t.update([&](WritingTools& tools, vorn::Window& window, vorn::Context<WritingTools>& cx) {
            tools.open_composer(c.mode, 5, 12, window, cx);
        });
        t.type(c.typed);
        t.update([](WritingTools& tools, vorn::Window& window, vorn::Context<WritingTools>& cx) { tools.send(window, cx); });
        // A sent request closes the composer; one held back leaves it open.
        EXPECT_EQ(t.open() == nullptr, c.sent) << c.name;
        // Each mode has its own frame type, so the count below looks only at the kind this mode
        // would send.
        std::string_view const type = c.mode == Mode::Ask ? "chat_request" : "rewrite_request";
        EXPECT_EQ(t.f.sent(type).size(), c.sent ? 1U : 0U) << c.name;
    }
}

// The label follows the pick if there is one, else the host's default, else `Automatic`. No app is
// needed, since host and composer are plain values here.
TEST(WritingToolsComposer, TheModelChoiceNamesWhatWillBeSent)
{
    std::vector<host::CatalogModel> const chat{{"swift", "Swift model", "Swift"}, {"deep", "Deep model", "Deep"}};
    struct Case {
        char const* name;
        std::optional<std::vector<host::CatalogModel>> models;
        util::SharedString fallback;
        std::optional<util::SharedString> picked;
        std::string_view label;
    };
    // A catalog that was not read (`nullopt`) differs from one that came back empty: the first
    // shows as loading, the second as `Automatic` when no model is set. An id that the list does
    // not have is reported as unavailable instead of being replaced silently.
    Case const cases[] = {
        {"the catalog not read", std::nullopt, "swift", std::nullopt, "Loading models"},
        {"the default in the list", chat, "swift", std::nullopt, "Swift model"},
        {"a pick over the default", chat, "swift", util::SharedString("deep"), "Deep model"},
        {"no default, no pick", chat, "", std::nullopt, "Automatic"},
        {"a default the catalog lost", chat, "gone", std::nullopt, "Selected model unavailable"},
        {"a failed catalog read", std::vector<host::CatalogModel>{}, "", std::nullopt, "Automatic"},
    };
    for (Case const& c : cases) {
        host::AssistHost host;
        host.chat_models = c.models;
        host.chat_model = c.fallback;
        composer::Composer open;
        open.mode = Mode::Ask;
        open.model = c.picked;
        EXPECT_EQ(composer::model_choice_label(host, open).view(), c.label) << c.name;
    }
    // The Instruct composer reads the writing models and default.
    host::AssistHost host;
    host.writing_models = chat;
    host.writing_model = "deep";
    composer::Composer open;
    open.mode = Mode::Instruct;
    EXPECT_EQ(composer::model_choice_label(host, open).view(), "Deep model");
    // The label is for the reader; what goes out is the id.
    EXPECT_EQ(composer::effective_model(host, open).view(), "deep");
}

// Choosing a suggestion fills the field for further editing and does not send it.
TEST(WritingToolsComposer, ASuggestionReplacesTheTypedTextAndSendsNothing)
{
    ToolsFixture t;
    // With the settings read an instruction could be sent, so the empty list of requests at the
    // end comes from `suggest` and not from the settings gate.
    t.set_settings(host::SettingsState::Read);
    t.select(5, 12);
    t.update([](WritingTools& tools, vorn::Window& window, vorn::Context<WritingTools>& cx) {
        tools.open_composer(Mode::Instruct, 5, 12, window, cx);
    });
    t.type("half typed");
    t.update([](WritingTools& tools, vorn::Window& window, vorn::Context<WritingTools>& cx) { tools.suggest("Rephrase it", window, cx); });
    EXPECT_EQ(t.field_text(), "Rephrase it");
    EXPECT_NE(t.open(), nullptr);
    EXPECT_TRUE(t.f.sent("rewrite_request").empty());
}

// The ticker of an open composer whose row is `overflow` pixels too wide.
struct TickerFixture : ToolsFixture {
    // Taken from the open composer. Its state is shared with the ticker, so the tests can set the
    // overflow through it and watch the position.
    vorn::ScrollHandle handle;

    // Sets the reduced motion flag before the composer opens and writes the overflow by hand, so
    // the result does not depend on how wide the prompts are laid out.
    explicit TickerFixture(float overflow, bool still = false)
    {
        f.view.cx.update([&](vorn::App& app) { app.reduced_motion = still; });
        select(5, 12);
        update([](WritingTools& tools, vorn::Window& window, vorn::Context<WritingTools>& cx) {
            tools.open_composer(Mode::Ask, 5, 12, window, cx);
        });
        handle = std::get<composer::Composer>(open()->menu).ticker.handle;
        handle.state().max_offset = {vorn::px(overflow), vorn::px(0)};
    }
    void hover(bool on)
    {
        update([&](WritingTools& tools, vorn::Window&, vorn::Context<WritingTools>& cx) { tools.suggestions_hovered(on, cx); });
    }
    // Scroll offsets run negative to the left, while the position is the distance travelled: an
    // offset of -120 reads as 120.
    float at() { return composer::ticker::position(handle); }
};

// Covers the speed, the delay of 350 ms, the 16 ms ticks and the stop at the end.
TEST(SuggestionsTicker, ScrollsAfterTheDelayAtItsSpeedAndStopsAtTheEnd)
{
    // A wider overflow scrolls faster. The two values are used again below: 64 px/s for 400 px and
    // 250 px/s for 2000 px.
    EXPECT_EQ(composer::ticker::speed(400), 64.0f);
    EXPECT_EQ(composer::ticker::speed(2000), 250.0f);

    // A row that fits has nowhere to scroll, however long the pointer stays.
    TickerFixture fits(0);
    fits.hover(true);
    fits.wait(2s);
    EXPECT_EQ(fits.at(), 0.0f);

    TickerFixture t(400);
    t.hover(true);
    t.wait(349ms);
    EXPECT_EQ(t.at(), 0.0f);
    // The first millisecond completes the delay and the next 16 make one tick: 64 × 0.016 is 1.024
    // px.
    t.wait(1ms + 16ms);
    EXPECT_NEAR(t.at(), 64.0f * 0.016f, 1e-3);
    // 400 px at 64 px/s: 391 ticks of 16 ms.
    t.wait(390 * 16ms);
    // The 391 ticks would reach 400.384 px, so the last one is cut to the 400 px there are.
    EXPECT_NEAR(t.at(), 400.0f, 1e-3);
    t.wait(1s);
    EXPECT_NEAR(t.at(), 400.0f, 1e-3);
}

// Four fixtures for four ways out of the scroll: leaving during the delay, leaving while it runs,
// wheeling, and reduced motion.
TEST(SuggestionsTicker, LeavingRewindsWheelingStopsAndMotionOffSnaps)
{
    TickerFixture early(400);
    early.hover(true);
    // Leaves at 200 ms, before the delay is over. The pending start must be dropped, or the row
    // would move with nobody over it.
    early.wait(200ms);
    early.hover(false);
    early.wait(2s);
    EXPECT_EQ(early.at(), 0.0f);

    TickerFixture t(2000);
    t.hover(true);
    // The delay and then 75 ticks, 1.2 s at 250 px/s, which is 300 px.
    t.wait(350ms + 75 * 16ms);
    EXPECT_NEAR(t.at(), 300.0f, 1e-2);
    t.hover(false);
    // Along the theme's easing: most of the way back in the first half of the 0.42 s.
    t.wait(13 * 16ms);
    EXPECT_LT(t.at(), 150.0f);
    EXPECT_GT(t.at(), 0.0f);
    t.wait(420ms);
    EXPECT_NEAR(t.at(), 0.0f, 1e-2);

    TickerFixture wheeled(2000);
    wheeled.hover(true);
    wheeled.wait(350ms + 10 * 16ms);
    // The pointer is still over the row, so it is the wheel alone that stops the ticker, and it
    // must not start again by itself.
    wheeled.update([](WritingTools& tools, vorn::Window&, vorn::Context<WritingTools>&) { tools.suggestions_wheeled(); });
    float const stopped = wheeled.at();
    wheeled.wait(1s);
    EXPECT_EQ(wheeled.at(), stopped);

    TickerFixture still(400, true);
    // Places the row by hand, as it will not move on its own with reduced motion. Hovering leaves
    // it there.
    still.handle.set_offset({vorn::px(-120), vorn::px(0)});
    still.hover(true);
    still.wait(2s);
    EXPECT_EQ(still.at(), 120.0f);
    still.hover(false);
    // Checked without moving the clock: with reduced motion the way back is a jump, not an
    // animation.
    EXPECT_EQ(still.at(), 0.0f);
}

}  // namespace
}  // namespace assist::writing_tools

namespace assist::writing_tools {
namespace {

// Making the text bold changes the document under an open panel. The panel must survive that and
// the format must read as active.
TEST(WritingToolsFormatting, AToggleKeepsThePanelOpenAndShowsItsNewState)
{
    ToolsFixture t;
    t.select(5, 12);
    auto const selection = t.selection();
    t.update([&](WritingTools& tools, vorn::Window&, vorn::Context<WritingTools>& cx) { tools.toggle_menu(selection, menus::Formatting{}, cx); });
    // Sent through the window as an action, so it takes the route of a command rather than a
    // direct call on the editor.
    t.f.view.with_window([](vorn::Window& window, vorn::App& app) {
        window.dispatch_action(std::make_unique<editor::actions::ToggleBold>(), app);
    });
    t.f.draw();
    // The panel depends on this: a changed selection would hide the menu, and `open` would return
    // null below.
    EXPECT_EQ(t.selection(), selection);
    ASSERT_NE(t.open(), nullptr);
    EXPECT_TRUE(std::holds_alternative<menus::Formatting>(t.open()->menu));
    EXPECT_TRUE(t.f.view.read().is_active(editor::format::Mark{document::Mark::bold()}));
}

}  // namespace
}  // namespace assist::writing_tools
