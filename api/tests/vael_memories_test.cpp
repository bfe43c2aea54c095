// The companion's memory notes: their records as the strict reader takes and refuses them, and
// listing, correcting and forgetting them over HTTPS against the stand-in, with the service's
// refusals and the replies that must fail.
#include <gtest/gtest.h>

#include "api/tests/standin_fixture.h"
#include "api/tests/vael_support.h"
#include "api/vael/memory.h"
#include "testing/service/memories_area.h"

namespace {

using namespace api::vael::memory;
using api::testing_support::errors_of;
using api::testing_support::expect_reads_as;
using api::testing_support::expect_round_trip;
using api::testing_support::StandIn;
using api::testing_support::wait;

TEST(VaelMemoryRecords, ReadAndWritten)
{
    expect_round_trip<Memory>(
        R"({"id":"m1","content":"Mara is left-handed.","project_id":"pr-1","revision":3,"updated_at":"2024-05-01T10:00:00Z"})");
    // Every project: "project_id" absent or null.
    expect_round_trip<Memory>(R"({"id":"m2","content":"","revision":0,"updated_at":"2024-05-01T10:00:00.5Z"})");
    expect_reads_as<Memory>(
        R"({"updated_at":"2024-05-01T12:00:00+02:00","revision":18446744073709551615,"project_id":null,"content":"x","id":"m3","pinned":true})",
        R"({"id":"m3","content":"x","revision":18446744073709551615,"updated_at":"2024-05-01T10:00:00Z"})");
    expect_reads_as<Memory>(R"(["m4","x",null,1,"2024-05-01T10:00:00Z"])",
                            R"({"id":"m4","content":"x","revision":1,"updated_at":"2024-05-01T10:00:00Z"})");
    expect_round_trip<Memories>(R"({"memories":[]})");
    expect_reads_as<Memories>(R"({"memories":[],"cursor":"next"})", R"({"memories":[]})");
    for (auto const* removed : {"{}", R"({"ok":true,"id":"m1"})", "[]", " { } "}) {
        expect_reads_as<Removed>(removed, "{}");
    }
}

TEST(VaelMemoryRecords, Refused)
{
    struct Case {
        std::string json;
        std::string buffered;
    };
    std::vector<Case> const memory_cases = {
        {R"({"id":"m1","content":"x","revision":1})", "missing field `updated_at`"},
        {R"({"id":"m1","content":"x","updated_at":"2024-05-01T10:00:00Z"})", "missing field `revision`"},
        {R"({"id":"m1","content":"x","revision":-1,"updated_at":"2024-05-01T10:00:00Z"})",
         "invalid value: integer `-1`, expected u64"},
        {R"({"id":"m1","content":"x","revision":1.5,"updated_at":"2024-05-01T10:00:00Z"})",
         "invalid type: floating point `1.5`, expected u64"},
        {R"({"id":"m1","content":"x","revision":1,"updated_at":"2024-05-01 10:00:00"})",
         R"("2024-05-01 10:00:00" is not an RFC 3339 date-time)"},
        // Without an offset the time is not an instant.
        {R"({"id":"m1","content":"x","revision":1,"updated_at":"2024-05-01T10:00:00"})",
         R"("2024-05-01T10:00:00" is not an RFC 3339 date-time)"},
        {R"({"id":"m1","content":"x","project_id":7,"revision":1,"updated_at":"2024-05-01T10:00:00Z"})",
         "invalid type: integer `7`, expected a string"},
        {R"({"id":"m1","id":"m2","content":"x","revision":1,"updated_at":"2024-05-01T10:00:00Z"})",
         "duplicate field `id`"},
        {R"("m1")", "invalid type: string \"m1\", expected struct Memory"},
    };
    for (auto const& c : memory_cases) {
        auto const errors = errors_of<Memory>(c.json);
        EXPECT_EQ(errors.buffered, c.buffered) << c.json;
    }
    EXPECT_EQ(errors_of<Memories>("{}").buffered, "missing field `memories`");
    EXPECT_EQ(errors_of<Memories>(R"({"memories":[1]})").buffered, "invalid type: integer `1`, expected struct Memory");
    EXPECT_EQ(errors_of<Memories>(R"({"memories":null})").buffered, "invalid type: null, expected a sequence");
    EXPECT_EQ(errors_of<Removed>("[1]").buffered, "invalid length 1, expected 0 elements in sequence");
    EXPECT_EQ(errors_of<Removed>("null").buffered, "invalid type: null, expected struct Removed");
    EXPECT_EQ(errors_of<Removed>(R"("done")").buffered, "invalid type: string \"done\", expected struct Removed");
}

class VaelMemories : public StandIn {
protected:
    void SetUp() override
    {
        StandIn::SetUp();
        auto guard = service->lock();
        memories().add("m1", "Mara is left-handed.", "pr-1");
        memories().add("m2", "Write in British English.", std::nullopt);
    }

    standin::MemoriesArea& memories() { return service->area<standin::MemoriesArea>(); }
};

TEST_F(VaelMemories, ListedInTheServicesOrder)
{
    auto const listed = wait(client->vael_memories(token));
    ASSERT_TRUE(listed) << listed.error().debug();
    expect_sent(only("GET", "vael/memories"), std::nullopt);
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ((*listed)[0].id, "m1");
    EXPECT_EQ((*listed)[0].project_id, "pr-1");
    EXPECT_EQ((*listed)[1].content, "Write in British English.");
    EXPECT_EQ((*listed)[1].project_id, std::nullopt);
    EXPECT_EQ((*listed)[1].revision, 1u);

    // One note no client can read fails the whole listing.
    {
        auto guard = service->lock();
        memories().unreadable.push_back(
            R"({"id":"m9","content":"x","revision":1,"updated_at":"yesterday"})");
    }
    auto const spoiled = wait(client->vael_memories(token));
    ASSERT_FALSE(spoiled);
    EXPECT_EQ(spoiled.error().kind(), api::ApiError::Kind::Decode);
}

TEST_F(VaelMemories, CorrectedForOneProjectAndForEvery)
{
    auto const moved = wait(client->correct_vael_memory(token, "m2", "Write in American English.", 1, "pr-2"));
    ASSERT_TRUE(moved) << moved.error().debug();
    expect_sent(only("PUT", "vael/memories/m2"), R"({"content":"Write in American English.","revision":1,"project_id":"pr-2"})");
    EXPECT_EQ(moved->id, "m2");
    EXPECT_EQ(moved->project_id, "pr-2");
    EXPECT_EQ(moved->revision, 2u);

    // Back to every project: the empty string goes, and the note comes back without a project.
    service->clear_records();
    auto const everywhere = wait(client->correct_vael_memory(token, "m2", "Write in American English.", 2, ""));
    ASSERT_TRUE(everywhere) << everywhere.error().debug();
    expect_sent(only("PUT", "vael/memories/m2"), R"({"content":"Write in American English.","revision":2,"project_id":""})");
    EXPECT_EQ(everywhere->project_id, std::nullopt);
    EXPECT_EQ(everywhere->revision, 3u);
    EXPECT_NE(everywhere->updated_at, moved->updated_at);

    // An id that is not one path segment on its own is escaped into one.
    {
        auto guard = service->lock();
        memories().add("a/b c", "Odd id.", std::nullopt);
    }
    auto const odd = wait(client->correct_vael_memory(token, "a/b c", "Odd id, kept.", 1, ""));
    ASSERT_TRUE(odd) << odd.error().debug();
    EXPECT_EQ(service->requests_to("PUT", "/api/v1/vael/memories/a%2Fb%20c").size(), 1u);
}

TEST_F(VaelMemories, ACorrectionAnsweredWithAnotherNoteFails)
{
    script("PUT", "vael/memories/m1",
           standin::Reply::json(
               200, R"({"id":"m2","content":"Mara is left-handed.","revision":2,"updated_at":"2024-05-01T10:00:00Z"})"));
    auto const saved = wait(client->correct_vael_memory(token, "m1", "Mara is left-handed.", 1, "pr-1"));
    ASSERT_FALSE(saved);
    ASSERT_EQ(saved.error().kind(), api::ApiError::Kind::Decode);
    EXPECT_EQ(saved.error().decode_error()->message, "the saved note is another");
}

TEST_F(VaelMemories, ForgottenWhenTheServiceAnswersWithNothingOrAnyObject)
{
    auto const forgotten = wait(client->forget_vael_memory(token, "m1", 1));
    ASSERT_TRUE(forgotten) << forgotten.error().debug();
    expect_sent(only("DELETE", "vael/memories/m1"), R"({"revision":1})");
    {
        auto guard = service->lock();
        ASSERT_EQ(memories().notes.size(), 1u);
        EXPECT_EQ(memories().notes[0].id, "m2");
    }

    struct Case {
        standin::Reply reply;
        bool forgotten;
    };
    std::vector<Case> const cases = {
        {standin::Reply::json(200, "{}"), true},
        {standin::Reply::json(202, R"({"deleted":true})"), true},
        {standin::Reply::json(200, "[]"), true},
        {standin::Reply::empty(200), false},
        {standin::Reply::json(200, "[1]"), false},
        {standin::Reply::json(200, "{} {}"), false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.reply.body);
        script("DELETE", "vael/memories/m2", c.reply);
        auto const outcome = wait(client->forget_vael_memory(token, "m2", 1));
        EXPECT_EQ(outcome.has_value(), c.forgotten);
        if (!outcome) {
            EXPECT_EQ(outcome.error().kind(), api::ApiError::Kind::Decode) << outcome.error().debug();
        }
    }
}

TEST_F(VaelMemories, AStaleRevisionIsRefusedAndNothingChanges)
{
    auto const corrected = wait(client->correct_vael_memory(token, "m1", "Mara is right-handed.", 7, "pr-1"));
    ASSERT_FALSE(corrected);
    ASSERT_TRUE(corrected.error().rejection());
    EXPECT_EQ(corrected.error().rejection()->status, 409);

    auto const forgotten = wait(client->forget_vael_memory(token, "m1", 0));
    ASSERT_FALSE(forgotten);
    ASSERT_TRUE(forgotten.error().rejection());
    EXPECT_EQ(forgotten.error().rejection()->status, 409);

    auto guard = service->lock();
    ASSERT_EQ(memories().notes.size(), 2u);
    EXPECT_EQ(memories().notes[0].content, "Mara is left-handed.");
    EXPECT_EQ(memories().notes[0].revision, 1u);
}

TEST_F(VaelMemories, RefusalsDropsAndServerErrorsFailEachCall)
{
    script("GET", "vael/memories", standin::Reply::refusal(503, "unavailable", "Try again soon."));
    auto const listed = wait(client->vael_memories(token));
    ASSERT_FALSE(listed);
    ASSERT_TRUE(listed.error().rejection());
    EXPECT_EQ(listed.error().rejection()->status, 503);

    script("PUT", "vael/memories/m1", standin::Script::drop());
    auto const corrected = wait(client->correct_vael_memory(token, "m1", "x", 1, ""));
    ASSERT_FALSE(corrected);
    EXPECT_EQ(corrected.error().kind(), api::ApiError::Kind::Transport);

    script("DELETE", "vael/memories/m1", standin::Reply::refusal(404, "not_found", "There is no such note."));
    auto const forgotten = wait(client->forget_vael_memory(token, "m1", 1));
    ASSERT_FALSE(forgotten);
    EXPECT_EQ(forgotten.error().rejection()->status, 404);

    auto guard = service->lock();
    EXPECT_EQ(memories().notes.size(), 2u);
}

}  // namespace
