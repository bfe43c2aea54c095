// The workspace makes its companion only where the deployment offers it.

#include <gtest/gtest.h>

#include "workspace/tests/workspace_fixture.h"
#include "workspace/vael/globals.h"
#include "workspace/vael/vael.h"

namespace workspace {
namespace {

class VaelWorkspaceTest : public testing::WorkspaceTest {};

TEST_F(VaelWorkspaceTest, TheCompanionComesWithTheDeployment)
{
    open();
    EXPECT_FALSE(read([](Workspace const& w, vorn::App&) { return w.vael(); }));
    workspace.reset();

    cx->update([](vorn::App& app) { app.set_global(vael::ShowVael{}); });
    open();
    auto const made = read([](Workspace const& w, vorn::App&) { return w.vael(); });
    ASSERT_TRUE(made);
    EXPECT_EQ(cx->read_entity(*made, [](vael::Vael const& v, vorn::App&) { return v.shows(); }), vael::Shown::Nothing);
}

}  // namespace
}  // namespace workspace
