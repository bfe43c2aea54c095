#include <gtest/gtest.h>

#include "workspace/writing_view/header.h"

namespace workspace::writing_view::header {
namespace {

TEST(SaveStatus, ShowsWhatTheWriterNeedsToKnow)
{
    using K = Status::Kind;
    Status const checks{K::InProgress, "Running checks"}, saving{K::InProgress, "Saving"}, saved{K::Done, "Saved"},
        failed{K::Failed, "Save failed"};
    struct Case {
        bool checks_running;
        autosave::Status save;
        bool flashing;
        std::vector<Status> shown;
    };
    Case const cases[] = {
        {false, autosave::Saved{}, false, {}},
        {false, autosave::Saved{}, true, {saved}},
        {true, autosave::Saved{}, true, {checks}},
        {false, autosave::Edited{}, true, {}},
        {true, autosave::Saving{}, false, {checks, saving}},
        {false, autosave::Failed{"Orlith could not be reached."}, false, {failed}},
        {true, autosave::Stopped{"The page changed since it was opened."}, true, {checks, failed}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(statuses(cases[i].checks_running, cases[i].save, cases[i].flashing), cases[i].shown);
    }
}

}  // namespace
}  // namespace workspace::writing_view::header
