// The companion's own ids and what it fills into the results of the computer-use commands.
#include <gtest/gtest.h>

#include <unordered_set>

#include "api/vael/replies.h"

namespace {

using namespace api::vael;

TEST(VaelIds, FreshIdsAreVersionFourAndDiffer)
{
    std::unordered_set<RunId> seen;
    for (int i = 0; i < 64; ++i) {
        auto const id = RunId::create();
        ASSERT_EQ(id.text.size(), 36u);
        EXPECT_EQ(id.text[14], '4');
        EXPECT_NE(std::string_view("89ab").find(id.text[19]), std::string_view::npos) << id.text;
        EXPECT_EQ(id.text.find_first_not_of("0123456789abcdef-"), std::string::npos);
        EXPECT_TRUE(seen.insert(id).second);
    }
    EXPECT_NE(ConversationId::create(), ConversationId::create());
    EXPECT_EQ(VoiceId::create().text.size(), 36u);
}

TEST(VaelIds, ConversationIdsParseInEverySpellingToTheCanonicalForm)
{
    std::string const canonical = "6f1c2d3e-4a5b-4c6d-8e7f-90a1b2c3d4e5";
    for (std::string_view const text : {
             "6f1c2d3e-4a5b-4c6d-8e7f-90a1b2c3d4e5",
             "6F1C2D3E-4A5B-4C6D-8E7F-90A1B2C3D4E5",
             "{6f1c2d3e-4a5b-4c6d-8e7f-90a1b2c3d4e5}",
             "urn:uuid:6f1c2d3e-4a5b-4c6d-8e7f-90a1b2c3d4e5",
             "URN:UUID:6F1C2D3E-4A5B-4C6D-8E7F-90A1B2C3D4E5",
             "6f1c2d3e4a5b4c6d8e7f90a1b2c3d4e5",
         }) {
        auto const parsed = ConversationId::parse(text);
        ASSERT_TRUE(parsed) << text << ": " << parsed.error();
        EXPECT_EQ(parsed->text, canonical);
    }
    // Any version is taken as it stands.
    EXPECT_EQ(ConversationId::parse("6f1c2d3e-4a5b-1c6d-8e7f-90a1b2c3d4e5")->text, "6f1c2d3e-4a5b-1c6d-8e7f-90a1b2c3d4e5");
    for (std::string_view const text : {
             "",
             "6f1c2d3e4-a5b-4c6d-8e7f-90a1b2c3d4e5",
             "6f1c2d3e-4a5b-4c6d-8e7f-90a1b2c3d4eg",
             "[6f1c2d3e-4a5b-4c6d-8e7f-90a1b2c3d4e5]",
             "urn:uuie:6f1c2d3e-4a5b-4c6d-8e7f-90a1b2c3d4e5",
         }) {
        EXPECT_FALSE(ConversationId::parse(text)) << text;
    }
}

TEST(VaelIds, ReceiptsKeyByActionAndOutcome)
{
    std::unordered_set<ReceiptKey> kept;
    EXPECT_TRUE(kept.insert({ActionId{"a"}, run::Outcome::failed}).second);
    EXPECT_TRUE(kept.insert({ActionId{"a"}, run::Outcome::succeeded}).second);
    EXPECT_FALSE(kept.insert({ActionId{"a"}, run::Outcome::failed}).second);
}

TEST(VaelFills, WindowsCountCharactersAndStopAtTheEnd)
{
    std::string const whole = "é😀a" + std::string(31999, 'x');  // 32,002 characters
    auto const first = run::file_window("~/a.txt", whole, 0);
    EXPECT_EQ(first.length, 32002u);
    EXPECT_EQ(run::character_count(first.text), 32000u);
    EXPECT_FALSE(run::reaches_end(first));
    auto const rest = run::file_window("~/a.txt", whole, 32000);
    EXPECT_EQ(rest.text, "xx");
    EXPECT_TRUE(run::reaches_end(rest));
    auto const past = run::note_window("n", std::string(600, 't'), "short", 99);
    EXPECT_EQ(past.offset, 5u);
    EXPECT_EQ(past.text, "");
    EXPECT_EQ(past.title.size(), 500u);
    EXPECT_TRUE(run::reaches_end(past));
    auto const exact = run::file_window("p", std::string(32000, 'y'), 0);
    EXPECT_TRUE(run::reaches_end(exact));
}

TEST(VaelFills, FoundNotesAndFilesAreCutAsTheCompanionExpects)
{
    util::DateTime const when{};
    std::string const text = std::string(299, 'a') + "😀" + std::string(20000, 'b');
    auto const note = run::found_note("n", std::string(501, 'T'), std::string(201, 'F'), when, text, true);
    EXPECT_EQ(note.title.size(), 500u);
    EXPECT_EQ(note.folder.size(), 200u);
    // The emoji would be units 300 and 301: the opening stops before it.
    EXPECT_EQ(note.opening, std::string(299, 'a'));
    EXPECT_EQ(run::character_count(*note.text), 10000u);
    EXPECT_EQ(note.length, 20300u);
    auto const locked = run::found_note("n", "t", "", when, std::nullopt, true);
    EXPECT_EQ(locked.opening, "");
    EXPECT_FALSE(locked.text);
    EXPECT_EQ(locked.length, 0u);
    EXPECT_FALSE(run::found_note("n", "t", "", when, "x", false).text);

    EXPECT_EQ(run::found_file("~/Novel.scriv", "Scrivener project", when, 4096, true).size, 0u);
    EXPECT_EQ(run::found_file("~/a.pdf", "PDF document", when, 4096, false).path, "~/a.pdf");
    EXPECT_EQ(run::font_size_name(0), "12");
    EXPECT_EQ(run::font_size_name(6), "28");
    EXPECT_EQ(run::line_height_name(3), "1.8");
}

TEST(VaelFills, ActionsRankAndRunsEnd)
{
    EXPECT_TRUE(run::is_final(run::RunState::cancelled));
    EXPECT_FALSE(run::is_final(run::RunState::cancel_requested));
    EXPECT_FALSE(run::is_finished(run::ActionState::unknown));
    EXPECT_EQ(run::rank(run::ActionState::succeeded), run::rank(run::ActionState::failed));
    EXPECT_GT(run::rank(run::ActionState::executing), run::rank(run::ActionState::authorized));
}

}  // namespace
