// The first workspace on a computer asks the writer, in its window, for each computer-use switch
// that holds no answer; the answers are the switches.

#include <gtest/gtest.h>

#include <string>

#include "testing/log/test_log.h"
#include "workspace/tests/workspace_fixture.h"
#include "workspace/vael/computer_use/ask.h"
#include "workspace/vael/globals.h"

namespace workspace {
namespace {

namespace computer_use = vael::computer_use;

// The answers' places in the question.
constexpr std::size_t refusing = 0;
// These are indexes into the prompt's buttons and also what answer() sends back, so they must
// follow the order in which the buttons are offered.
constexpr std::size_t allowing = 1;

// Holds each prompt in the platform's list until a test answers it. SetUp offers the companion but
// leaves AskForComputerUse unset, so a test that wants the first workspace to ask calls asking()
// before open().
class AskingTest : public testing::WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        platform->answers_prompts = true;
        cx->update([](vorn::App& app) { app.set_global(vael::ShowVael{}); });
    }
    void asking()
    {
        cx->update([](vorn::App& app) { app.set_global(computer_use::AskForComputerUse{}); });
    }

    local::LocalStore local() const { return local::LocalStore::open(*store); }
    std::optional<std::string> kept(std::string_view key) const { return local().setting(key).value(); }

    // The question asked next, once it shows.
    std::string next_question()
    {
        // A text comes back instead of a failure here, so that the caller's comparison fails with
        // "nothing asked" and front() is never read on an empty list.
        if (!run_until([&] { return !platform->asked_prompts.empty(); })) {
            return "nothing asked";
        }
        return std::string(platform->asked_prompts.front().message.view());
    }
    // Answers the question shown with the answer at `index`, or lets it go unanswered.
    void answer(std::optional<std::size_t> index)
    {
        // Taken off the list before it is answered, so that the next question stands at the front
        // once the asking goes on. Without an index nothing is sent, and the prompt is dropped as
        // this returns.
        auto asked = std::move(platform->asked_prompts.front());
        platform->asked_prompts.erase(platform->asked_prompts.begin());
        if (index) {
            asked.answer.send(*index);
        }
        cx->run_until_parked();
    }
};

// Each case runs the whole course on one store: forget the earlier answers, open a workspace,
// answer both questions, check the switches and what the system was asked, then open a second
// workspace that must stay quiet.
TEST_F(AskingTest, TheFirstWorkspaceAsksForEachSwitchAndKeepsTheAnswers)
{
    struct Case {
        char const* name;
        // For an answer, none lets the prompt go unanswered; for a switch, none means that nothing
        // was kept.
        std::optional<std::size_t> files, apps;
        std::optional<std::string> reads_files, uses_apps;
    };
    Case const cases[] = {
        {"both allowed", allowing, allowing, "on", "on"},
        {"both refused", refusing, refusing, "off", "off"},
        {"files allowed, apps unanswered", allowing, std::nullopt, "on", std::nullopt},
        {"files unanswered, apps refused", std::nullopt, refusing, std::nullopt, "off"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so a mark left by the case before would keep the next
        // workspace from asking at all, and a kept switch would skip its question.
        for (auto key : {"desktop:vael-computer-asked", "desktop:vael-reads-files", "desktop:vael-uses-apps", "desktop:vael-folders-allowed"}) {
            ASSERT_TRUE(local().forget_setting(key));
        }
        asking();
        open();
        EXPECT_EQ(next_question(), computer_use::files_question);
        auto const& buttons = platform->asked_prompts.front().buttons;
        // The checks below index both buttons, so a wrong count has to end the test here.
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[refusing].kind, vorn::PromptButton::Kind::Cancel) << "Escape refuses";
        EXPECT_EQ(buttons[allowing].label, util::SharedString(computer_use::allow));
        // The question is still open at this point, so the mark can't have come from an answer.
        EXPECT_EQ(kept("desktop:vael-computer-asked"), "yes") << "kept before the writer answers";
        answer(c.files);
        // The second question comes even when the first went unanswered: letting one go doesn't
        // end the asking while the window is open.
        EXPECT_EQ(next_question(), computer_use::apps_question);
        answer(c.apps);
        EXPECT_TRUE(platform->asked_prompts.empty());
        EXPECT_EQ(kept("desktop:vael-reads-files"), c.reads_files);
        EXPECT_EQ(kept("desktop:vael-uses-apps"), c.uses_apps);
        // Then the system is asked what the switches turned on reach: the folders are kept, and
        // this desktop's notes bridge, which has no host, keeps nothing and says why.
        if (c.reads_files == "on") {
            // The folders are asked in a background job after the last answer, so the test runs on
            // until their record appears.
            EXPECT_TRUE(run_until([&] { return kept("desktop:vael-folders-allowed").has_value(); }));
            EXPECT_EQ(kept("desktop:vael-folders-allowed"), "on");
            EXPECT_TRUE(run_until([] { return !test_log::lines_holding({"this computer didn't let Orlith read Notes: "}).empty(); }));
        } else {
            // In the cases that come here neither switch is on, so allowed_of gives none and
            // ask_system is never started.
            cx->run_until_parked();
            EXPECT_EQ(kept("desktop:vael-folders-allowed"), std::nullopt);
        }
        // Only a grant or a refusal keeps a value for notes, and this desktop gives neither, even
        // with files allowed.
        EXPECT_EQ(kept("desktop:vael-notes-allowed"), std::nullopt);
        // The first workspace is let go and its work run out before the second opens, so that any
        // prompt found afterwards belongs to the second.
        workspace.reset();
        cx->run_until_parked();

        // This computer was asked: the next workspace asks nothing, whatever was answered.
        open();
        cx->run_until_parked();
        EXPECT_TRUE(platform->asked_prompts.empty());
        workspace.reset();
        cx->run_until_parked();
    }
}

// A kept "off" is an answer like "on": the files question is skipped, the apps question comes
// first, and the refusal stands unchanged afterwards.
TEST_F(AskingTest, ASwitchAlreadyAnsweredIsNotAskedAgain)
{
    ASSERT_TRUE(local().keep_setting("desktop:vael-reads-files", "off"));
    asking();
    open();
    EXPECT_EQ(next_question(), computer_use::apps_question);
    answer(allowing);
    EXPECT_EQ(kept("desktop:vael-reads-files"), "off");
    EXPECT_EQ(kept("desktop:vael-uses-apps"), "on");
}

// Without the global the deferred call returns before ask_once, so the mark stays unset as well
// and a later workspace can still ask.
TEST_F(AskingTest, NothingIsAskedWithoutTheGlobal)
{
    open();
    cx->run_until_parked();
    EXPECT_TRUE(platform->asked_prompts.empty());
    EXPECT_EQ(kept("desktop:vael-computer-asked"), std::nullopt);
}

// Calls ask_consent directly, past ask_once and its mark. The workspace is opened only for its
// window, in which the questions show.
TEST_F(AskingTest, AnAskForOneSwitchAsksOnlyThatOne)
{
    open();
    for (auto [ask, question] : {std::pair{computer_use::Ask::UseApps, computer_use::apps_question},
                                 std::pair{computer_use::Ask::ReadFiles, computer_use::files_question}}) {
        auto task = cx->update([&](vorn::App& app) {
            return app.foreground_executor().spawn(
                computer_use::ask_consent(local(), ask, vorn::AsyncWindowContext(app.to_async(), *window_handle)));
        });
        EXPECT_EQ(next_question(), question);
        answer(refusing);
        // After the first pass the files switch still holds no answer, so an empty list here shows
        // that the Ask given limits the questions, not the stored answers.
        EXPECT_TRUE(platform->asked_prompts.empty());
    }
    EXPECT_EQ(kept("desktop:vael-reads-files"), "off");
    EXPECT_EQ(kept("desktop:vael-uses-apps"), "off");
}

}  // namespace
}  // namespace workspace
