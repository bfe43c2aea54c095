// The set-up's answers and the bodies their saves send.

#include <gtest/gtest.h>

#include "onboarding/setup/answers.h"
#include "onboarding/tests/standin_fixture.h"

namespace {

using namespace onboarding::setup;
using namespace std::chrono;
using api::setup_onboarding::EntrySource;

// Pinning today to 18 December 2026 keeps the birthday checks apart from the clock: 12/19/2026 is
// a day in the future whenever the tests run.
Answers answers()
{
    Answers given;
    given.today = year_month_day{year(2026), December, day(18)};
    return given;
}

TEST(SetupAnswers, MissingOrInvalidAnswersAreRefusedWithTheStepsMessage)
{
    struct Case {
        SetupStep step;
        Answers given;
        std::string_view message;
    };
    // Each case starts from fresh answers, so a change made for one cannot carry over to the next.
    auto const with = [](auto change) {
        Answers given = answers();
        change(given);
        return given;
    };
    // The blank name holds an ideographic space, which a check for ASCII white space would let
    // through. February 30 does not exist, 12/19/2026 is the day after today, and 199 is a digit
    // short. The two help area cases set one choice each, and both get the same message.
    Case const cases[] = {
        {SetupStep::Name, with([](Answers& a) { a.name = " \t\u3000"; }), "Enter your name to continue."},
        {SetupStep::Birthday, with([](Answers& a) { a.birthday = "  "; }), "Enter your birthday to continue."},
        {SetupStep::Birthday, with([](Answers& a) { a.birthday = "02/30/1990"; }), "Enter a valid birthday."},
        {SetupStep::Birthday, with([](Answers& a) { a.birthday = "12/19/2026"; }), "Enter a valid birthday."},
        {SetupStep::Birthday, with([](Answers& a) { a.birthday = "04/17/199"; }), "Enter a valid birthday."},
        {SetupStep::WritingType, answers(), "Choose what you are writing to continue."},
        {SetupStep::HelpArea, with([](Answers& a) { a.help_area = "Starting a draft"; }),
         "Choose where you want the most help."},
        {SetupStep::HelpArea, with([](Answers& a) { a.writing_type = "Notes & ideas"; }),
         "Choose where you want the most help."},
    };
    for (auto const& c : cases) {
        auto const result = examine(c.step, c.given);
        // An ASSERT, since std::get on the wrong alternative would throw before the message is
        // compared.
        ASSERT_TRUE(std::holds_alternative<Rejected>(result)) << c.message;
        EXPECT_EQ(std::get<Rejected>(result).message, c.message);
    }
}

TEST(SetupAnswers, SavesMoveOneStepOnAndTheLastFinishes)
{
    Answers given = answers();
    // The surplus spaces are there to be removed: the outer ones go, and the inner run becomes a
    // single space.
    given.name = "  ada   lovelace ";
    given.birthday = " 04/17/1990 ";
    given.writing_type = "Notes & ideas";
    given.help_area = "Finishing a piece";
    struct Case {
        SetupStep step;
        std::optional<SetupStep> next;
        std::string_view failure;
    };
    // An empty next means no question follows, so the help area's save ends the set-up.
    Case const cases[] = {
        {SetupStep::Name, SetupStep::Birthday, "We could not save your name. Try again."},
        {SetupStep::Birthday, SetupStep::WritingType, "We could not save your birthday. Try again."},
        {SetupStep::WritingType, SetupStep::HelpArea, "We could not save your answer. Try again."},
        {SetupStep::HelpArea, std::nullopt, "We could not save your answer. Try again."},
    };
    for (auto const& c : cases) {
        auto const result = examine(c.step, given);
        ASSERT_TRUE(std::holds_alternative<Save>(result));
        EXPECT_EQ(std::get<Save>(result).next, c.next);
        EXPECT_EQ(std::get<Save>(result).failure, c.failure);
    }
    auto const name = std::get<api::account::ProfileUpdate>(std::get<Save>(examine(SetupStep::Name, given)).body);
    // The full name keeps the writer's lower case; only the preferred name is capitalised.
    EXPECT_EQ(name.full_name, "ada lovelace");
    EXPECT_EQ(name.preferred_name, "Ada");
}

TEST(SetupAnswers, TextsAndChoiceTables)
{
    EXPECT_EQ(title(SetupStep::Name), "What\u2019s your name?");
    EXPECT_EQ(subtitle(SetupStep::Birthday, DateOrder::DayFirst), "Help us to verify your account. Use DD/MM/YYYY.");
    EXPECT_EQ(subtitle(SetupStep::HelpArea, DateOrder::MonthFirst), "Tell Orlith where to focus first.");
    // The sizes are asserted before the indexing below, which would read past the end of a shorter
    // table.
    ASSERT_EQ(choices(SetupStep::WritingType).size(), 5u);
    ASSERT_EQ(choices(SetupStep::HelpArea).size(), 4u);
    EXPECT_TRUE(choices(SetupStep::Name).empty());
    EXPECT_EQ(choices(SetupStep::WritingType)[0].label, "Essays & articles");
    EXPECT_EQ(choices(SetupStep::HelpArea)[3].description, "Move from almost done to ready to share");

    // A name needs more than white space and the help area needs a choice, which the last argument
    // reports. The writing type needs nothing to continue, as examine() refuses a missing one
    // afterwards.
    EXPECT_FALSE(can_continue(SetupStep::Name, "  \t", false));
    EXPECT_TRUE(can_continue(SetupStep::Name, " a ", false));
    EXPECT_TRUE(can_continue(SetupStep::WritingType, "", false));
    EXPECT_FALSE(can_continue(SetupStep::HelpArea, "", false));
    EXPECT_TRUE(can_continue(SetupStep::HelpArea, "", true));
}

// The path runs straight between peaks at each quarter: with amplitude 4 and an even count it is
// -4 at 0.25, 0 at 0.375 and 4 at 0.5. An odd count mirrors it, so two rejections in a row start
// to opposite sides.
TEST(SetupAnswers, TheShakeGoesLeftRightLeftAndAlternates)
{
    struct Case {
        float p;
        float offset;
    };
    Case const path[] = {{0, 0}, {0.125f, -2}, {0.25f, -4}, {0.375f, 0}, {0.5f, 4}, {0.625f, 0}, {0.75f, -4}, {1, 0}};
    for (auto const& c : path) {
        EXPECT_FLOAT_EQ(shake_offset(c.p, 4, 2), c.offset) << c.p;
        EXPECT_FLOAT_EQ(shake_offset(c.p, 4, 3), -c.offset) << c.p;
    }
    // The end has to be exactly 1, where the offset is 0, or the content would come to rest beside
    // its place.
    EXPECT_EQ(shake_easing.ease(1.0f), 1.0f);
    EXPECT_GT(shake_easing.ease(0.25f), 0.5f);  // fast out, slow settle
}

class SetupBodies : public onboarding_testing::SignInStandIn {};

// The set-up's bodies as the service receives them, byte for byte.
TEST_F(SetupBodies, EachSaveSendsExactlyItsMembers)
{
    Answers given = answers();
    given.name = "ada lovelace";
    given.birthday = "04/17/1990";
    given.writing_type = "Notes & ideas";
    given.help_area = "Finishing a piece";
    // A writer who joined sends no inviter, whatever the entry holds.
    given.entry = {EntrySource::Joined, "u-7", "Byron"};
    // The two spaces are deliberate: this name is expected to go out as it is held, unlike a typed
    // one.
    given.pending_name = "ada  king";

    // Picks the call that fits the body's type and waits for the reply, so the request has arrived
    // when last_body looks for it. ASSERT_TRUE requires the lambda to return void.
    auto const send = [&](Body const& body) {
        if (auto const* profile = std::get_if<api::account::ProfileUpdate>(&body)) {
            ASSERT_TRUE(api::wait(client->update_profile("token-1", *profile)));
        } else {
            ASSERT_TRUE(api::wait(client->update_setup_onboarding(
                "token-1", std::get<api::setup_onboarding::SetupOnboardingUpdate>(body))));
        }
    };
    // Gives only the latest request, so read it before the next send to the same path.
    auto const last_body = [&](std::string_view path) { return service->requests_to("PATCH", path).back().body; };

    send(std::get<Save>(examine(SetupStep::Name, given)).body);
    EXPECT_EQ(last_body("/api/v1/me/profile"), R"({"full_name":"ada lovelace","preferred_name":"Ada"})");

    auto const birthday = std::get<Save>(examine(SetupStep::Birthday, given));
    // The entry comes first and the pending name second, the order the indexes below count on.
    ASSERT_EQ(birthday.alongside.size(), 2u);
    send(birthday.alongside[0]);
    EXPECT_EQ(last_body("/api/v1/me/setup-onboarding"),
              R"({"entry_source":"joined","inviter_name":null,"inviter_user_id":null})");
    send(birthday.alongside[1]);
    EXPECT_EQ(last_body("/api/v1/me/profile"), R"({"full_name":"ada  king","preferred_name":"Ada"})");
    send(birthday.body);
    // The typed 04/17/1990 goes out year first.
    EXPECT_EQ(last_body("/api/v1/me/setup-onboarding"), R"({"birth_date":"1990-04-17"})");

    send(std::get<Save>(examine(SetupStep::WritingType, given)).body);
    EXPECT_EQ(last_body("/api/v1/me/setup-onboarding"), R"({"writing_type":"Notes & ideas"})");

    // An invited writer's entry does carry the inviter. The last save repeats the entry and the
    // writing type beside the help area.
    given.entry = {EntrySource::Invited, "u-7", "Byron"};
    send(std::get<Save>(examine(SetupStep::HelpArea, given)).body);
    EXPECT_EQ(last_body("/api/v1/me/setup-onboarding"),
              R"({"entry_source":"invited","inviter_name":"Byron","inviter_user_id":"u-7",)"
              R"("writing_type":"Notes & ideas","help_area":"Finishing a piece","completed":true})");

    // Without a pending name only the entry goes alongside.
    given.pending_name.reset();
    EXPECT_EQ(std::get<Save>(examine(SetupStep::Birthday, given)).alongside.size(), 1u);
}

}  // namespace
