// Prompts drawn by the window and answered by click and key.

#include <gtest/gtest.h>

#include "vorn/elements/fallback_prompt.h"
#include "vorn/text/tests/fake_text_platform.h"
#include "vorn/text/text_system.h"
#include "vorn/window/frame.h"
#include "vorn/window/prompt_buttons.h"
#include "vorn/window/tests/platform_window_fixture.h"
#include "vorn/window_input/window_input.h"

namespace vorn {
namespace {

using util::SharedString;
using Kind = PromptButton::Kind;

// Two tables pin how answers are understood. The first covers the text of an answer, from which
// from_text() derives a kind and a label. The second covers the plain key rule of
// PromptKeyAnswers, which looks only at the list of answers and knows nothing of focus. The drawn
// prompt adds focus on top, so its results for Return differ in places from the ones here.
TEST(PromptButtons, FromTextAndTheKeysThatAnswer)
{
    struct Text {
        char const* text;
        Kind kind;
        char const* label;
    };
    // Case is ignored and a match gets the standard label, so "cancel" shows as "Cancel". The
    // whole text has to match, though: "okay" and "Cancel " with its trailing space stay Other and
    // keep their text untouched. Empty text is accepted too, as Other with an empty label.
    Text const texts[] = {
        {"OK", Kind::Ok, "OK"},
        {"ok", Kind::Ok, "OK"},
        {"Ok", Kind::Ok, "OK"},
        {"CANCEL", Kind::Cancel, "Cancel"},
        {"cancel", Kind::Cancel, "Cancel"},
        {"Delete", Kind::Other, "Delete"},
        {"okay", Kind::Other, "okay"},
        {"Cancel ", Kind::Other, "Cancel "},
        {"", Kind::Other, ""},
    };
    for (Text const& t : texts) {
        PromptButton const button = PromptButton::from_text(SharedString(std::string_view(t.text)));
        EXPECT_EQ(button.kind, t.kind) << '"' << t.text << '"';
        EXPECT_EQ(button.label.view(), t.label) << '"' << t.text << '"';
    }

    // Return answers with the first answer unless it cancels; Escape with the first that cancels,
    // or with the only answer there is.
    struct Keys {
        std::vector<char const*> answers;
        char const* key;
        // No value means that the key answers nothing and the prompt would go on waiting.
        std::optional<std::size_t> chosen;
    };
    // Escape over {"OK", "Open"} chooses nothing because there are two answers and neither
    // cancels, while a lone "OK" is chosen by either key. Return over {"Cancel", "Discard"} does
    // not move on to "Discard": only the first answer is considered. Of two cancelling answers
    // Escape takes index 0. A modifier makes it a different key, so shift-enter and ctrl-escape
    // choose nothing.
    Keys const keys[] = {
        {{"OK"}, "enter", 0},
        {{"OK"}, "escape", 0},
        {{"OK", "Open"}, "escape", std::nullopt},
        {{"Cancel", "Discard"}, "enter", std::nullopt},
        {{"Cancel", "Discard"}, "escape", 0},
        {{"Save", "Discard", "Cancel"}, "enter", 0},
        {{"Save", "Discard", "Cancel"}, "escape", 2},
        {{"cancel", "Cancel"}, "escape", 0},
        {{"cancel", "Cancel"}, "enter", std::nullopt},
        {{"Save", "Cancel"}, "shift-enter", std::nullopt},
        {{"Save", "Cancel"}, "ctrl-escape", std::nullopt},
        {{"Save", "Cancel"}, "space", std::nullopt},
        {{}, "enter", std::nullopt},
    };
    for (Keys const& k : keys) {
        std::vector<PromptButton> answers;
        for (char const* answer : k.answers) {
            answers.push_back(PromptButton::from_text(SharedString(std::string_view(answer))));
        }
        SCOPED_TRACE(::testing::Message() << k.key << " over " << answers.size() << " answers");
        // The parsed keystroke is dereferenced at once, so each key in the table has to be one
        // that Keystroke::parse accepts.
        EXPECT_EQ(PromptKeyAnswers::of(answers).chosen_by(*Keystroke::parse(k.key)), k.chosen);
    }
}

// A window over the test platform's window, which has no prompt of its own unless the test says
// so, and the in-window prompts it made.
struct PromptFixture : testing::PlatformWindowFixture {
    PromptFixture()
    {
        // The text system is set before a test can open a prompt, so the message and the labels
        // are laid out with the fake platform's text instead of the machine's fonts.
        window([](Window& w, App&) { w.set_text_system(TextSystem::create(std::make_shared<testing::FakeTextPlatform>())); });
    }

    // Unset while the prompt waits; then the chosen index, or none when it went without an answer.
    using Outcome = std::shared_ptr<std::optional<std::optional<std::size_t>>>;

    // Weak, so that watching a prompt does not keep its view alive: a strong reference here would
    // change what happens to the answer when a prompt is replaced or its window closes. Declared
    // before the subscription whose callback fills it, and therefore destroyed after it.
    std::vector<WeakEntity<FallbackPromptRenderer>> renderers;
    Subscription watch = cx.update([&](App& app) {
        return app.observe_new<FallbackPromptRenderer>(
            [&](FallbackPromptRenderer&, WindowBase*, Context<FallbackPromptRenderer>& cx) {
                renderers.push_back(cx.weak_entity());
            });
    });

    // Turns a receiver into something a test can look at without blocking. A detached task waits
    // for the answer and stores it in the shared outcome; the caller reads that outcome after
    // later clicks, keys or closes have run the tasks again.
    Outcome await(PromptReceiver receiver)
    {
        // Shared between the caller and the detached task, since the task can still be waiting
        // when this method has returned. The outer optional stays empty until the task resumes;
        // the inner one is then the index, or empty when no answer came.
        auto outcome = std::make_shared<std::optional<std::optional<std::size_t>>>();
        cx.update([&](App& app) {
            app.spawn([outcome, receiver = std::move(receiver)](AsyncApp) mutable -> Task<void> {
                *outcome = co_await receiver;
            }).detach();
        });
        // Runs the new task up to its wait. It also resumes tasks of earlier prompts, which is why
        // a test can check the first prompt's outcome right after asking a second one.
        cx.run_until_parked();
        return outcome;
    }

    // Goes through Window::prompt with plain texts, so the kinds come from the wording: "cancel"
    // becomes a cancelling answer. The level is Warning, which decides where the focus starts.
    Outcome ask(std::vector<SharedString> answers)
    {
        return await(window([&](Window& w, App& app) {
            return w.prompt(PromptLevel::Warning, "Delete the chapter?", SharedString("It goes to the bin."), answers,
                            app);
        }));
    }
    // A question with answers of the kinds given, as the application's own questions ask.
    Outcome ask(PromptLevel level, std::vector<PromptButton> answers)
    {
        // The kinds are given instead of read from the text, so an answer such as "Not now" can
        // cancel although its wording matches nothing.
        return await(window([&](Window& w, App& app) {
            return prompt_with_buttons(w, level, "Let Vael read your documents?", std::nullopt, answers, app);
        }));
    }

    // Hit testing and answer_button() read the last rendered frame, so a test draws after asking
    // and before it clicks.
    void draw() { platform->simulate_request_frame(); }
    bool prompt_shown()
    {
        return window([](Window& w, App&) { return w.prompt_shown(); });
    }
    std::optional<FocusId> focused()
    {
        return window([](Window& w, App&) { return w.focused(); });
    }

    // The middle of the answer button `index` of the prompt on screen: the buttons are the last
    // hitboxes of the frame, in the order of the answers.
    Point<Pixels> answer_button(std::size_t index, std::size_t answers)
    {
        return window([&](Window& w, App&) {
            std::vector<Hitbox> const& hitboxes = w.input()->rendered_frame().hitboxes;
            // Counts back from the end of the list: with 9 hitboxes and 2 answers, answer 0 is
            // hitbox 7 and answer 1 is hitbox 8. The caller has to pass the true number of
            // answers, and anything painted after the buttons with a hitbox of its own would shift
            // the result.
            Bounds<Pixels> const bounds = hitboxes.at(hitboxes.size() - answers + index).bounds;
            return Point<Pixels>{bounds.origin.x + bounds.size.width / 2.0f, bounds.origin.y + bounds.size.height / 2.0f};
        });
    }
    void click(Point<Pixels> at)
    {
        platform->simulate_input(MouseMoveEvent{at, std::nullopt, {}});
        platform->simulate_input(MouseDownEvent{MouseButton::left(), at, {}});
        platform->simulate_input(MouseUpEvent{MouseButton::left(), at, {}});
        // Lets the task started by await() store the answer before the test reads it.
        cx.run_until_parked();
    }
    void press(char const* key)
    {
        // Only the key going down is sent, so the prompt has to react to the press without waiting
        // for a release.
        platform->simulate_input(KeyDownEvent{*Keystroke::parse(key)});
        cx.run_until_parked();
    }
};

using Answered = std::optional<std::optional<std::size_t>>;
// The outcome of a prompt that went without an answer.
Answered const failed{std::in_place, std::nullopt};

TEST(Prompts, WithoutANativePromptTheWindowDrawsItsOwnAboveTheContentAndAClickAnswersOnce)
{
    PromptFixture f;
    // Something else holds the focus before the prompt opens, so the test can tell at the end that
    // the focus was given back and not merely cleared.
    FocusHandle editor = f.cx.update([](App& app) { return app.focus_handle(); });
    f.window([&](Window& w, App& app) { w.input()->focus(editor, app); });
    f.draw();

    auto answer = f.ask({"Delete", "cancel"});
    ASSERT_EQ(f.renderers.size(), 1u);
    // Reads the view's fields and hands back its focus id for the check below. The checks inside
    // are EXPECT because an ASSERT cannot be used in a lambda that returns a value.
    FocusId const prompt_focus = f.cx.read_entity(*f.renderers[0].upgrade(), [&](FallbackPromptRenderer const& prompt, App&) {
        EXPECT_EQ(prompt.level, PromptLevel::Warning);
        EXPECT_EQ(prompt.message.view(), "Delete the chapter?");
        EXPECT_EQ(prompt.detail->view(), "It goes to the bin.");
        EXPECT_EQ(prompt.answers, (std::vector<PromptButton>{{Kind::Other, "Delete"}, {Kind::Cancel, "Cancel"}}));
        return prompt.focus_handle().id();
    });
    EXPECT_EQ(f.focused(), prompt_focus);
    EXPECT_TRUE(f.prompt_shown());
    EXPECT_FALSE(answer->has_value());

    // The prompt covers the whole window in front of the root view and keeps the pointer from it.
    f.draw();
    f.window([](Window& w, App&) {
        std::vector<Hitbox> const& hitboxes = w.input()->rendered_frame().hitboxes;
        // The point lies near the corner, away from the answers, so what it hits first should be
        // the prompt's backdrop. A single id in the result shows that the root view behind is not
        // reached at all. A failing ASSERT in here leaves only the lambda, and the test goes on to
        // the click.
        HitTest const hit = w.input()->hit_test({px(5), px(5)});
        ASSERT_FALSE(hit.ids.empty());
        auto front = std::ranges::find(hitboxes, hit.ids.front(), &Hitbox::id);
        ASSERT_NE(front, hitboxes.end());
        EXPECT_EQ(front->behaviour, HitboxBehaviour::BlocksMouse);
        EXPECT_EQ(front->bounds.size, w.viewport_size());
        EXPECT_EQ(hit.ids.size(), 1u);
    });

    f.click(f.answer_button(0, 2));
    EXPECT_EQ(*answer, Answered(0));
    EXPECT_FALSE(f.prompt_shown());
    EXPECT_EQ(f.focused(), editor.id());
}

// The first half sends Escape and gets the cancelling answer at index 2. The second half sends
// Return, which depends on the level and on the kinds of the answers, through the button that has
// the focus when the prompt opens.
TEST(Prompts, ReturnAndEscapeAnswerFromTheKeyboard)
{
    PromptFixture f;
    auto saved = f.ask({"Save", "Discard", "Cancel"});
    f.draw();
    f.press("escape");
    EXPECT_EQ(*saved, Answered(2));
    EXPECT_FALSE(f.prompt_shown());

    // Return presses the answer the prompt opens on: a question's default, a warning's answer
    // that keeps what it asks about.
    struct Case {
        PromptLevel level;
        std::vector<char const*> answers;
        std::size_t chosen;
    };
    // The same three answers give 0 as Info but 2 as Warning, because a warning opens on the
    // cancelling answer; Critical does likewise. Info with {"Cancel", "Discard"} gives 0, although
    // PromptKeyAnswers alone chooses nothing for Return there: the focused button is pressed
    // instead. Without a cancelling answer, Info opens on the first.
    Case const cases[] = {
        {PromptLevel::Info, {"Save", "Discard", "Cancel"}, 0},
        {PromptLevel::Warning, {"Save", "Discard", "Cancel"}, 2},
        {PromptLevel::Critical, {"Delete", "Cancel"}, 1},
        {PromptLevel::Info, {"Cancel", "Discard"}, 0},
        {PromptLevel::Info, {"Open", "Keep"}, 0},
    };
    // One window serves all the cases, so each prompt must be answered before the next is asked;
    // one left waiting would be replaced and its outcome would fail.
    for (Case const& c : cases) {
        std::vector<PromptButton> answers;
        for (char const* answer : c.answers) {
            answers.push_back(PromptButton::from_text(SharedString(std::string_view(answer))));
        }
        auto answered = f.ask(c.level, answers);
        f.draw();
        f.press("a");  // other keys leave the prompt waiting
        EXPECT_FALSE(answered->has_value());
        f.press("enter");
        EXPECT_EQ(*answered, Answered(c.chosen)) << c.answers.front() << " at level " << int(c.level);
    }
}

TEST(Prompts, TheAnswersAreTabStopsTheFocusGoesRoundThemAndReturnOrSpacePressTheFocusedOne)
{
    struct Case {
        char const* name;
        std::vector<char const*> keys;
        std::size_t chosen;
    };
    // The companion's questions: "Not now" cancels and comes first, where the question opens.
    std::vector<PromptButton> const asking{{PromptButton::Kind::Cancel, "Not now"}, {PromptButton::Kind::Other, "Allow"}};
    // With two answers and the focus opening on 0, one Tab leads to 1 and a second wraps to 0,
    // while Shift-Tab from 0 wraps backwards to 1. Escape ignores the focus: after a Tab to
    // "Allow" it still chooses 0, the cancelling answer.
    Case const cases[] = {
        {"Return on the answer it opens on", {"enter"}, 0},
        {"Tab to the second, Return", {"tab", "enter"}, 1},
        {"Tab to the second, Space", {"tab", "space"}, 1},
        {"Tab round to the first, Space", {"tab", "tab", "space"}, 0},
        {"Shift-Tab round to the last, Return", {"shift-tab", "enter"}, 1},
        {"Escape declines wherever the focus is", {"tab", "escape"}, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        PromptFixture f;
        FocusHandle editor = f.cx.update([](App& app) { return app.focus_handle(); });
        // The editor is a tab stop as well, so a Tab that ran past the last answer could land on
        // it if the prompt did not keep the focus to itself.
        editor.set_tab_stop(true);
        f.window([&](Window& w, App& app) { w.input()->focus(editor, app); });
        f.draw();
        auto answer = f.ask(PromptLevel::Info, asking);
        f.draw();
        for (char const* key : c.keys) {
            // Keys before the last may move the focus but must not answer: in {"tab", "space"} the
            // Tab leaves the outcome empty and only the Space fills it.
            ASSERT_FALSE(answer->has_value()) << "answered before " << key;
            f.press(key);
            f.draw();
            // The last key takes the prompt down and gives the focus back to the editor, so this
            // check holds only while the prompt is shown.
            if (f.prompt_shown()) {
                EXPECT_NE(f.focused(), editor.id()) << key << " took the focus out of the prompt";
            }
        }
        EXPECT_EQ(*answer, Answered(c.chosen));
        EXPECT_EQ(f.focused(), editor.id());
    }
}

TEST(Prompts, ASecondPromptReplacesTheFirstWhoseAnswerFails)
{
    PromptFixture f;
    auto first = f.ask({"OK"});
    auto second = f.ask({"OK", "Cancel"});
    // Failed means that the outcome was set without an index, which differs from a prompt still
    // waiting, whose outcome is not set at all. The second prompt is in that waiting state here.
    EXPECT_EQ(*first, failed);
    EXPECT_FALSE(second->has_value());
    f.draw();
    f.click(f.answer_button(1, 2));
    EXPECT_EQ(*second, Answered(1));
}

TEST(Prompts, ClosingTheWindowFailsTheAnswer)
{
    PromptFixture f;
    auto answer = f.ask({"OK", "Cancel"});
    f.draw();
    // Closing the window ends the prompt without an answer, and the waiting task has to be resumed
    // with none instead of being left hanging. The run that follows gives it the chance to store
    // that.
    f.platform->simulate_close();
    f.cx.run_until_parked();
    EXPECT_EQ(*answer, failed);
}

TEST(Prompts, AssistiveTechnologyReadsTheQuestionFocusedWithItsAnswers)
{
    PromptFixture f;
    // Accessibility is switched on before the question is asked, so that the draw below produces a
    // tree update holding the prompt.
    f.platform->simulate_a11y_activation();
    f.cx.run_until_parked();
    auto answer = f.ask({"Delete", "cancel"});
    f.draw();
    ASSERT_FALSE(f.platform->a11y_updates.empty());
    // Refers into the list of updates, so it is read completely before the Escape press at the
    // end, which may bring further updates.
    A11yTreeUpdate const& tree = f.platform->a11y_updates.back();
    auto const find = [&](auto test) -> std::pair<std::uint64_t, A11yNode> const* {
        auto const found = std::ranges::find_if(tree.nodes, [&](auto const& entry) { return test(entry.second); });
        return found == tree.nodes.end() ? nullptr : &*found;
    };
    // A warning asks before something is lost: an alert, named by its message and its detail its
    // description, with the focus on its safe answer while it waits.
    auto const* question = find([](A11yNode const& n) { return n.label == "Delete the chapter?"; });
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->second.role, A11yRole::AlertDialog);
    EXPECT_EQ(question->second.description, "It goes to the bin.");
    for (char const* label : {"Delete", "Cancel"}) {
        auto const* button = find([&](A11yNode const& n) { return n.label == label; });
        ASSERT_NE(button, nullptr) << label;
        EXPECT_EQ(button->second.role, A11yRole::Button);
        EXPECT_EQ(button->second.actions, (std::vector<A11yAction>{A11yAction::Click, A11yAction::Focus})) << label;
    }
    auto const* safe = find([](A11yNode const& n) { return n.label == "Cancel"; });
    // Each entry pairs a node's id with the node, and the tree names its focus by id. The question
    // is a Warning, so the focus is on "Cancel" even though "Delete" comes first.
    EXPECT_EQ(tree.focus, safe->first);
    f.press("escape");
    EXPECT_EQ(*answer, Answered(1));
}

TEST(Prompts, ANativePromptIsUsedWhenThePlatformHasOne)
{
    PromptFixture f;
    // Makes the test window accept prompts itself. It records each question and keeps the sender
    // for its answer, through which the test replies below.
    f.platform->answers_prompts = true;
    auto answer = f.ask({"ok", "Keep"});
    ASSERT_EQ(f.platform->asked_prompts.size(), 1u);
    TestPlatformWindow::AskedPrompt& asked = f.platform->asked_prompts[0];
    EXPECT_EQ(asked.level, PromptLevel::Warning);
    EXPECT_EQ(asked.message.view(), "Delete the chapter?");
    EXPECT_EQ(asked.detail->view(), "It goes to the bin.");
    // The platform receives kinds and standard labels, not the raw texts: "ok" arrives as an Ok
    // button labelled "OK".
    EXPECT_EQ(asked.buttons, (std::vector<PromptButton>{{Kind::Ok, "OK"}, {Kind::Other, "Keep"}}));
    EXPECT_FALSE(f.prompt_shown());
    EXPECT_TRUE(f.renderers.empty());

    // Plays the user's choice in the native dialog. The index counts the buttons in the order they
    // were asked, so 1 is "Keep".
    asked.answer.send(1);
    f.cx.run_until_parked();
    EXPECT_EQ(*answer, Answered(1));
}

TEST(Prompts, TheApplicationsBuilderIsUsedInsteadOfThePlatformAndStaysInstalled)
{
    PromptFixture f;
    // The platform could answer too, so the empty list of asked prompts below proves that the
    // builder comes first.
    f.platform->answers_prompts = true;
    std::vector<std::string> built;
    // The builder keeps its views: an answer after the window closed still arrives, though there
    // is no window left to take the prompt down.
    std::vector<Entity<FallbackPromptRenderer>> views;
    f.cx.update([&](App& app) {
        set_prompt_builder(app, [&](PromptLevel level, SharedString const& message,
                                    std::optional<SharedString> const& detail, std::span<PromptButton const> answers,
                                    PromptHandle handle, Window& window, App& app) {
            built.emplace_back(message.view());
            FocusHandle focus = app.focus_handle();
            views.push_back(app.new_entity<FallbackPromptRenderer>([&](Context<FallbackPromptRenderer>&) {
                // The span only borrows the answers, so the view is given a vector of its own.
                return FallbackPromptRenderer(level, message, detail, {answers.begin(), answers.end()}, focus);
            }));
            return std::move(handle).with_view(views.back(), window, app);
        });
    });
    auto first = f.ask({"OK"});
    auto second = f.ask({"OK", "Cancel"});
    // One entry for each question: the builder was called again for the second prompt without
    // being set again.
    EXPECT_EQ(built, (std::vector<std::string>{"Delete the chapter?", "Delete the chapter?"}));
    EXPECT_TRUE(f.platform->asked_prompts.empty());
    EXPECT_TRUE(f.prompt_shown());
    EXPECT_FALSE(first->has_value());  // its view lives on with the builder

    f.platform->simulate_close();
    f.cx.run_until_parked();
    // Only the first answer counts.
    f.cx.update_entity(views[1], [](FallbackPromptRenderer&, Context<FallbackPromptRenderer>& cx) {
        cx.emit(PromptResponse{1});
        cx.emit(PromptResponse{0});
    });
    f.cx.run_until_parked();
    EXPECT_EQ(*second, Answered(1));

    // The builder holds references to the local lists, which are destroyed before the fixture, so
    // it is removed while they still exist.
    f.cx.update([](App& app) { reset_prompt_builder(app); });
}

// A builder that itself asks a question would open a prompt while another is half built. The
// program is expected to stop with a message of its own, not to nest the two.
TEST(PromptsDeathTest, PromptingWhileAPromptOpensStops)
{
    PromptFixture f;
    f.cx.update([&](App& app) {
        set_prompt_builder(app, [](PromptLevel, SharedString const&, std::optional<SharedString> const&,
                                   std::span<PromptButton const>, PromptHandle, Window& window,
                                   App& app) -> PromptViewHandle {
            SharedString const answers[] = {"OK"};
            (void)window.prompt(PromptLevel::Info, "Again?", std::nullopt, answers, app);
            // Reached only if the inner prompt returned. The process would then still die, but
            // without the expected message, so the test would fail. It also spares the lambda a
            // return value.
            std::abort();
        });
    });
    EXPECT_DEATH((void)f.ask({"OK"}), "Re-entrant window prompting is not supported by Vorn");
}

}  // namespace
}  // namespace vorn
