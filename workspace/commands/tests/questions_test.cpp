// The questions the commands ask.

#include <gtest/gtest.h>

#include "workspace/commands/pages.h"
#include "workspace/commands/projects.h"

namespace workspace::commands {
namespace {

// Each row builds its question with a real call and sets the whole expected text beside it. Page
// titles are trimmed, and one that trims to nothing reads "Untitled". Project titles stay as
// stored, spaces included: only an empty one becomes "this project" in the delete question, while
// the trash question has no fallback and quotes just its full stop.
TEST(CommandQuestions, EveryQuestionNamesItsRecordAsTheWriterSeesIt)
{
    struct Case {
        char const* name;
        confirmation::Question question;
        char const* title;
        char const* description;
        char const* confirm;
    };
    Case const cases[] = {
        {"a page, trimmed", pages::delete_question("  Chapter One \n"), "Delete page",
         "Are you sure you want to delete \"Chapter One\"? This action cannot be undone.", "Delete"},
        {"a blank page", pages::delete_question("   "), "Delete page",
         "Are you sure you want to delete \"Untitled\"? This action cannot be undone.", "Delete"},
        {"an empty page", pages::delete_question(""), "Delete page",
         "Are you sure you want to delete \"Untitled\"? This action cannot be undone.", "Delete"},
        {"the only page", pages::reset_question(" Terns "), "Reset page",
         "This will erase all content in \"Terns\" and give you a blank page.", "Reset"},
        {"the only page, untitled", pages::reset_question(""), "Reset page",
         "This will erase all content in \"Untitled\" and give you a blank page.", "Reset"},
        {"a project to the trash, as stored", projects::trash_question(" The Salt Road "), "Move project to trash?",
         "\u201c The Salt Road .\u201d and its pages will no longer be available.", "Move to Trash"},
        {"an untitled project to the trash", projects::trash_question(""), "Move project to trash?",
         "\u201c.\u201d and its pages will no longer be available.", "Move to Trash"},
        {"a project, as stored", projects::delete_question(" Letters "), "Delete Project",
         "Are you sure you want to delete \" Letters \"? This action cannot be undone.", "Delete"},
        {"an untitled project", projects::delete_question(""), "Delete Project",
         "Are you sure you want to delete \"this project\"? This action cannot be undone.", "Delete"},
        {"a blank project title is not untitled", projects::delete_question("  "), "Delete Project",
         "Are you sure you want to delete \"  \"? This action cannot be undone.", "Delete"},
    };
    for (auto const& c : cases) {
        // The expectations don't stop the loop, so one wrong row can't hide the others, and the
        // streamed name tells which row failed.
        EXPECT_EQ(c.question.title, util::SharedString(std::string_view(c.title))) << c.name;
        EXPECT_EQ(c.question.description, util::SharedString(std::string_view(c.description))) << c.name;
        EXPECT_EQ(c.question.confirm, util::SharedString(std::string_view(c.confirm))) << c.name;
        EXPECT_EQ(c.question.cancel, util::SharedString("Cancel")) << c.name;
        // Holds for reset and trash too, not only for deletes. The dialog relies on this flag to
        // put the focus on cancel and to keep the confirm button for the writer.
        EXPECT_TRUE(c.question.destructive) << c.name;
    }
}

// Places inside a project give that project's id, whichever view of it is open. Library and
// Settings belong to none and must give none.
TEST(CommandQuestions, ANewPageGoesToTheProjectOfThePlace)
{
    using navigation::Place;
    struct Case {
        Place place;
        // None is the expected answer for a place outside any project, not a row left unfilled.
        std::optional<std::string> project;
    };
    Case const cases[] = {
        {Place::Project{"p"}, "p"},
        {Place::Page{"p", "p-1"}, "p"},
        {Place::Canvas{"p"}, "p"},
        {Place::WritingRecord{"p", std::nullopt}, "p"},
        {Place::Library{}, std::nullopt},
        {Place::Settings{2}, std::nullopt},
    };
    // Whole optionals are compared, so an empty id would not pass for a missing project.
    for (auto const& c : cases) {
        EXPECT_EQ(pages::project_for_new_page(c.place), c.project);
    }
}

}  // namespace
}  // namespace workspace::commands
