// The set-up's first question from the record.

#include <gtest/gtest.h>

#include "onboarding/setup/reading.h"

namespace {

using namespace onboarding::setup;
using api::account::Profile;
using api::setup_onboarding::EntrySource;
using api::setup_onboarding::SetupOnboarding;

TEST(SetupReading, TheRecordDecidesWhetherTheSetUpRuns)
{
    EXPECT_TRUE(std::holds_alternative<SessionOver>(after_record(Failure::SessionEnded)));
    EXPECT_TRUE(std::holds_alternative<Finish>(after_record(Failure::Failed)));

    SetupOnboarding done;
    done.completed_at = util::DateTime{};
    EXPECT_TRUE(std::holds_alternative<Finish>(after_record(std::optional(done))));

    auto const none = after_record(std::optional<SetupOnboarding>());
    ASSERT_TRUE(std::holds_alternative<ReadName>(none));
    EXPECT_EQ(std::get<ReadName>(none).entry.source, EntrySource::Joined);
    EXPECT_EQ(std::get<ReadName>(none).entry.inviter_name, std::nullopt);

    SetupOnboarding invited{EntrySource::Invited, "u-7", "Byron", std::nullopt};
    auto const unfinished = after_record(std::optional(invited));
    ASSERT_TRUE(std::holds_alternative<ReadName>(unfinished));
    EXPECT_EQ(std::get<ReadName>(unfinished).entry.source, EntrySource::Invited);
    EXPECT_EQ(std::get<ReadName>(unfinished).entry.inviter_user_id, "u-7");
    EXPECT_EQ(std::get<ReadName>(unfinished).entry.inviter_name, "Byron");

    EXPECT_EQ(failure_of(auth::AuthError::Kind::SessionEnded), Failure::SessionEnded);
    EXPECT_EQ(failure_of(auth::AuthError::Kind::TooManyAttempts), Failure::Failed);
}

TEST(SetupReading, AKnownNameSkipsTheNameQuestion)
{
    struct Case {
        std::optional<Profile> profile;
        std::optional<std::string> display_name;
        FirstQuestion first;
    };
    Case const cases[] = {
        {Profile{"Ada Lovelace", "  "}, std::nullopt, {SetupStep::Birthday, std::nullopt}},
        {Profile{"User", " ada "}, std::nullopt, {SetupStep::Birthday, std::nullopt}},
        {Profile{"User", "  "}, "Ada   King", {SetupStep::Birthday, "Ada King"}},
        {Profile{"ada@example.com", ""}, std::nullopt, {SetupStep::Name, std::nullopt}},
        {std::nullopt, "   ", {SetupStep::Name, std::nullopt}},
        {std::nullopt, "Ada", {SetupStep::Birthday, "Ada"}},
        {std::nullopt, "User Smith", {SetupStep::Name, std::nullopt}},
        {std::nullopt, std::nullopt, {SetupStep::Name, std::nullopt}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(first_question(c.profile, c.display_name), c.first) << c.display_name.value_or("-");
    }
}

}  // namespace
