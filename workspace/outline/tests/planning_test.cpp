// Scene planning and drafting as plain state: the progress card's holds, catch-up and fade on a
// fake clock; the kept planning run's record, key and age; the generation settings' stored form,
// keys and bounds; the popover's typed target; the drafting request's settings and headlines.

#include <gtest/gtest.h>

#include "realtime/tessaline/frame.h"
#include "workspace/ai_settings/ai_settings.h"
#include "workspace/outline/drafting.h"
#include "workspace/outline/planning.h"
#include "workspace/outline/planning/recovery.h"
#include "workspace/outline/progress_card.h"
#include "workspace/outline/settings.h"
#include "workspace/outline/settings_popover.h"

namespace workspace::outline::tests {
namespace {

using namespace std::chrono_literals;
using progress_card::ProgressCard;
using progress_card::Row;
using progress_card::RunState;

// A card followed on its own clock: each call reports `run` at the card's current time and
// answers the delay it asked for; `wait` moves the clock on.
struct FollowedCard {
    explicit FollowedCard(progress_card::StepSet const& steps) : card(steps) {}

    std::optional<runtime::Duration> report(RunState const& run) { return ProgressCard::follow(card, run, now); }
    // Ticks as the owner would, until the card asks for no more; the steps it showed, with how long.
    std::vector<std::pair<int, std::int64_t>> tick_out(RunState const& run)
    {
        std::vector<std::pair<int, std::int64_t>> shown;
        // The loop ends only when the card answers no delay, so a run passed here must reach a
        // point where the card rests or hides. An empty result means the first report already
        // asked for nothing.
        for (auto delay = report(run); delay; delay = report(run)) {
            // The step is read after the report, so each pair names the step on show during that
            // delay. A hidden card has no current step and is written down as 0.
            shown.emplace_back(card.current() ? *card.current() : 0, std::chrono::duration_cast<std::chrono::milliseconds>(*delay).count());
            // Moving on by exactly the delay asked for also checks that a hold ends at its limit
            // and not one tick later.
            now += *delay;
        }
        return shown;
    }

    ProgressCard card;
    // The start is an arbitrary fixed instant. Time moves only where a test adds to it, so no test
    // sleeps or depends on the machine's clock.
    runtime::Instant now{std::chrono::seconds(1000)};
};

RunState running_at(std::string step) { return RunState{.step = std::move(step), .running = true}; }
// Not running with progress at 100 counts as finished and starts the catch-up. Not running at a
// lower progress hides the card at once, as the 95 % report in a later test shows.
RunState finished() { return RunState{.progress = 100.0f}; }

TEST(OutlineProgressCard, HoldsEachStepItsMinimumAndNeverMovesBack)
{
    FollowedCard planning(planning::steps);
    // Reported "scene_concepts" (step 3) while running: step 1 for 700 ms, step 2 for 900 ms, then it stays.
    EXPECT_EQ(planning.report(running_at("scene_concepts")), std::optional<runtime::Duration>(700ms));
    // The reported step is only a target: the card shows step 1 while the run is already at step
    // 3.
    EXPECT_EQ(planning.card.current(), 1);
    planning.now += 700ms;
    EXPECT_EQ(planning.report(running_at("scene_concepts")), std::optional<runtime::Duration>(900ms));
    EXPECT_EQ(planning.card.current(), 2);
    planning.now += 900ms;
    // No delay is due once the card has caught up with the target, so the owner needs no further
    // tick until the next report.
    EXPECT_EQ(planning.report(running_at("scene_concepts")), std::nullopt);
    EXPECT_EQ(planning.card.current(), 3);

    // Later reports of earlier steps leave it where it is.
    planning.now += 5s;
    // Five seconds outlast the 1000 ms that step 3 holds for, so the first report goes straight to
    // step 4 and asks for no delay. That is why the list is empty.
    EXPECT_EQ(planning.tick_out(running_at("scene_crafting")), (std::vector<std::pair<int, std::int64_t>>{}));
    EXPECT_EQ(planning.card.current(), 4);
    EXPECT_EQ(planning.report(running_at("scene_analysis")), std::nullopt);
    EXPECT_EQ(planning.card.current(), 4) << "a report pointing to step 2 keeps step 4";

    FollowedCard drafting(drafting::steps);
    // Planning runs are placed by their step, drafting runs here by their workflow stage.
    EXPECT_EQ(drafting.report(RunState{.workflow_stage = "load_scenes", .running = true}), std::nullopt) << "load_scenes is step 1";
    EXPECT_EQ(drafting.card.current(), 1);
}

TEST(OutlineProgressCard, CatchesUpOnceFinishedThenFadesAndHides)
{
    FollowedCard planning(planning::steps);
    EXPECT_EQ(planning.report(running_at("")), std::nullopt) << "step 1 is where a run without a step waits";
    ASSERT_EQ(planning.card.current(), 1);
    // These 200 ms count towards step 1's hold of 700 ms, which leaves the 500 ms that open the
    // list below.
    planning.now += 200ms;
    // Finished while step 1 shows: the rest of step 1, then steps 2 to 4 at their minimums, all
    // done for step 5's 700 ms, transparent for 900 ms, hidden.
    auto const shown = planning.tick_out(finished());
    // Step 5 appears twice because its hold and the fade are separate delays. Altogether the card
    // stays for 500 + 900 + 1000 + 1000 + 700 + 900 = 5000 ms after the finish is first reported.
    EXPECT_EQ(shown, (std::vector<std::pair<int, std::int64_t>>{{1, 500}, {2, 900}, {3, 1000}, {4, 1000}, {5, 700}, {5, 900}}));
    EXPECT_EQ(planning.card.current(), std::nullopt);

    FollowedCard drafting(drafting::steps);
    // Called only to let the holds of the earlier steps run out; the list it returns is not
    // needed.
    drafting.tick_out(RunState{.workflow_stage = "write_page", .running = true});
    ASSERT_EQ(drafting.card.current(), 4);
    // Steps 4 and 5 hold for no time: finishing goes to step 5 and starts the 900 ms hold at once.
    EXPECT_EQ(drafting.report(finished()), std::optional<runtime::Duration>(900ms));
    // The current step alone can't tell the fade from step 5 still on show, so the fade has its
    // own flag.
    EXPECT_TRUE(drafting.card.finishing());
    EXPECT_EQ(drafting.card.rows(), (std::array<Row, 5>{Row::Done, Row::Done, Row::Done, Row::Done, Row::Done}));
}

TEST(OutlineProgressCard, StopsHidingAndRowStates)
{
    FollowedCard card(drafting::steps);
    card.report(RunState{.workflow_stage = "load_scenes", .stage_status = "completed", .running = true});
    EXPECT_EQ(card.card.rows()[0], Row::Done) << "a completed stage at the target draws its row done";
    // The shown step does not go back, but its row does follow the latest report: the same stage
    // turns from done to active again.
    card.report(RunState{.workflow_stage = "load_scenes", .stage_status = "active", .running = true});
    EXPECT_EQ(card.card.rows(), (std::array<Row, 5>{Row::Active, Row::Waiting, Row::Waiting, Row::Waiting, Row::Waiting}));
    // A run paused for review (not running, 95 %) hides the card; a new start begins at step 1.
    EXPECT_EQ(card.report(RunState{.progress = 95.0f}), std::nullopt);
    EXPECT_EQ(card.card.current(), std::nullopt);
    // Hiding cleared the old position, so this run starts at step 1 and has to work its way up to
    // its target.
    card.report(RunState{.task_type = "composition", .running = true});
    EXPECT_EQ(card.card.current(), 1);
    EXPECT_EQ(card.card.target(), 4) << "composition points to step 4 when no stage or name does";
}

TEST(OutlineKeptRun, RecordsKeysAndAges)
{
    // Each part is escaped on its own before the colons join them. With raw colons, "a:b" with "c"
    // and "a" with "b:c" would share one key.
    EXPECT_EQ(planning::recovery::key("a b", "p:1"), "orlith:scene-generation:v1:a%20b:p%3A1");
    std::string const id = "intelligent_scenes_0b7f4b9e-8a53-4f5e-9d7c-1f0c6b8d2a11";
    planning::recovery::KeptRun const kept{id, 1'000'000};
    EXPECT_EQ(kept.json(), "{\"sessionId\":\"" + id + "\",\"startedAt\":1000000}");

    struct Case {
        char const* what;
        std::string text;
        std::uint64_t now;
        // Whether the text yields a session at the time given in now.
        bool resumed;
    };
    std::uint64_t const start = 1'000'000;
    // Age is judged inclusively: a start at 1000000 is still good at 8200000 and refused at
    // 8200001. The repeated key case is dated 1, which is well within two hours of its now, so its
    // age can't be what refuses it.
    std::vector<Case> const cases{
        {"written form", kept.json(), start + 5, true},
        {"exactly two hours", kept.json(), start + 7'200'000, true},
        {"a millisecond over", kept.json(), start + 7'200'001, false},
        {"dated in the future", kept.json(), start - 1, false},
        {"keys in any order, others skipped", " {\"x\":[1],\"startedAt\":1000000,\"sessionId\":\"" + id + "\"} ", start, true},
        {"array form", "[\"" + id + "\",1000000]", start, true},
        {"no startedAt", "{\"sessionId\":\"" + id + "\"}", start, false},
        {"repeated key", "{\"sessionId\":\"" + id + "\",\"sessionId\":\"" + id + "\",\"startedAt\":1}", start, false},
        {"trailing text", kept.json() + "x", start, false},
        {"family name only", "{\"sessionId\":\"intelligent_scenes_\",\"startedAt\":1000000}", start, false},
        {"129 characters", "{\"sessionId\":\"intelligent_scenes_" + std::string(111, 'a') + "\",\"startedAt\":1000000}", start, false},
        {"a blank in the id", "{\"sessionId\":\"intelligent_scenes_a b\",\"startedAt\":1000000}", start, false},
        {"a dot in the id", "{\"sessionId\":\"intelligent_scenes_a.b\",\"startedAt\":1000000}", start, false},
    };
    for (auto const& c : cases) {
        auto const session = planning::recovery::session(c.text, c.now);
        EXPECT_EQ(session.has_value(), c.resumed) << c.what;
        // A failed EXPECT does not stop the test, so the session is checked again before it is
        // read.
        if (session) {
            EXPECT_EQ(session->text(), id) << c.what;
        }
    }
    EXPECT_EQ(planning::recovery::now_ms(std::chrono::system_clock::time_point(std::chrono::milliseconds(1500))), 1500u);
    // A time before the epoch is held at 0. The result is unsigned, so a plain conversion of -5
    // would wrap to a huge number.
    EXPECT_EQ(planning::recovery::now_ms(std::chrono::system_clock::time_point(-std::chrono::milliseconds(5))), 0u);
}

TEST(OutlineGenerationSettings, KeysStoredFormAndBounds)
{
    using settings::GenerationSettings;
    using settings::WordTarget;
    // A blank becomes %20 and not a plus sign, and a real plus sign is escaped as %2B, so the two
    // stay apart.
    EXPECT_EQ(GenerationSettings::key("a b", "x+y/z"), "orlith:page-generation:v1:a%20b:x%2By%2Fz");
    EXPECT_EQ(settings::urlencoding("Az09*-._"), "Az09*-._");
    // Escaping works byte by byte: one letter of two UTF-8 bytes gives two escapes. The tilde is
    // escaped too, unlike the four marks above.
    EXPECT_EQ(settings::urlencoding("\xC3\xBC~"), "%C3%BC%7E");

    GenerationSettings const two{2, WordTarget{2000, 500, 5000, false}, true};
    EXPECT_EQ(two.json(), R"({"pageCount":2,"wordCount":{"target":2000,"minWords":500,"maxWords":5000,"useDynamic":false},"forceRegenerate":true})");
    // Without a word target the member is left out altogether, not written as null, though reading
    // accepts null as well.
    EXPECT_EQ(GenerationSettings{}.json(), R"({"pageCount":1,"forceRegenerate":false})");
    EXPECT_EQ(GenerationSettings::read(two.json()), two) << "what is written reads back";
    EXPECT_EQ(GenerationSettings::read(GenerationSettings{}.json()), GenerationSettings{});

    struct Case {
        char const* what;
        std::string text;
        GenerationSettings read;
    };
    GenerationSettings const three{3, std::nullopt, false};
    // One bad member discards the whole text. Most refused cases ask for 3 pages, so keeping the
    // good part would give 3 instead of the default 1 and fail the comparison.
    GenerationSettings const defaults;
    // A word target has to satisfy 1 <= minWords <= target <= maxWords, where equal values pass.
    // The page count 4294967299 is 2^32 + 3: cut to 32 bits it would become 3 and pass for a valid
    // count, so the range must be checked before narrowing.
    std::vector<Case> const cases{
        {"only pageCount", R"({"pageCount":3})", three},
        {"null wordCount and another member", R"( {"pageCount":3,"wordCount":null,"other":[1,2]} )", three},
        {"equal bounds", R"({"pageCount":1,"wordCount":{"target":7,"minWords":7,"maxWords":7,"useDynamic":true}})",
         GenerationSettings{1, WordTarget{7, 7, 7, true}, false}},
        {"zero pages", R"({"pageCount":0})", defaults},
        {"eleven pages", R"({"pageCount":11})", defaults},
        {"no page count", R"({"forceRegenerate":true})", defaults},
        {"minWords 0", R"({"pageCount":3,"wordCount":{"target":7,"minWords":0,"maxWords":9,"useDynamic":false}})", defaults},
        {"minWords above target", R"({"pageCount":3,"wordCount":{"target":7,"minWords":8,"maxWords":9,"useDynamic":false}})", defaults},
        {"target above maxWords", R"({"pageCount":3,"wordCount":{"target":10,"minWords":8,"maxWords":9,"useDynamic":false}})", defaults},
        {"a target key missing", R"({"pageCount":3,"wordCount":{"target":7,"minWords":1,"maxWords":9}})", defaults},
        {"repeated key", R"({"pageCount":3,"pageCount":3})", defaults},
        {"wrong type", R"({"pageCount":"3"})", defaults},
        {"the word target as a list", R"({"pageCount":3,"wordCount":[7,1,9,false]})", defaults},
        {"the settings as a list", "[3,null,true]", defaults},
        {"forceRegenerate not a flag", R"({"pageCount":3,"forceRegenerate":1})", defaults},
        {"pageCount past 32 bits", R"({"pageCount":4294967299})", defaults},
        {"not JSON", "three pages", defaults},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(GenerationSettings::read(c.text), c.read) << c.what;
    }
    // Nothing stored reads the same as text that is refused.
    EXPECT_EQ(GenerationSettings::read(std::nullopt), defaults);
}

TEST(OutlineSettingsPopover, TypedTargets)
{
    struct Case {
        char const* text;
        std::optional<std::uint32_t> read;
    };
    // Blanks around the number and one leading plus sign are accepted. 4294967295 is the largest
    // value 32 bits hold; a larger number gives no target instead of wrapping or being capped.
    std::vector<Case> const cases{{"2500", 2500}, {"+2500", 2500}, {" 2500 ", 2500}, {"-5", std::nullopt},  {"25a0", std::nullopt},
                                  {"99999999999", std::nullopt}, {"+", std::nullopt},   {"  ", std::nullopt}, {"4294967295", 4294967295u}};
    for (auto const& c : cases) {
        EXPECT_EQ(settings_popover::typed_target(c.text), c.read) << c.text;
    }
}

TEST(OutlineDrafting, RequestSettingsAndHeadlines)
{
    ai_settings::DariVuzarSettings voice;
    voice.model_id = "   ";
    voice.base_style = ai_settings::BaseStyle::Lyrical;
    voice.characteristics.pacing = ai_settings::Leaning::More;
    auto const plain = drafting::draft_settings(voice, settings::GenerationSettings{});
    EXPECT_EQ(plain.model, std::nullopt) << "a model id of blanks sends none";
    EXPECT_EQ(plain.custom_instructions, std::nullopt) << "empty instructions send none";
    EXPECT_EQ(plain.word_count, std::nullopt);
    EXPECT_EQ(plain.base_style, "lyrical");
    EXPECT_EQ(plain.pacing, "more");
    // Dialogue was not set above, so this is the text sent for an untouched leaning.
    EXPECT_EQ(plain.dialogue, "default");
    voice.model_id = " model-a ";
    voice.custom_instructions = "Short";
    auto const aimed = drafting::draft_settings(voice, settings::GenerationSettings{3, settings::WordTarget{1200, 800, 1600, false}, true});
    // The blanks around the id are trimmed, which is also how an id of blanks ends up empty and is
    // dropped.
    EXPECT_EQ(aimed.model, "model-a");
    EXPECT_EQ(aimed.custom_instructions, "Short");
    EXPECT_EQ(aimed.word_count, (settings::WordTarget{1200, 800, 1600, false}));
    EXPECT_EQ(aimed.page_count, 3u);
    EXPECT_TRUE(aimed.force_regenerate);
    // The target's numbers are present and valid here; the useDynamic flag alone keeps them out of
    // the request.
    EXPECT_EQ(drafting::draft_settings(voice, settings::GenerationSettings{1, settings::WordTarget{1200, 800, 1600, true}, false}).word_count,
              std::nullopt)
        << "an automatic length sends no word count";

    using realtime::tessaline::DraftFinished;
    using realtime::tessaline::DraftSummary;
    struct Case {
        char const* what;
        DraftFinished finished;
        std::string headline;
    };
    // A message of its own comes first, then the recovered text, then the summary. Two recovered
    // pages therefore hide the summary's 3 pages and 2400 words, and a summary of 0 pages falls
    // back to the general line even though it counts 10 words.
    std::vector<Case> const cases{
        {"pages and words", DraftFinished{.succeeded = true, .summary = DraftSummary{3, 2400}}, "Complete! Generated 3 pages (2400 words)"},
        {"pages only", DraftFinished{.succeeded = true, .summary = DraftSummary{3, std::nullopt}}, "Complete! Generated 3 pages"},
        {"no pages, no message", DraftFinished{.succeeded = true, .summary = DraftSummary{0, 10}}, "Generation complete!"},
        {"recovered pages", DraftFinished{.succeeded = true, .summary = DraftSummary{3, 2400}, .recovered_pages = 2},
         std::string(drafting::recovered_text)},
        {"recovered with a message", DraftFinished{.succeeded = true, .message = "Kept.", .recovered_pages = 1}, "Kept."},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(drafting::headline(c.finished), c.headline) << c.what;
    }
    std::vector<std::string> const warnings{"a", "b"};
    // Warnings follow the message in their given order, each after a single blank.
    EXPECT_EQ(progress_card::with_warnings("Done.", warnings), "Done. a b");
}

}  // namespace
}  // namespace workspace::outline::tests
