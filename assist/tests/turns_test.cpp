// The Ask card's turns, history, copies and handoff.

#include "assist/ask/turns.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace assist::ask {
namespace {

using namespace statuses;
namespace chat = realtime::chat;
using Delivery = std::expected<chat::ChatEvent, realtime::RealtimeError>;

// These helpers build what a chat stream can deliver, either an event or an error, with the
// optional fields left empty. That keeps each table row below to a short script.
[[nodiscard]] Delivery delta(std::string text) { return chat::AssistantDelta{std::move(text), std::nullopt, std::nullopt}; }
[[nodiscard]] Delivery completed(std::string text) { return chat::AssistantMessageCompleted{std::nullopt, std::nullopt, std::move(text), false, std::nullopt}; }
[[nodiscard]] Delivery run_completed(bool success) { return chat::RunCompleted{success}; }
[[nodiscard]] Delivery run_failed(std::string message) { return chat::RunFailed{"failed", std::move(message), true}; }
[[nodiscard]] Delivery tool_call() { return chat::ToolCallStarted{}; }
// The error side of a delivery: the channel itself failed, as opposed to a run that reported
// failure.
[[nodiscard]] Delivery error(realtime::RealtimeError::Kind kind) { return std::unexpected(realtime::RealtimeError(kind)); }

// Builds the expected failed status. The message is part of the comparison, so the rows check the
// words the reader sees as well.
Failed failed(std::string_view message) { return Failed{util::SharedString(message)}; }

// Plays a script of deliveries into one turn and checks the answer and status it ends with. Text
// that streamed before a failure is kept, and once a turn is answered neither a failed run, an
// error nor the end of the stream takes that back.
TEST(AskTurns, AnAnswerMovesAlongItsStreamAndKeepsWhatWasAnswered)
{
    struct Case {
        char const* name;
        std::vector<Delivery> deliveries;
        // Whether `ended` is called after the last delivery. Rows with false look at a turn in the
        // middle of its stream.
        bool stream_ends;
        std::string answer;
        Status status;
    } const cases[] = {
        {"a tool call before any text looks things up", {tool_call()}, false, "", LookingUp{}},
        {"text streams", {tool_call(), delta("The "), delta("harbour")}, false, "The harbour", Streaming{}},
        {"a tool call after text leaves it streaming", {delta("The"), tool_call()}, false, "The", Streaming{}},
        {"the completion replaces what streamed", {delta("Th"), completed("The harbour.")}, false, "The harbour.", Answered{}},
        {"a blank completion fails", {delta("The"), completed("  \n")}, false, "The", failed("No answer came back. Try again.")},
        {"an unsuccessful run fails", {delta("The"), run_completed(false)}, false, "The", failed("Ask failed. Try again.")},
        {"a successful run changes nothing", {delta("The"), run_completed(true)}, false, "The", Streaming{}},
        {"a failed run without a message", {run_failed(" ")}, false, "", failed("Chat failed")},
        {"a failed run with its message", {run_failed("You have used today's answers.")}, false, "",
         failed("You have used today's answers.")},
        {"a channel error shows its text", {delta("The"), error(realtime::RealtimeError::Kind::Unreachable)}, false, "The",
         failed("Orlith could not be reached.")},
        {"an unsuccessful run after the answer leaves it", {completed("Yes."), run_completed(false)}, true, "Yes.", Answered{}},
        {"an error after the answer leaves it", {completed("Yes."), error(realtime::RealtimeError::Kind::Closed)}, true,
         "Yes.", Answered{}},
        {"a late piece after the answer is appended and the answer stays", {completed("Yes."), delta(" Also no.")}, true,
         "Yes. Also no.", Answered{}},
        {"a stream that ends before its answer fails", {delta("The")}, true, "The", failed("No answer came back. Try again.")},
        {"a stream that ends at once fails", {}, true, "", failed("No answer came back. Try again.")},
        {"text after a failure streams again", {run_failed(""), delta("late")}, false, "late", Streaming{}},
    };
    for (Case const& c : cases) {
        // Each row starts from a fresh turn with no answer yet. In the completion row `Th` is
        // streamed first and `The harbour.` then replaces it; appending would give `ThThe
        // harbour.`.
        Turn turn{"Why?", "", Thinking{}};
        for (Delivery const& delivery : c.deliveries) {
            receive(turn, delivery);
        }
        // The end of the stream fails a turn that has no complete answer, even if some text came,
        // and leaves an answered one alone.
        if (c.stream_ends) {
            ended(turn);
        }
        EXPECT_EQ(turn.answer, c.answer) << c.name;
        EXPECT_EQ(turn.status, c.status) << c.name;
    }
}

// A turn counts only when answered, and then gives two entries, the question followed by its
// answer.
TEST(AskTurns, OnlyAnsweredTurnsMakeHistory)
{
    std::vector<Turn> const turns = {
        {"First?", "One.", Answered{}},
        {"Second?", "half", failed("No answer came back. Try again.")},
        {"Third?", "Three.", Answered{}},
        {"Fourth?", "", Thinking{}},
    };
    auto const history = history_of(turns);
    // Two of the four turns are answered. The failed turn is left out whole, its question as well
    // as its half answer, and so is the one still thinking.
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[0].role, chat::Role::User);
    EXPECT_EQ(history[0].content, "First?");
    EXPECT_EQ(history[1].role, chat::Role::Assistant);
    EXPECT_EQ(history[1].content, "One.");
    // The third question follows the first answer directly, so roles still alternate across the
    // gap.
    EXPECT_EQ(history[2].content, "Third?");
    EXPECT_EQ(history[3].content, "Three.");
}

// Asterisks are dropped two at a time from the left, wherever they stand, even inside backticks.
// Of the three before `bold` one pair goes and one asterisk stays.
TEST(AskTurns, CopyingDropsEveryPairOfAsterisksAndNothingElse)
{
    EXPECT_EQ(copied_text("**Three** paragraphs, *one* list, ***bold*** and `a**b`."),
              "Three paragraphs, *one* list, *bold* and `ab`.");
    // Five asterisks are two pairs and one left over.
    EXPECT_EQ(copied_text("*****"), "*");
}

// Covers both limits of the handoff: the length of the quoted selection and the number of turns
// taken along.
TEST(AskTurns, TheHandoffQuotesUpTo4000UnitsAndKeepsTheFirstAndLastNineTurns)
{
    std::string const whole(4000, 'a');
    // Exactly 4000 units is still within the limit, so nothing is cut and no ellipsis is added.
    EXPECT_EQ(ask::quoted(whole), whole);
    EXPECT_EQ(ask::quoted(std::string(5000, 'a')), std::string(4000, 'a') + "\xE2\x80\xA6");
    // A character outside the basic plane that crosses the limit is kept whole.
    std::string const astral = std::string(3999, 'a') + "\xF0\x9F\x8C\x8A" + "b";
    // The 3999 letters leave room for one unit, but the next character needs two. It is kept
    // whole, giving 4001 units, and the `b` after it is cut.
    EXPECT_EQ(ask::quoted(astral), std::string(3999, 'a') + "\xF0\x9F\x8C\x8A\xE2\x80\xA6");

    std::vector<Turn> turns;
    for (int i = 0; i < 12; ++i) {
        turns.push_back({fmt::format("Q{}", i), fmt::format("A{}", i), Answered{}});
    }
    // A failed turn in the middle, which must neither appear nor take up one of the nine places.
    turns.insert(turns.begin() + 5, Turn{"failed", "", failed("Chat failed")});
    auto const messages = handoff_messages("the quiet harbour", turns);
    // Ten turns of two messages each: Q0, then Q3 to Q11.
    ASSERT_EQ(messages.size(), 20u);
    EXPECT_EQ(messages[0].role, api::chat_sessions::SeedRole::user);
    // The selection is quoted once, in front of the first question, with a blank line between.
    EXPECT_EQ(messages[0].content, "\xE2\x80\x9Cthe quiet harbour\xE2\x80\x9D\n\nQ0");
    EXPECT_EQ(messages[1].role, api::chat_sessions::SeedRole::assistant);
    EXPECT_EQ(messages[1].content, "A0");
    // Q1 and Q2 fall away. If the failed turn were counted among the last nine, Q4 would stand
    // here.
    EXPECT_EQ(messages[2].content, "Q3");
    EXPECT_EQ(messages[19].content, "A11");
}

}  // namespace
}  // namespace assist::ask
