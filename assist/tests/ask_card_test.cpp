// The Ask card's question, follow-ups, copy and handoff to the chat.

#include "assist/ask/ask_card.h"

#include <chrono>

#include <gtest/gtest.h>

#include "assist/tests/card_fixture.h"
#include "editor/passage.h"
#include "vorn/clipboard/clipboard.h"
#include "vorn/window_input/window_input.h"

namespace assist::ask {
namespace {

using namespace std::chrono_literals;
using testing::CardFixture;

// The brackets are selection marks of the page notation, not text: this page opens with "circled"
// selected in its second paragraph. The first paragraph is there to show that the request leaves
// it out.
constexpr std::string_view harbour = "<p>The quiet harbour kept its boats.</p><p>Gulls [circled] the mast.</p>";

// Opens a card on construction and holds it weakly, so the handle that keeps the card alive is the
// editor's. That is what lets `open()` tell whether the card was let go; a strong handle here
// would keep it alive and hide that.
struct Asked {
    CardFixture f;
    vorn::WeakEntity<AskCard> card;

    // The page must hold a readable selection. If the card does not open, the expectation fails
    // but `card` stays empty, and `read()` has nothing to upgrade. It is an EXPECT because gtest's
    // ASSERT macros return from the function, which a constructor does not allow.
    explicit Asked(std::string_view page = harbour, std::optional<util::SharedString> model = std::nullopt,
                   std::string question = "What circles?")
        : f(page)
    {
        auto opened = f.view.with_window([&](vorn::Window& window, vorn::App& app) {
            return AskCard::start(f.view.editor, f.assistant->clone(), question, model, window, app);
        });
        EXPECT_TRUE(opened);
        if (opened) {
            card = *opened;
        }
        // Drawing does not open the fake socket. That happens in the fixture's `settle()`, so the
        // request frame can be seen from the first `operation()`, `sent()` or `feed()` on.
        f.draw();
    }
    // Gives a reference into the live card, so the card must still be open and the reference must
    // not be kept past an action that may close it. Call it again after every step.
    AskCard const& read() { return f.view.cx.read_entity(*card.upgrade(), [](AskCard const& c, vorn::App&) -> AskCard const& { return c; }); }
    template <typename F>
    void update(F&& action)
    {
        f.view.cx.update([&](vorn::App& app) { (void)card.update(app, std::forward<F>(action)); });
        // Lets the work queued by the action finish before the test looks at the frames, the
        // host's requests or the passage.
        f.view.cx.run_until_parked();
    }
    // The id of the newest chat request, or an empty string when none was sent. After a follow-up
    // or a redo it names the new run, so a test that still needs the earlier id must save it
    // first.
    std::string operation() { return f.last_operation("chat_request"); }
    // Plays a whole successful run: one delta, the completed text, then the end of the run. A
    // follow-up submitted after a delta alone is not sent, so a test that asks again needs the
    // completion frames too.
    void answer(std::string const& text)
    {
        std::string const id = operation();
        // The extra part is spliced into the frame as raw JSON, hence the leading comma, and
        // `dump()` adds the quotes and escapes any quote or line break in the text.
        f.feed("assistant_delta", id, fmt::format(R"(,"content":{})", nlohmann::json(text).dump()));
        f.feed("assistant_message_completed", id, fmt::format(R"(,"text":{})", nlohmann::json(text).dump()));
        f.feed("run_completed", id, R"(,"success":true)");
        // Lays the answer out, so that tests can look up its underlines and press on it.
        f.draw();
    }
    bool open() { return card.upgrade().has_value(); }
};

TEST(AskCard, SendsTheQuestionWithTheSelectionAndTheParagraphAroundIt)
{
    struct Case {
        char const* name;
        std::string_view page;
        std::optional<util::SharedString> model;
        // Compared as a whole object, so a key too many fails as surely as one missing: the first
        // case has no "model", the second no "context". The page number 3 is the one the fixture
        // gives its `Assistant`. The extra braces around the quote make an array of one object.
        nlohmann::json expected;
    } const cases[] = {
        {"a word asks with its paragraph", harbour, std::nullopt,
         {{"message", "What circles?"},
          {"project_id", "project-1"},
          {"page_number", 3},
          {"context_items", {{{"kind", "text_quote"}, {"text", "circled"}, {"source_page", 3}}}},
          {"context", "[Surrounding paragraph]\nGulls circled the mast."},
          {"intent", "ask"}}},
        {"a whole paragraph sends no context, a model is named", "<p>[Gulls circled the mast.]</p>", util::SharedString("model-b"),
         {{"message", "What circles?"},
          {"project_id", "project-1"},
          {"page_number", 3},
          {"context_items", {{{"kind", "text_quote"}, {"text", "Gulls circled the mast."}, {"source_page", 3}}}},
          {"model", "model-b"},
          {"intent", "ask"}}},
    };
    for (Case const& c : cases) {
        Asked a(c.page, c.model);
        auto frames = a.f.sent("chat_request");
        ASSERT_EQ(frames.size(), 1u) << c.name;
        nlohmann::json request = frames[0];
        // The type was already used to pick the frame and the operation id belongs to the single
        // run, so neither is part of the expected value.
        request.erase("type");
        request.erase("operation_id");
        EXPECT_EQ(request, c.expected) << c.name;
        EXPECT_TRUE(a.f.view.read().passage()) << c.name;
    }
}

TEST(AskCard, AnUnreadableSelectionOpensNothing)
{
    CardFixture f("<p>Gulls.</p>");
    // Position 400 lies far past the end of a page of six characters, so there is no text to
    // quote.
    f.view.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.select(2, 400, cx); });
    auto opened = f.view.with_window([&](vorn::Window& window, vorn::App& app) {
        return AskCard::start(f.view.editor, f.assistant->clone(), "Why?", std::nullopt, window, app);
    });
    EXPECT_FALSE(opened);
    // `sent()` settles the channel before it reads, so an empty list means that nothing was asked,
    // not that a frame is still on its way.
    EXPECT_TRUE(f.sent("chat_request").empty());
    EXPECT_FALSE(f.view.read().passage());
}

TEST(AskCard, AFollowUpWaitsForTheAnswerThenGoesWithItsHistory)
{
    Asked a;
    // Saved now because `operation()` names the second request once the follow-up has gone out.
    std::string const first = a.operation();
    a.f.feed("assistant_delta", first, R"(,"content":"Gulls")");
    // Sets the text and submits in one update, through the card's own follow-up entity. The field
    // is never opened here, so sending does not depend on that.
    auto submit = [&](std::string text) {
        a.update([&](AskCard& card, vorn::Context<AskCard>& cx) {
            card.follow_up().update(cx, [&](result_card::FollowUp& follow, vorn::Context<result_card::FollowUp>& cx) {
                follow.field().update(cx, [&](ui::text_field::TextField& field, auto& cx) { field.set_text(text, cx); });
                follow.submit(cx);
            });
        });
    };
    // Submitted with spaces around it while the first run has sent nothing but a delta. The draft
    // read back below is trimmed, and no second frame goes out.
    submit("  And the boats?  ");
    EXPECT_EQ(a.read().turns().size(), 1u) << "sent while the answer streamed";
    EXPECT_EQ(a.f.sent("chat_request").size(), 1u);
    vorn::Entity<result_card::FollowUp> const follow_up = a.read().follow_up();
    EXPECT_EQ(a.f.view.cx.update([&](vorn::App& app) { return app.read_entity(follow_up).draft(app); }), "And the boats?")
        << "the text stays in the field";

    a.f.feed("assistant_message_completed", first, R"(,"text":"Gulls do.")");
    a.f.feed("run_completed", first, R"(,"success":true)");
    submit("And the boats?");
    auto frames = a.f.sent("chat_request");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1]["message"], "And the boats?");
    // The history holds the finished exchange, not the question being asked. The assistant's entry
    // is the completed text "Gulls do.", not the streamed "Gulls", and the user's entry is the
    // bare question without the quoted selection.
    EXPECT_EQ(frames[1]["history"], nlohmann::json::parse(R"([{"role":"user","content":"What circles?"},
                                                               {"role":"assistant","content":"Gulls do."}])"));
    ASSERT_EQ(a.read().turns().size(), 2u);
    // The new turn is added as soon as it is sent, before any frame for it has come in.
    EXPECT_EQ(a.read().turns()[1].status, Status(statuses::Thinking{}));
    a.f.draw();

    // A failed turn adds nothing to the history of the next.
    a.f.feed("run_failed", a.operation(), R"(,"code":"x","message":"","user_facing":true)");
    submit("Anything else?");
    frames = a.f.sent("chat_request");
    ASSERT_EQ(frames.size(), 3u);
    // Still the two entries of the first exchange: neither the failed question nor its error went
    // in. The failure does not block the next question either.
    EXPECT_EQ(frames[2]["history"].size(), 2u);
}

TEST(AskCard, CopySaysCopiedForTwoSecondsOrUntilTheAnswerChanges)
{
    Asked a;
    a.update([](AskCard& card, vorn::Context<AskCard>& cx) { card.copy_answer(cx); });
    EXPECT_FALSE(a.read().copied()) << "nothing to copy before the answer";

    a.answer("**Gulls** circle the *mast*.");
    a.update([](AskCard& card, vorn::Context<AskCard>& cx) { card.copy_answer(cx); });
    auto clip = a.f.view.cx.platform().read_from_clipboard();
    ASSERT_TRUE(clip);
    // The double asterisks are taken out while the single ones around "mast" stay: the copy is
    // neither the raw answer nor fully plain text.
    EXPECT_EQ(clip->text().value_or(""), "Gulls circle the *mast*.");
    EXPECT_TRUE(a.read().copied());
    a.f.draw();
    // The clock moves only when told to. At 1999 ms the feedback still shows, and the one
    // millisecond more makes exactly 2000, at which it ends.
    a.f.view.cx.advance_clock(1999ms);
    EXPECT_TRUE(a.read().copied());
    a.f.view.cx.advance_clock(1ms);
    EXPECT_FALSE(a.read().copied());

    // Copies again to bring the feedback back, then redoes the answer without moving the clock, so
    // the timer cannot be what ends it.
    a.update([](AskCard& card, vorn::Context<AskCard>& cx) { card.copy_answer(cx); });
    a.update([](AskCard& card, vorn::Context<AskCard>& cx) { card.redo(cx); });
    EXPECT_FALSE(a.read().copied()) << "a redo ends the feedback at once";
    EXPECT_EQ(a.f.sent("chat_request").size(), 2u);
    // The redone turn is the first one, so nothing comes before it, and the answer being replaced
    // is not sent as history.
    EXPECT_FALSE(a.f.sent("chat_request")[1].contains("history"));
}

TEST(AskCard, ContinueInChatHandsTheAnswersOverAndClosesOnceTheChatOpened)
{
    Asked a;
    a.update([](AskCard& card, vorn::Context<AskCard>& cx) { card.continue_in_chat(cx); });
    EXPECT_TRUE(a.f.requests->empty()) << "nothing answered yet";

    a.answer("Gulls do.");
    a.update([](AskCard& card, vorn::Context<AskCard>& cx) { card.continue_in_chat(cx); });
    a.update([](AskCard& card, vorn::Context<AskCard>& cx) { card.continue_in_chat(cx); });
    ASSERT_EQ(a.f.requests->size(), 1u) << "a second press while opening asks nothing";
    // Points into the vector of collected requests. It stays valid because no further request is
    // added below; another one could move the elements.
    auto const* asked = std::get_if<host::requests::ContinueInChat>(&a.f.requests->front());
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->handoff.project_id, "project-1");
    EXPECT_EQ(asked->handoff.title, "What circles?");
    ASSERT_EQ(asked->handoff.messages.size(), 2u);
    // The first message carries the selection in curly quotes, a blank line, then the question.
    // The literal is split after \x9C because a hex escape takes in every hex digit that follows,
    // and the "c" of "circled" is one.
    EXPECT_EQ(asked->handoff.messages[0].content, "\xE2\x80\x9C" "circled\xE2\x80\x9D\n\nWhat circles?");
    EXPECT_EQ(a.read().handoff(), Handoff::Opening);

    // A refusal leaves the card open in its failed state. The same callback still counts
    // afterwards: told true, it releases the passage and the card goes with it.
    a.f.view.cx.update([&](vorn::App& app) { asked->handoff.opened(false, app); });
    EXPECT_EQ(a.read().handoff(), Handoff::Failed);
    a.f.draw();
    a.f.view.cx.update([&](vorn::App& app) { asked->handoff.opened(true, app); });
    a.f.view.cx.run_until_parked();
    EXPECT_FALSE(a.f.view.read().passage());
    EXPECT_FALSE(a.open()) << "the editor held the only handle";
    // Told again once the card is gone: only logged.
    a.f.view.cx.update([&](vorn::App& app) { asked->handoff.opened(true, app); });
}

TEST(AskCard, ClosingOrAPressOutsideReleasesThePassageAndEndsTheStream)
{
    {
        Asked a;
        a.update([](AskCard& card, vorn::Context<AskCard>& cx) { card.close(cx); });
        EXPECT_FALSE(a.f.view.read().passage());
        EXPECT_FALSE(a.open());
    }
    {
        Asked a;
        a.answer("Gulls do.");
        // A point near the lower left corner of the 900 by 700 window, away from the card. The
        // press alone closes it; no release of the button is sent.
        a.f.view.input(vorn::PlatformInput(vorn::MouseDownEvent{vorn::MouseButton::left(), {vorn::px(5), vorn::px(690)}, {}, 1, false}));
        EXPECT_FALSE(a.f.view.read().passage());
        EXPECT_FALSE(a.open());
    }
}

TEST(AskCard, TheStatusLineAloneWhileTheOnlyQuestionWaitsThenTheTurns)
{
    // Some of the draws below have no expectation of their own. They run the card's rendering in
    // each state: waiting, looking something up, showing a list with a link, and collapsed.
    Asked a;
    a.f.draw();
    a.f.feed("tool_call_started", a.operation());
    EXPECT_EQ(a.read().turns()[0].status, Status(statuses::LookingUp{}));
    a.f.draw();
    // The raw string needs the delimiter x because the link's closing parenthesis is followed by a
    // quote, which would end a plain R"( literal. The \n stays two characters here and becomes a
    // line break when the JSON is read.
    a.f.feed("assistant_delta", a.operation(), R"x(,"content":"**Two** things:\n\n1. gulls\n2. [boats](https://example.com/boats)")x");
    a.f.draw();
    a.update([](AskCard& card, vorn::Context<AskCard>& cx) { card.toggle_collapsed(cx); });
    EXPECT_TRUE(a.read().collapsed());
    a.f.draw();
}

}  // namespace
}  // namespace assist::ask

namespace assist::ask {
namespace {

TEST(AskCard, ALinkInTheAnswerOpensOnlyThroughTheWebAndMailSchemes)
{
    Asked a;
    a.answer("Read [the file](file:///etc/passwd), [the page](https://example.com/gulls) or [this](orlith://auth/callback?ticket=1).");
    auto const& underlines = a.f.view.scene().underlines();
    // The points are worked out and copied before the first press, since a press may redraw the
    // window and replace the scene's underlines.
    std::vector<vorn::Point<vorn::Pixels>> links;
    for (auto const& underline : underlines) {
        // Aims at the link's text through its underline: the middle of its width and 4 pixels
        // above it. An underline from x 100, 60 wide, at y 200 gives the point (130, 196).
        links.push_back({vorn::px(underline.bounds.origin.x.value + underline.bounds.size.width.value / 2.0f),
                         vorn::px(underline.bounds.origin.y.value - 4.0f)});
    }
    // Relies on one underline for each of the three links and none elsewhere on the page, so a
    // sample text that adds underlines breaks the count.
    ASSERT_EQ(links.size(), 3u);
    for (auto const& at : links) {
        a.f.view.input(vorn::PlatformInput(vorn::MouseDownEvent{vorn::MouseButton::left(), at, {}, 1, false}));
        a.f.view.input(vorn::PlatformInput(vorn::MouseUpEvent{vorn::MouseButton::left(), at, {}, 1}));
    }
    EXPECT_EQ(a.f.view.cx.platform().opened_urls(), std::vector<std::string>{"https://example.com/gulls"});
    EXPECT_TRUE(a.open()) << "a press on the card keeps it";
}

TEST(AskCard, TheAnswersLinksAreLinkNodesThatAClickRequestFollows)
{
    // The links are in the answer to a follow-up, under a first answer of plain text.
    Asked a;
    (void)a.f.view.platform->simulate_a11y_activation();
    a.answer("**Gulls.** They circle the mast.");
    a.update([&](AskCard& card, vorn::Context<AskCard>& cx) {
        card.follow_up().update(cx, [&](result_card::FollowUp& follow, vorn::Context<result_card::FollowUp>& cx) {
            follow.field().update(cx, [&](ui::text_field::TextField& field, auto& cx) { field.set_text("A link?", cx); });
            follow.submit(cx);
        });
    });
    // `answer()` takes the id of the latest request, so this text lands in the follow-up's turn
    // and the first answer stays as it was.
    a.answer("Read [the file](file:///etc/passwd) or [the page](https://example.com/gulls).");
    a.f.draw();
    // Ids and labels are copied out of the last accessibility update, because acting on a link may
    // bring new updates while the loop runs.
    std::vector<std::pair<std::uint64_t, std::string>> links;
    for (auto const& [id, node] : a.f.view.platform->a11y_updates.back().nodes) {
        if (node.role == vorn::A11yRole::Link) {
            links.emplace_back(id, std::string(node.label.view()));
        }
    }
    ASSERT_EQ(links.size(), 2U);
    for (auto const& [id, label] : links) {
        a.f.view.platform->simulate_a11y_action({vorn::A11yAction::Click, id, std::nullopt});
        a.f.view.cx.run_until_parked();
    }
    EXPECT_EQ(a.f.view.cx.platform().opened_urls(), std::vector<std::string>{"https://example.com/gulls"});
    a.f.view.platform->simulate_a11y_deactivation();
    a.f.view.cx.run_until_parked();
}

TEST(AskCard, TheFollowUpFieldClosesEmptyOnBlurAndKeepsItsTextOtherwise)
{
    Asked a;
    a.answer("Gulls do.");
    vorn::Entity<result_card::FollowUp> const follow_up = a.read().follow_up();
    // Opening the field needs the window as well as the entity, so each action goes through both.
    // The work is then finished and a frame drawn, so that the next step starts from the field as
    // the action left it.
    auto follow = [&](auto&& action) {
        a.f.view.with_window([&](vorn::Window& window, vorn::App& app) {
            follow_up.update(app, [&](result_card::FollowUp& f, vorn::Context<result_card::FollowUp>& cx) { action(f, window, cx); });
        });
        a.f.view.cx.run_until_parked();
        a.f.draw();
    };
    auto is_open = [&] { return a.f.view.cx.update([&](vorn::App& app) { return follow_up.read(app).is_open(); }); };
    auto set_text = [&](std::string text) {
        follow([&](result_card::FollowUp& f, vorn::Window&, auto& cx) {
            f.field().update(cx, [&](ui::text_field::TextField& field, auto& cx) { field.set_text(text, cx); });
        });
    };

    follow([](result_card::FollowUp& f, vorn::Window& window, auto& cx) { f.open_field(window, cx); });
    ASSERT_TRUE(is_open());
    // Three spaces count as empty twice over: submitting them sends nothing, and the field closes
    // when it loses the focus.
    set_text("   ");
    follow([](result_card::FollowUp& f, vorn::Window&, auto& cx) { f.submit(cx); });
    EXPECT_EQ(a.f.sent("chat_request").size(), 1u) << "a blank draft sends nothing";
    a.f.view.focus();
    EXPECT_FALSE(is_open()) << "an empty field closes when the focus leaves it";

    follow([](result_card::FollowUp& f, vorn::Window& window, auto& cx) { f.open_field(window, cx); });
    set_text("And the boats?");
    a.f.view.focus();
    EXPECT_TRUE(is_open()) << "a field with text stays open";
    follow([](result_card::FollowUp& f, vorn::Window&, auto& cx) { f.close(cx); });
    EXPECT_FALSE(is_open());
    EXPECT_TRUE(a.f.view.with_window([&](vorn::Window& window, vorn::App& app) {
        return window.input()->is_focused(a.f.view.editor.read(app).focus_handle());
    })) << "closing the field puts the caret back into the page";
    follow([](result_card::FollowUp& f, vorn::Window& window, auto& cx) { f.open_field(window, cx); });
    EXPECT_EQ(a.f.view.cx.update([&](vorn::App& app) { return follow_up.read(app).draft(app); }), "And the boats?")
        << "Escape keeps the text for the next opening";
    // The first answer is complete, so this goes out at once. Two requests in all, the opening
    // question and this one, also show that the blank draft added none.
    follow([](result_card::FollowUp& f, vorn::Window&, auto& cx) { f.submit(cx); });
    EXPECT_EQ(a.f.sent("chat_request").size(), 2u);
    EXPECT_FALSE(is_open()) << "a sent follow-up closes the field";
    // Sending clears the draft, unlike closing the field, which kept it above.
    EXPECT_EQ(a.f.view.cx.update([&](vorn::App& app) { return follow_up.read(app).draft(app); }), "");
}

}  // namespace
}  // namespace assist::ask
