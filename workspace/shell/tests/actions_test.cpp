// The workspace's actions as keymaps and menus meet them: which can be built from a keymap's JSON
// and what the others answer, their descriptions, how they compare, and the keys the workspace binds.

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "vorn/app/app.h"
#include "vorn/application/test_app_context.h"
#include "vorn/input/action_registry.h"
#include "vorn/input/keymap.h"
#include "workspace/commands/actions.h"
#include "workspace/init.h"
#include "workspace/menus/actions.h"
#include "workspace/settings/nav/actions.h"
#include "workspace/transfers/actions.h"
#include "workspace/writing_record/actions.h"

namespace workspace {
namespace {

// Checks the workspace's actions from three sides: by name through a registry, by value through
// actions built directly, and by key through the keymap of an app that has just been initialised.
// The registry is built once, on the first call, after the actions have registered themselves,
// since a registry built earlier would lack them. The tests that look actions up by name share it
// and only read it. The key test uses an app of its own, so its bindings touch no other test.
vorn::ActionRegistry const& registry()
{
    static vorn::ActionRegistry const built = [] {
        register_actions();
        return vorn::ActionRegistry::build_default();
    }();
    return built;
}

// Asks for each name with two JSON values and checks the outcome and the exact identity: a built
// action must report the name it was asked for, and a refusal must carry that name in its message.
TEST(WorkspaceActions, OnlyThoseWithoutARecordBuildFromJson)
{
    struct Case {
        char const* name;
        bool builds;
    };
    // An action moves from false to true here when it gains a way to be built from a keymap. Those
    // marked false are reached from code that already holds their data, or are refused on purpose
    // although they carry none.
    Case const cases[] = {
        {"workspace::NewProject", true},       {"workspace::NewPage", true},         {"workspace::ToggleSidebar", true},
        {"workspace::OpenSettings", true},     {"workspace::GoToLibrary", true},     {"workspace::GoBack", true},
        {"workspace::GoForward", true},        {"workspace::SearchWriting", true},   {"feedback::SendFeedback", true},
        {"workspace::RenameProject", false},   {"workspace::RenamePage", false},     {"workspace::DeleteProject", false},
        {"workspace::DeletePage", false},      {"workspace::TrashProject", false},   {"workspace::DuplicateProject", false},
        {"workspace::TogglePin", false},       {"workspace::OpenFeedback", false},   {"workspace::RequestSignOut", false},
        {"workspace::ShowSettings", false},    {"workspace::ToggleMinimalMode", false},
        {"workspace::OpenWritingRecord", false}, {"writing_record::ChooseModel", false}, {"workspace::ShareProject", false},
        {"workspace::ImportManuscript", false}, {"workspace::ExportProject", false}, {"workspace::ChooseLength", false},
        {"workspace::ChooseBaseStyle", false}, {"workspace::ChooseVoiceProject", false},
    };
    for (auto const& c : cases) {
        // Any value will do for an action without data; a refusing action refuses every value.
        for (std::string_view const data : {"null", R"({"id": "p1"})"}) {
            // The result holds either the action or an error, so the ASSERT in each branch has to
            // come before the line that reads one of them; it leaves the test at the first
            // mismatch.
            auto built = registry().build_action(c.name, data);
            if (c.builds) {
                ASSERT_TRUE(built) << c.name;
                EXPECT_EQ((*built)->name(), c.name);
            } else {
                ASSERT_FALSE(built) << c.name;
                // The whole error chain is compared, not a part of it: for TogglePin it reads
                // "workspace::TogglePin cannot be built from JSON".
                EXPECT_EQ(built.error().chain_text(), std::string(c.name) + " cannot be built from JSON");
            }
        }
    }
}

// The texts are compared whole, line breaks included, so rewording a description or moving its
// break means changing this table too.
TEST(WorkspaceActions, DescriptionsBreakWhereTheyShould)
{
    struct Case {
        char const* name;
        char const* text;
    };
    Case const cases[] = {
        {"workspace::TrashProject",
         "Moves the open project to the trash from its options, after the writer\nconfirms, and goes to the library."},
        {"workspace::OpenSettings", "Opens the settings on Preferences, as the application menu's\nSettings… does."},
        {"workspace::RequestSignOut",
         "The sign-out request the account menu's Log out makes, which the window\ncarries out once the open page is saved."},
        {"workspace::NewProject", "Creates an untitled project with its first page and opens it."},
        {"workspace::OpenFeedback", "Opens Give feedback's dialog."},
        {"workspace::GoForward", "Forward again through the places the writer went."},
    };
    for (auto const& c : cases) {
        // The expected text is wrapped in an optional so that an action with no description fails
        // the comparison with its name, instead of being dereferenced.
        EXPECT_EQ(registry().documentation(c.name), std::optional<std::string_view>(c.text)) << c.name;
    }
    // An action without a description answers with no value at all, which callers can tell apart
    // from a text.
    EXPECT_EQ(registry().documentation("feedback::SendFeedback"), std::nullopt);
}

// Two actions are equal only when both type and data agree. TogglePin("p1") differs from
// TogglePin("p2") by its data, and from RenameProject("p1") by its type although the id is the
// same.
TEST(WorkspaceActions, CommandsCompareByTypeAndRecord)
{
    using namespace commands;
    EXPECT_TRUE(TogglePin("p1").partial_eq(TogglePin("p1")));
    EXPECT_FALSE(TogglePin("p1").partial_eq(TogglePin("p2")));
    EXPECT_FALSE(TogglePin("p1").partial_eq(RenameProject("p1")));
    EXPECT_FALSE(RenamePage("x").partial_eq(DeletePage("x")));
    EXPECT_TRUE(GoBack().partial_eq(GoBack()));
    EXPECT_FALSE(GoBack().partial_eq(GoForward()));
    EXPECT_TRUE(settings::nav::ShowSettings(2).partial_eq(settings::nav::ShowSettings(2)));
    EXPECT_FALSE(settings::nav::ShowSettings(2).partial_eq(settings::nav::ShowSettings(0)));
    // A missing page equals another missing page but not a named one.
    EXPECT_TRUE(writing_record::OpenWritingRecord("p", std::nullopt).partial_eq(writing_record::OpenWritingRecord("p", std::nullopt)));
    EXPECT_FALSE(writing_record::OpenWritingRecord("p", std::nullopt).partial_eq(writing_record::OpenWritingRecord("p", "q")));
    using writing_record::ChooseModel;
    using writing_record::ModelChoice;
    EXPECT_TRUE(ChooseModel(ModelChoice{ModelChoice::Model{"m"}}).partial_eq(ChooseModel(ModelChoice{ModelChoice::Model{"m"}})));
    // Model names compare with case, so "m" and "M" are two choices.
    EXPECT_FALSE(ChooseModel(ModelChoice{ModelChoice::Model{"m"}}).partial_eq(ChooseModel(ModelChoice{ModelChoice::Model{"M"}})));
    // Alternatives that carry no data still differ from each other by which one is held.
    EXPECT_FALSE(ChooseModel(ModelChoice{ModelChoice::NotRecorded{}}).partial_eq(ChooseModel(ModelChoice{ModelChoice::All{}})));
    EXPECT_FALSE(ChooseModel(ModelChoice{ModelChoice::NotRecorded{}}).partial_eq(ChooseModel(ModelChoice{ModelChoice::Model{""}})));
    EXPECT_FALSE(workspace::transfers::ImportManuscript(std::nullopt).partial_eq(workspace::transfers::ImportManuscript("p")));
    // The action cloned here is a temporary that is gone by the next line, so the copy must own
    // its data for the checks below to hold.
    auto const copy = DuplicateProject("p9").boxed_clone();
    EXPECT_TRUE(copy->partial_eq(DuplicateProject("p9")));
    EXPECT_EQ(copy->name(), "workspace::DuplicateProject");
}

TEST(WorkspaceActions, InitBindsTheWorkspaceKeysInOrder)
{
    vorn::TestAppContext cx;
    std::vector<std::string> seen;
    cx.update([&](vorn::App& app) {
        // The app may already hold bindings. Counting them first lets the loop start at the first
        // one that init appended.
        std::size_t const before = app.keymap()->borrow()->bindings().size();
        init(app);
        auto const keymap = app.keymap()->borrow();
        auto const& bindings = keymap->bindings();
        for (std::size_t i = before; i < bindings.size(); ++i) {
            auto const& b = bindings[i];
            // Each binding becomes one line of keystrokes, action name and context, with "-" where
            // it has no context: "ctrl-n workspace::NewProject -". The strings are copies, so they
            // outlast the borrowed keymap.
            seen.push_back(vorn::unparse(b.keystrokes()) + " " + std::string(b.action().name()) + " " +
                           (b.predicate() ? b.predicate()->to_string() : std::string("-")));
        }
    });
    // Order counts as well as content. Escape is listed four times, each under a different
    // context, so a binding that loses its context shows up here as a changed line.
    std::vector<std::string> expected{
        "ctrl-n workspace::NewProject -",
        "ctrl-shift-n workspace::NewPage -",
        "ctrl-, workspace::OpenSettings -",
        "backspace workspace::DeleteSelection Canvas",
        "delete workspace::DeleteSelection Canvas",
        "escape workspace::ClearSelection Canvas",
        "ctrl-z editor::Undo Canvas",
        "ctrl-shift-z editor::Redo Canvas",
        "ctrl-y editor::Redo Canvas",
        "ctrl-f workspace::Find -",
        "ctrl-g workspace::FindNext -",
        "ctrl-shift-g workspace::FindPrevious -",
        "shift-enter workspace::FindPrevious FindBar",
        "ctrl-enter feedback::SendFeedback FeedbackDialog",
        "escape workspace::ToggleMinimalMode MinimalMode",
        "escape writing_record::BackToEditor WritingRecord",
        "escape workspace::BackToApp SettingsPlace",
        "ctrl-k workspace::SearchWriting -",
        "down search::SelectNextHit SearchPalette",
        "up search::SelectPreviousHit SearchPalette",
    };
    // Adds ctrl-1 to ctrl-9 after the twenty lines above, 29 in all.
    for (int number = 1; number <= 9; ++number) {
        expected.push_back(fmt::format("ctrl-{} search::OpenNumberedHit SearchPalette", number));
    }
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace workspace
