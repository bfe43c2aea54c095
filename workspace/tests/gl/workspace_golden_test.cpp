// The signed-in workspace as its window draws it through the real text system and renderer: the
// frame with the sidebar, the title bar and a page of the stand-in open in its writing view, in the
// light and the dark palette.

#include <gtest/gtest.h>

#include "ui/icon/assets.h"
#include "ui/init.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"
#include "workspace/tests/workspace_fixture.h"

namespace workspace {
namespace {

using navigation::Place;

constexpr int width = 1000;
constexpr int height = 640;

// The workspace fixture driven from inside a GL test: its set-up and tear-down run by hand.
struct Signed : testing::WorkspaceTest {
    void TestBody() override {}
    using WorkspaceTest::SetUp;
    using WorkspaceTest::TearDown;
    using WorkspaceTest::cx;
    using WorkspaceTest::in_window;
    using WorkspaceTest::open;
    using WorkspaceTest::platform;
    using WorkspaceTest::read;
    using WorkspaceTest::run_until;
    using WorkspaceTest::update;
};

class WorkspaceGolden : public vorn_linux::testing::GlTest {
protected:
    WorkspaceGolden() { golden_dir_ = "tests/gl/golden"; }

    vorn_linux::testing::Rendered page_open(bool dark)
    {
        Signed w;
        w.platform->size = {vorn::px(float(width)), vorn::px(float(height))};
        w.SetUp();
        w.cx->update([&](vorn::App& app) {
            app.set_asset_source(std::make_shared<ui::icon::Assets>());
            app.reduced_motion = true;
            ui::init(app);
            app.global_mut<theme::Theme>().is_dark = dark;
        });
        auto workspace = w.open();
        w.in_window([&](vorn::Window& window, vorn::App&) {
            window.set_sprite_atlas(renderer_->sprite_atlas());
            window.set_root(vorn::AnyView(workspace));
        });
        w.update([](Workspace& ws, vorn::Window& window, vorn::Context<Workspace>& c) {
            ws.navigate(Place::Page{"project-salt-road", "page-salt-road-2"}, window, c);
        });
        bool const loaded = w.run_until([&] {
            auto view = w.read([](Workspace const& ws, vorn::App&) { return ws.open_view(); });
            return view && w.cx->read_entity(*view, [](writing_view::WritingView const& v, vorn::App&) { return v.draft() != nullptr; });
        });
        EXPECT_TRUE(loaded);
        vorn_linux::testing::Rendered image;
        for (int i = 0; i < 4; ++i) {
            w.cx->run_until_parked();
            w.cx->update_entity(workspace, [](Workspace&, vorn::Context<Workspace>& c) { c.notify(); });
            w.in_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        }
        w.in_window([&](vorn::Window& window, vorn::App&) {
            vorn::Scene scene = window.rendered_scene();
            image = render(scene, width, height);
        });
        w.TearDown();
        return image;
    }
};

TEST_F(WorkspaceGolden, APageOpenInTheFrame)
{
    expect_golden("workspace_page_light", page_open(false), 6);
    expect_golden("workspace_page_dark", page_open(true), 6);
}

}  // namespace
}  // namespace workspace
