/*
 * Checks how a page's blocks become scene groups and how those groups feed both planned scenes and
 * continuations. Small pages are built by hand from blocks, so the expected titles, summaries and
 * sentences can be read straight from the table. The rules are first called directly, and then
 * reached through RealtimeFeatures with JSON requests, where the last frame of the stream holds
 * the result. A group's title and first sentence become a scene's title and summary, while its
 * later sentences are kept for when a continuation comes round to the group again.
 */
#include "testing/service/assistant/scene_rules.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "testing/service/assistant/rewrite_rule.h"
#include "testing/service/realtime_features.h"

// The assistant's scenes drawn from a page's groups, and the stand-in's streams of a scene
// rewrite and of a continuation.
namespace standin::assistant {
namespace {

// Makes a block that is not a heading and splits its text into sentences, since groups take their
// summary and sentences from there. Headings are written in place with `true` and an empty
// sentence list.
Block paragraph(std::string text)
{
    Block block{false, text, {}};
    block.sentences = sentences_in(text);
    return block;
}

// The page number is fixed at 1; a test that needs another passes it to the rule itself.
PageReading page_of(std::vector<Block> blocks)
{
    PageReading page;
    page.page_number = 1;
    page.blocks = std::move(blocks);
    return page;
}

TEST(SceneRules, HeadingsOpenGroupsAndOtherParagraphsGoByThree)
{
    struct Case {
        char const* what;
        std::vector<Block> blocks;
        std::vector<SceneGroup> groups;
    };
    // A group is written as title, summary and sentences. With no heading, the title is the first
    // five words of the opening paragraph, so "One two three four five six seven." is titled "One
    // two three four five" but summarised in full. The heading itself is not counted among the
    // three paragraphs a group can hold, and a blank paragraph neither opens a group nor takes up
    // a place.
    std::vector<Case> const cases{
        {"no text", {}, {}},
        {"a heading alone is its own summary", {Block{true, "The Harbour", {}}}, {{"The Harbour", "The Harbour", {}}}},
        {"a heading takes the first sentence of its first paragraph",
         {Block{true, "The Harbour", {}}, paragraph("Ilse arrives at dawn. The gulls scream.")},
         {{"The Harbour", "Ilse arrives at dawn.", {"Ilse arrives at dawn.", "The gulls scream."}}}},
        {"paragraphs without a heading: first five words, then a new group every three",
         {paragraph("One two three four five six seven."), paragraph("B."), paragraph("C."), paragraph("Fourth paragraph starts here now.")},
         {{"One two three four five", "One two three four five six seven.", {"One two three four five six seven.", "B.", "C."}},
          {"Fourth paragraph starts here now.", "Fourth paragraph starts here now.", {"Fourth paragraph starts here now."}}}},
        {"a heading's group holds three paragraphs, the fourth opens a group",
         {Block{true, "Night", {}}, paragraph("A."), paragraph("B."), paragraph("C."), paragraph("Dawn comes late.")},
         {{"Night", "A.", {"A.", "B.", "C."}}, {"Dawn comes late.", "Dawn comes late.", {"Dawn comes late."}}}},
        {"blank paragraphs count for nothing", {paragraph("   "), Block{true, "Night", {}}}, {{"Night", "Night", {}}}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(scene_groups(page_of(c.blocks)), c.groups) << c.what;
    }
}

TEST(SceneRules, ContinuationTakesTheGroupsAfterTheAnchorCyclingOnToTheirLaterSentences)
{
    // The first group is the one with a second sentence, so it alone can give something new on a
    // second round; the other two have to repeat themselves.
    std::vector<SceneGroup> const groups{{"A", "a one.", {"a one.", "a two has more words in it."}},
                                         {"Storm", "The storm breaks.", {"The storm breaks."}},
                                         {"C", "c.", {"c."}}};
    // The place is the number after the dot, or the whole number when there is no dot. Text that
    // is not a number gives 0, which starts a continuation at the first group.
    EXPECT_EQ(scene_place("2.3"), 3u);
    EXPECT_EQ(scene_place("4"), 4u);
    EXPECT_EQ(scene_place("x"), 0u);

    struct Case {
        char const* what;
        std::uint32_t after;
        std::uint32_t count;
        char const* guidance;
        std::vector<std::pair<std::string, std::string>> scenes;  // title and summary
    };
    // `after` is an index that wraps round the three groups. With 2 and a count of 3, it takes C
    // at index 2, then index 3 returns to the first group and uses its second sentence, and index
    // 4 gives Storm. The guidance "  a STORM,\n breaks " finds Storm despite its case, comma and
    // line break. "c" would match the third group's title but is too short to count, so the scenes
    // start at the first group.
    std::vector<Case> const cases{
        {"the groups after the anchor, cycling to the sentence after the first group's first", 2, 3, "",
         {{"C", "c."}, {"a two has more words", "a two has more words in it."}, {"Storm", "The storm breaks."}}},
        {"after the last group the page goes on with its later sentences, not a copy of its first scene", 3, 1, "",
         {{"a two has more words", "a two has more words in it."}}},
        {"a group without a later sentence is given again as it is", 4, 1, "", {{"Storm", "The storm breaks."}}},
        {"the guidance never titles a scene: it starts the continuation at the group it names", 0, 2, "  a STORM,\n breaks ",
         {{"Storm", "The storm breaks."}, {"C", "c."}}},
        {"a guidance that names nothing of the page changes nothing", 0, 1, "plan scenes", {{"A", "a one."}}},
        {"words under four letters name nothing", 0, 1, "c", {{"A", "a one."}}},
    };
    for (auto const& c : cases) {
        auto const got = continued_scenes(groups, 2, c.after, c.count, c.guidance);
        std::vector<std::pair<std::string, std::string>> seen;
        for (std::size_t i = 0; i < got.size(); ++i) {
            seen.emplace_back(got[i].title, got[i].summary);
            EXPECT_EQ(got[i].page_number, 2u) << c.what;
            // The order carries on from the anchor and does not wrap with the groups: after 2,
            // three scenes get 2, 3 and 4.
            EXPECT_EQ(got[i].sort_order, c.after + i) << c.what;
        }
        EXPECT_EQ(seen, c.scenes) << c.what;
    }
    // The empty list needs its own check, since there is no group to wrap round to.
    EXPECT_TRUE(continued_scenes({}, 1, 0, 2, "x").empty()) << "a page without groups gives no scene";
}

// Reads the last frame, where the finished result is; the frames before it are ignored. The list
// must not be empty.
nlohmann::json final_result(std::vector<std::string> const& frames)
{
    return nlohmann::json::parse(frames.back());
}

TEST(SceneRules, TheStandInRewritesAndContinuesFromTheRequest)
{
    RealtimeFeatures features;
    // A rewrite keeps the target scene's title and tightens its description, which comes back as
    // `summary`. The expected text is taken from tightened() at version 1, so this check follows
    // the rewrite rule if its wording changes.
    nlohmann::json rewrite{{"type", "intelligent_scene_generation"},
                           {"operation_id", "intelligent_scenes_1"},
                           {"project_id", "project-salt-road"},
                           {"page_context",
                            {{"generation_mode", "rewrite_scene"},
                             {"page_number", 1},
                             {"target_scene", {{"id", "s1"}, {"scene_number", "1.2"}, {"title", "Keep me"}, {"description", "It was very cold."}}},
                             {"page_scenes", nlohmann::json::array()}}},
                           {"scenes_per_page", 1}};
    auto const rewritten = final_result(features.stream(rewrite.dump()));
    EXPECT_EQ(rewritten["success"], true);
    ASSERT_EQ(rewritten["scenes"].size(), 1u);
    EXPECT_EQ(rewritten["scenes"][0]["title"], "Keep me");
    EXPECT_EQ(rewritten["scenes"][0]["summary"], tightened("It was very cold.", 1));

    // The anchor is given by its `scene_number`, and a null `next_scene` means nothing follows it.
    // The custom instructions act as guidance for where to start.
    nlohmann::json further{{"type", "intelligent_scene_generation"},
                           {"operation_id", "intelligent_scenes_2"},
                           {"project_id", "project-salt-road"},
                           {"page_context",
                            {{"generation_mode", "continue_from_here"},
                             {"page_number", 1},
                             {"after_scene", {{"id", "s1"}, {"scene_number", "1.1"}, {"title", "A"}, {"description", ""}}},
                             {"next_scene", nullptr}}},
                           {"scenes_per_page", 2},
                           {"custom_instructions", "A storm"}};
    auto const continued = final_result(features.stream(further.dump()));
    // The count must hold before the scenes are indexed below.
    ASSERT_EQ(continued["scenes"].size(), 2u);
    EXPECT_NE(continued["scenes"][0]["title"], "A storm") << "the guidance is the writer's request, not a title";
    EXPECT_FALSE(continued["scenes"][0].contains("id")) << "continued scenes are new";
    EXPECT_EQ(continued["scenes"][1]["page_number"], 1);
}

TEST(SceneRules, APlanTakesAGroupAScenePerPageWithThePagesCharacters)
{
    // "Ilse" and "Oren" are used twice after a sentence's first word; "The" and "Once" only open
    // sentences; "Harbour" is used once.
    std::vector<Block> blocks{paragraph("Once Ilse met Oren at the Harbour. The tide turned for Ilse."),
                              paragraph("The lamps were lit. Then Oren left.")};
    auto const page = page_of(blocks);
    EXPECT_EQ(characters_of(page), (std::vector<std::string>{"Ilse", "Oren"}));
    // The page was built with number 1 but is planned as 2, so the expected page number shows that
    // the argument is the one used.
    auto const planned = planned_scenes(page, 2);
    ASSERT_EQ(planned.size(), 1u) << "two paragraphs are one group";
    // The title stops after five words even in mid-phrase, while the summary below keeps the whole
    // first sentence.
    EXPECT_EQ(planned[0].title, "Once Ilse met Oren at");
    EXPECT_EQ(planned[0].summary, "Once Ilse met Oren at the Harbour.");
    EXPECT_EQ(planned[0].page_number, 2u);
    EXPECT_EQ(planned[0].characters, (std::vector<std::string>{"Ilse", "Oren"}));

    // Twelve headings open twelve groups, more than a page may plan, so the result must be cut to
    // `planned_per_page`.
    std::vector<Block> many;
    for (int i = 0; i < 12; ++i) {
        many.push_back(Block{true, "Heading " + std::to_string(i), {}});
    }
    EXPECT_EQ(planned_scenes(page_of(many), 1).size(), planned_per_page) << "at most eight scenes a page";
}

}  // namespace
}  // namespace standin::assistant
