// The header's save status and word count.

#include <gtest/gtest.h>

#include "ui/tests/kit_fixture.h"
#include "vorn/a11y/a11y_tree.h"
#include "workspace/writing_view/header.h"

namespace workspace::writing_view::header {
namespace {

// Checks how checks running, the autosave status and the flash become the list of statuses the
// header shows, and how the band renders that list. The first two tests call the pure functions
// with fixed inputs. The last draws a real band through a fixture whose render closure reads a
// shared vector, so a test changes the vector, draws again and reads the accessibility tree or the
// tooltip.
TEST(SaveStatus, ShowsWhatTheWriterNeedsToKnow)
{
    using K = Status::Kind;
    Status const checks{K::InProgress, "Running checks"}, saving{K::InProgress, "Saving"}, saved{K::Done, "Saved"};
    // The reason is the third field and is compared too, so the right label with the wrong reason
    // fails.
    auto const failed = [](std::string_view reason) { return Status{K::Failed, "Save failed", util::SharedString(std::string(reason))}; };
    struct Case {
        bool checks_running;
        autosave::Status save;
        bool flashing;
        std::vector<Status> shown;
    };
    // The flash matters just for a saved page with no checks running: Saved with the flash gives
    // "Saved", but with checks running as well it gives "Running checks" alone, and Edited gives
    // nothing. Lists compare in order, so checks come before the save.
    Case const cases[] = {
        {false, autosave::Saved{}, false, {}},
        {false, autosave::Saved{}, true, {saved}},
        {true, autosave::Saved{}, true, {checks}},
        {false, autosave::Edited{}, true, {}},
        {true, autosave::Saving{}, false, {checks, saving}},
        {false, autosave::Failed{"Orlith could not be reached."}, false, {failed("Orlith could not be reached.")}},
        {true, autosave::Stopped{"The page changed since it was opened."}, true, {checks, failed("The page changed since it was opened.")}},
        // A live page whose room lets the writer only read: refused, never pending.
        {false, autosave::Failed{"You can only view this page, so your edits stay on this computer."}, false,
         {failed("You can only view this page, so your edits stay on this computer.")}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The rows have no names; the index tells which one failed.
        SCOPED_TRACE(i);
        EXPECT_EQ(statuses(cases[i].checks_running, cases[i].save, cases[i].flashing), cases[i].shown);
    }
}

TEST(WordCount, SaysOneWordAloneAndCountsTheRest)
{
    EXPECT_EQ(word_count(0), util::SharedString("0 words"));
    EXPECT_EQ(word_count(1), util::SharedString("1 word"));
    EXPECT_EQ(word_count(2), util::SharedString("2 words"));
    // The number is written without digit grouping.
    EXPECT_EQ(word_count(100000), util::SharedString("100000 words"));
}

using ui::testing::milliseconds;
using vorn::px;

// The band in a window, with assistive technology listening: the save status as a screen reader
// reads it, and the pointer resting on it.
struct BandFixture : ui::testing::KitFixture {
    // The base is built before the member, so the closure takes its own copy of the pointer and
    // the parameter is moved into the member afterwards. The vector is read when the closure runs,
    // not when the fixture is made.
    explicit BandFixture(std::shared_ptr<std::vector<Status>> shown)
        : KitFixture([shown](vorn::Window&, vorn::App& app) {
              return vorn::into_any_element(ui::testing::page().child(band({"The Salt Road", "Chapter one", *shown, std::nullopt, std::nullopt}, app)));
          }),
          statuses(std::move(shown))
    {
        platform->simulate_a11y_activation();
        draw();
    }

    std::optional<vorn::A11yNode> save_status()
    {
        // Tests change the vector without telling the window, so the tree would still describe the
        // previous list without this draw.
        draw();
        return platform->a11y_node_with_role(vorn::A11yRole::Status);
    }

    // Whether a tooltip shows once the pointer has rested on the status's text.
    bool tooltip_over(vorn::A11yNode const& node)
    {
        // The centre of the node: edges at 10 and 25 give 17.5, since the division is done in
        // floating point.
        move_to({px(float(node.bounds.x0 + node.bounds.x1) / 2), px(float(node.bounds.y0 + node.bounds.y1) / 2)});
        next_frame(milliseconds(600));
        draw();
        bool const shown = with_window([](vorn::Window& window, vorn::App&) { return window.tooltip_bounds.has_value(); });
        // The answer is already taken; moving to the corner lets the tooltip go, so a later call
        // does not find this one's.
        move_to({px(1), px(1)});
        next_frame(milliseconds(50));
        return shown;
    }

    // Shared with the render closure: change the contents, not the pointer, or the band keeps
    // drawing the old vector.
    std::shared_ptr<std::vector<Status>> statuses;
};

TEST(SaveStatusBand, AFailedSaveSaysWhyOnHoverAndToAssistiveTechnology)
{
    using K = Status::Kind;
    auto shown = std::make_shared<std::vector<Status>>();
    BandFixture f(shown);

    *shown = statuses(false, autosave::Failed{"You're offline. Your edits are kept on this computer and save when you're back online."}, false);
    auto offline = f.save_status();
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->label, "Save failed");
    EXPECT_EQ(offline->description, "You're offline. Your edits are kept on this computer and save when you're back online.");
    EXPECT_TRUE(f.tooltip_over(*offline)) << "the pointer on \"Save failed\" shows why";

    // The reason follows the failure: the same "Save failed", now for a writer who may only read.
    *shown = statuses(false, autosave::Failed{"You can only view this page, so your edits stay on this computer."}, false);
    auto view_only = f.save_status();
    ASSERT_TRUE(view_only);
    EXPECT_EQ(view_only->label, "Save failed");
    EXPECT_EQ(view_only->description, "You can only view this page, so your edits stay on this computer.");

    // Nothing failed, nothing to explain.
    *shown = {Status{K::InProgress, "Saving"}};
    auto saving = f.save_status();
    ASSERT_TRUE(saving);
    EXPECT_EQ(saving->label, "Saving");
    // The description must be absent here, although the same band carried one a draw earlier.
    EXPECT_FALSE(saving->description);
    *shown = {Status{K::Done, "Saved"}};
    auto saved = f.save_status();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->description);
    EXPECT_FALSE(f.tooltip_over(*saved));
}

}  // namespace
}  // namespace workspace::writing_view::header
