// The workspace's confirmation question.

#include <gtest/gtest.h>

#include "vorn/window_input/window_input.h"
#include "workspace/commands/pages.h"
#include "workspace/tests/workspace_fixture.h"

namespace workspace {
namespace {

using testing::WorkspaceTest;
using util::log::Level;

// Opens a workspace and puts the focus on a handle of the test's own, so that focus given back can
// be told from focus that merely fell to the workspace.
class ConfirmationTest : public WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        open();
        elsewhere_handle = cx->update([](vorn::App& app) { return app.focus_handle(); });
        in_window([&](vorn::Window& w, vorn::App& app) { w.input()->focus(*elsewhere_handle, app); });
    }

    void TearDown() override
    {
        // The handle came from the app, so it is let go before the base fixture tears down.
        elsewhere_handle.reset();
        WorkspaceTest::TearDown();
    }

    // Asks, and keeps the answer the asker reads once it comes.
    std::shared_ptr<std::optional<bool>> ask(char const* title)
    {
        // Shared with the detached task, which may finish long after this method has returned.
        // Empty means not answered yet, which is different from a no.
        auto read = std::make_shared<std::optional<bool>>();
        auto answer = update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            return w.confirm(commands::pages::delete_question(title), window, c);
        });
        // The asker is not the workspace: its wait outlives it.
        cx->update([&](vorn::App& app) {
            app.spawn([answer = std::move(answer), read](vorn::AsyncApp) mutable -> vorn::Task<void> {
                   *read = co_await std::move(answer);
               })
                .detach();
        });
        // Lets the asker run up to its wait, so that a test starts with someone really waiting for
        // the answer.
        cx->run_until_parked();
        return read;
    }
    void answer(bool yes)
    {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.answer_confirmation(yes, window, c); });
        // The answer is sent at once, but the asker stores it only when its task runs again.
        // Without this, a test could still find it empty.
        cx->run_until_parked();
    }
    bool open_question()
    {
        return read([](Workspace const& w, vorn::App&) { return w.confirmation().has_value(); });
    }
    // The focus of the open question's dialog.
    std::optional<vorn::FocusId> read_focus()
    {
        // Dereferences the open question, so call it only after checking that there is one.
        return read([](Workspace const& w, vorn::App&) { return std::optional(w.confirmation()->focus.id()); });
    }
    std::optional<vorn::FocusId> focused()
    {
        return in_window([](vorn::Window& w, vorn::App&) { return w.focused(); });
    }

    std::optional<vorn::FocusHandle> elsewhere_handle;
};

TEST_F(ConfirmationTest, EachAnswerReachesTheAskerOnceAndGivesTheFocusBack)
{
    // The second pass asks again in the same workspace, which also shows that an answered question
    // leaves nothing behind to block the next.
    for (bool const yes : {true, false}) {
        auto const read = ask("Chapter One");
        ASSERT_TRUE(open_question());
        // Read while the question is open, since answering it removes the handle.
        auto const dialog_focus = read_focus();
        EXPECT_EQ(focused(), dialog_focus) << "the confirm button holds the focus";
        EXPECT_FALSE(read->has_value());
        answer(yes);
        EXPECT_EQ(*read, yes);
        EXPECT_FALSE(open_question());
        EXPECT_EQ(focused(), std::optional(elsewhere_handle->id()));
    }
    // Nothing open: nothing changes.
    answer(true);
    EXPECT_FALSE(open_question());
    EXPECT_EQ(focused(), std::optional(elsewhere_handle->id()));
}

// The second `confirm` answers the first with no, which returns the focus to the test's handle.
// Only then does it note what to restore, so it remembers that handle and not the first dialog's.
TEST_F(ConfirmationTest, ANewQuestionAnswersTheOpenOneNo)
{
    auto const first = ask("Chapter One");
    auto const second = ask("Chapter Two");
    EXPECT_EQ(*first, false);
    EXPECT_FALSE(second->has_value());
    // The description carries the title, so this shows that the question now open is the second
    // one.
    EXPECT_EQ(read([](Workspace const& w, vorn::App&) { return w.confirmation()->question.description; }),
              commands::pages::delete_question("Chapter Two").description);
    answer(true);
    EXPECT_EQ(*second, true);
    EXPECT_EQ(focused(), std::optional(elsewhere_handle->id())) << "back to what was focused before the first question";
}

TEST_F(ConfirmationTest, AnAskerThatStoppedWaitingStillHasTheDialogClosed)
{
    update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        // The task is destroyed at the end of this lambda, so the asker is gone while its question
        // stays open.
        auto dropped = w.confirm(commands::pages::delete_question("Chapter One"), window, c);
    });
    answer(true);
    EXPECT_FALSE(open_question());
    EXPECT_EQ(focused(), std::optional(elsewhere_handle->id()));
    // The log line shows that the answer took the path for an expired asker, which the closed
    // dialog and the focus alone would not prove.
    EXPECT_TRUE(logged("workspace::confirmation", Level::debug, "a question was answered after its asker had gone"));
}

}  // namespace
}  // namespace workspace
