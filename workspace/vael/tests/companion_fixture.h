#pragma once

// A workspace window with the companion offered, its connection reaching the stand-in over HTTPS
// and the realtime socket, opened on a page of the demo project.

#include <optional>

#include <gtest/gtest.h>

#include "workspace/tests/live_fixture.h"
#include "workspace/vael/globals.h"
#include "companion/vael.h"

namespace workspace::vael::fixture {

class CompanionTest : public workspace::testing::LiveWorkspaceTest {
protected:
    void SetUp() override
    {
        LiveWorkspaceTest::SetUp();
        cx->update([](vorn::App& app) { app.set_global(ShowVael{}); });
    }

    void TearDown() override
    {
        companion.reset();
        LiveWorkspaceTest::TearDown();
    }

    // Opens the workspace with the companion and the first page of the demo project, loaded.
    void open_on_page()
    {
        open(live());
        companion = read([](Workspace const& w, vorn::App&) { return w.vael(); });
        ASSERT_TRUE(companion);
        shown();
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.navigate(navigation::Place::Page{"project-salt-road", "page-salt-road-1"}, window, c);
        });
        ASSERT_TRUE(run_until([&] {
            return read([](Workspace const& w, vorn::App& app) { return w.vael_page(app).has_value(); });
        }));
    }

    // Called once the workspace is open, before the page: the window is drawn or not.
    virtual void shown() {}

    std::optional<vorn::Entity<Vael>> companion;
};

}  // namespace workspace::vael::fixture
