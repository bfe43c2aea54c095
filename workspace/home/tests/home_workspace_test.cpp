// The library home drawn from a workspace signed in to the stand-in: a refused project list over
// the copy this computer kept shows the problem block, and Retry asks the service again; the
// import card of an empty library is locked until the service offers transfers.

#include <gtest/gtest.h>

#include "workspace/tests/workspace_fixture.h"

namespace workspace {
namespace {

using testing::WorkspaceTest;

// A window root that draws the workspace's home, as the frame does in its content area.
struct HomeOf {
    // Holds the workspace under test, so the view has to be dropped before the workspace is reset
    // or torn down.
    vorn::Entity<Workspace> workspace;
    vorn::AnyElement render(vorn::Window& window, vorn::Context<HomeOf>& cx)
    {
        // render_library_home needs the workspace's own context, which update() provides; the
        // view's context would not do.
        return workspace.update(cx, [&](Workspace& w, vorn::Context<Workspace>& c) { return w.render_library_home(window, c); });
    }
};

api::projects::Project kept_project()
{
    api::projects::Project p;
    p.id = "project-kept";
    p.title = "Kept Draft";
    return p;
}

class HomeTest : public WorkspaceTest {
protected:
    // Draws the workspace's home as the window's root and gives its accessible nodes.
    std::vector<vorn::A11yNode> draw_home()
    {
        // The view is made on the first draw and reused afterwards. Accessibility is switched on
        // first, so that frame already gives an update to read below.
        if (!view) {
            platform->simulate_a11y_activation();
            view = cx->update([&](vorn::App& app) { return app.new_entity<HomeOf>([&](vorn::Context<HomeOf>&) { return HomeOf{*workspace}; }); });
        }
        in_window([&](vorn::Window& window, vorn::App& app) {
            window.set_root(vorn::AnyView(*view));
            window.draw_and_present(app);
        });
        std::vector<vorn::A11yNode> nodes;
        for (auto const& [id, node] : platform->a11y_updates.back().nodes) {
            nodes.push_back(node);
        }
        return nodes;
    }
    // Compares whole labels and returns a copy, so the result stays usable after the list of nodes
    // is gone.
    static std::optional<vorn::A11yNode> labelled(std::vector<vorn::A11yNode> const& nodes, std::string const& label)
    {
        for (auto const& node : nodes) {
            if (node.label == label) {
                return node;
            }
        }
        return std::nullopt;
    }
    void TearDown() override
    {
        // The view goes first because it holds the workspace that the base class is about to tear
        // down.
        view.reset();
        WorkspaceTest::TearDown();
    }

    std::optional<vorn::Entity<HomeOf>> view;
};

TEST_F(HomeTest, ARefusedListOverAKeptCopyShowsTheProblemAndRetryReadsAgain)
{
    auto const connection = connect();
    // Stored under the user id of this connection, and before open(), so the workspace opened with
    // the same connection finds the copy.
    ASSERT_TRUE(store->keep_projects(connection.signed_in().user_id(), std::vector{kept_project()}));
    // Scripted before open() so that the first read of the list is the one refused. The retry
    // further down is expected to succeed.
    service->script("GET", "/api/v1/projects", standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Later.")));
    open(connection);
    // Copies the text out of the read, so it does not depend on the library's later state; nullopt
    // means no failure is held.
    auto const failure = [&] {
        return read([](Workspace const& w, vorn::App& app) -> std::optional<std::string> {
            auto const* text = app.read_entity(w.library()).projects().asking.failure();
            return text ? std::optional(*text) : std::nullopt;
        });
    };
    ASSERT_TRUE(run_until([&] { return failure().has_value(); }));

    auto nodes = draw_home();
    // The expected label is built from the failure the library reports, so the test does not
    // depend on how a refusal is worded.
    EXPECT_TRUE(labelled(nodes, "Showing your library as this computer last kept it. " + *failure()));
    EXPECT_TRUE(labelled(nodes, "Open Kept Draft")) << "the kept list is shown under the block";
    auto const retry = labelled(nodes, "Retry");
    ASSERT_TRUE(retry);

    // Counted before the click, so that a higher number afterwards can come only from a new
    // request.
    auto const asked = service->requests_to("GET", "/api/v1/projects").size();
    vorn::Point<vorn::Pixels> const at{vorn::px(static_cast<float>((retry->bounds.x0 + retry->bounds.x1) / 2)),
                                       vorn::px(static_cast<float>((retry->bounds.y0 + retry->bounds.y1) / 2))};
    platform->simulate_input(vorn::MouseMoveEvent{at, std::nullopt, {}});
    platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), at, {}, 1, false});
    platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), at, {}, 1});
    // Nothing is run between the click and this check, so the failure has to be cleared by the
    // click itself, not by the reply.
    EXPECT_FALSE(failure()) << "the block goes while the list is asked for again";
    // The failure is already gone at this point, so the request count is the half that proves the
    // service was asked again.
    ASSERT_TRUE(run_until([&] { return service->requests_to("GET", "/api/v1/projects").size() > asked && !failure(); }));
    EXPECT_FALSE(labelled(draw_home(), "Retry"));
}

TEST_F(HomeTest, TheImportCardOfAnEmptyLibraryIsLockedUntilTheServiceOffersTransfers)
{
    std::string const locked = "Import manuscript \u2014 Document transfers temporarily unavailable";
    struct Case {
        char const* what;
        // Nullopt leaves the service to its ordinary answer, the one case that unlocks the card.
        std::optional<std::uint16_t> refusal;
        bool unlocked;
    };
    for (Case const c : {Case{"offered", std::nullopt, true}, Case{"unavailable (503)", 503, false}, Case{"failed (500)", 500, false}}) {
        SCOPED_TRACE(c.what);
        // The view is dropped before the workspace it holds; otherwise the previous case's
        // workspace would live on into this one.
        view.reset();
        workspace.reset();
        // The last check expects exactly one capabilities request, so those of the previous case
        // must not be counted.
        service->clear_records();
        {
            // The inner braces end the hold on the service before the workspace opens and starts
            // to ask it.
            auto lock = service->lock();
            service->area<standin::ProjectsArea>().library().projects.clear();
        }
        if (c.refusal) {
            service->script("GET", "/api/v1/document-transfers/capabilities",
                            standin::Script::respond(standin::Reply::refusal(*c.refusal, "unavailable", "Later.")));
        }
        open();
        // The start cards need a list that is known and empty, so drawing any earlier would show
        // no import card.
        ASSERT_TRUE(run_until([&] {
            return read([](Workspace const& w, vorn::App& app) {
                auto const& projects = app.read_entity(w.library()).projects();
                return projects.known() && !projects.asking.is_running();
            });
        }));
        // This first draw with the start cards is also what sends the capabilities request, so the
        // label is read before an answer can be in.
        EXPECT_TRUE(labelled(draw_home(), locked)) << "locked before the service answers";
        // Not reading is also true before a request has begun, so the recorded request is needed
        // to tell a finished read from one not started.
        ASSERT_TRUE(run_until([&] {
            return read([](Workspace const& w, vorn::App& app) { return !app.read_entity(w.transfers()).reading(); }) &&
                   !service->requests_to("GET", "/api/v1/document-transfers/capabilities").empty();
        }));
        auto const nodes = draw_home();
        EXPECT_EQ(labelled(nodes, "Import manuscript").has_value(), c.unlocked);
        EXPECT_EQ(labelled(nodes, locked).has_value(), !c.unlocked);
        // The home has been drawn twice by now, so a request per frame would show here as two.
        EXPECT_EQ(service->requests_to("GET", "/api/v1/document-transfers/capabilities").size(), 1u) << "asked again only after a minute";
    }
}

}  // namespace
}  // namespace workspace
