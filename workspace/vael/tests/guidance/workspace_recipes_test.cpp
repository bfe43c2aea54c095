// The recipes that tour the main window's places, played in the workspace window over the stand-in:
// Voice & Style, the project's name, the canvas's links and cards, and the whole tour. Each only
// points and opens; the service hears of no change.

#include <gtest/gtest.h>

#include "workspace/canvas/canvas.h"
#include "workspace/canvas/tests/canvas_view.h"
#include "workspace/vael/tests/guidance/recipe_play_fixture.h"

namespace workspace::vael::guidance::demonstration {
namespace {

using namespace std::chrono_literals;
using api::vael::context::Capability;
using canvas::CanvasTestView;
using api::vael::context::Guidance;
using fixture::RecipePlayTest;
using fixture::Targets;

class WorkspaceRecipeTest : public RecipePlayTest {
protected:
    // What the window asked the service to change since `first`: anything but a read, leaving out
    // the companion's own conversation.
    std::vector<std::string> changes_since(std::size_t first)
    {
        std::vector<std::string> changed;
        for (auto const& request : service->requests_from(first)) {
            // The canvas makes sure its project has a workspace as it opens: no change of the writer's.
            bool const own = request.path.find("/vael") != std::string::npos || request.path.ends_with("/workspace/ensure");
            if (request.method != "GET" && !own) {
                changed.push_back(request.method + " " + request.path);
            }
        }
        return changed;
    }

    void sidebar_closed()
    {
        // Away from the window's left edge, where a resting pointer previews the closed sidebar.
        update([](Workspace&, vorn::Window& window, vorn::Context<Workspace>& c) {
            window.dispatch_event(vorn::PlatformInput{vorn::MouseMoveEvent{{vorn::Pixels(600.0f), vorn::Pixels(400.0f)}, std::nullopt, {}}}, c);
        });
        update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) { w.set_sidebar_open(false, c); });
        // The sidebar slides shut on the clock; a look reads the frame before the last one drawn.
        settle();
        ASSERT_TRUE(on_screen("app.sidebar.open"));
        ASSERT_FALSE(on_screen("project.rename")) << "the sidebar has closed, and the project's name with it";
    }

    // Lets a closing menu fade and leave.
    void settle()
    {
        for (int tick = 0; tick < 10; ++tick) {
            cx->advance_clock(50ms);
            frame();
        }
    }
};

TEST_F(WorkspaceRecipeTest, EachRecipePointsAtItsControlsInTurnAndChangesNothing)
{
    using api::vael::run::Renamed;
    struct Case {
        Guidance guidance;
        Targets targets;
    };
    // In turn from the page, each starting where the last one left the window.
    Case const cases[] = {
        {{.capability = Capability::rename, .target = Renamed::project}, {"project.rename"}},
        {{.capability = Capability::canvas_link}, {"app.canvas", "canvas.surface"}},
        // The canvas is shown already.
        {{.capability = Capability::card_edit}, {"canvas.surface"}},
    };
    auto const first = service->requests().size();
    for (auto const& c : cases) {
        auto const played = play(c.guidance);
        EXPECT_EQ(played.status, Status::complete) << played.text;
        EXPECT_EQ(played.targets, c.targets) << static_cast<int>(c.guidance.capability);
    }
    EXPECT_EQ(changes_since(first), std::vector<std::string>{});
}

TEST_F(WorkspaceRecipeTest, VoiceAndStyleShowsOneControlAskedForOrBothFeaturesScrollingDariVuzarsIntoView)
{
    auto const first = service->requests().size();
    auto const one = play({.capability = Capability::voice_style, .variant = "caret_instructions"});
    EXPECT_EQ(one.status, Status::complete) << one.text;
    EXPECT_EQ(one.targets, (Targets{"app.profile", "app.settings", "settings.models", "settings.voice.vevuz-uvorad.instructions"}));
    EXPECT_EQ(one.captions.back(), "These are Caret\u2019s custom instructions. Write how Caret should sound; your text saves "
                                   "automatically. I haven\u2019t changed it.");

    // Settings are open already at Voice & Style. Dari Vuzar's card lies below the fold of the
    // 800 by 600 window: the demonstration scrolls the pane to each of its controls in turn, so
    // its presses land on them and open and close its style list.
    ASSERT_GT(targets("settings.voice.dari-vuzar.instructions").front().origin.y.value, 600.0f);
    auto const both = play({.capability = Capability::voice_style});
    EXPECT_EQ(both.status, Status::complete) << both.text;
    EXPECT_EQ(both.targets, (Targets{"settings.voice.vevuz-uvorad", "settings.voice.vevuz-uvorad.style",
                                     "settings.voice.vevuz-uvorad.style.options", "settings.voice.dari-vuzar",
                                     "settings.voice.dari-vuzar.style", "settings.voice.dari-vuzar.style.options",
                                     "settings.voice.dari-vuzar.instructions"}));
    EXPECT_EQ(both.captions.back(), "Custom instructions let you describe your voice in your own words. For example, explain "
                                    "the rhythm or level of detail you prefer. Your changes save automatically.");
    settle();
    EXPECT_FALSE(on_screen("settings.voice.dari-vuzar.style.options")) << "the style list is closed again";
    auto const field = targets("settings.voice.dari-vuzar.instructions").front();
    EXPECT_GE(field.origin.y.value, 0.0f);
    EXPECT_LE(field.origin.y.value + field.size.height.value, 600.0f) << "the last control shown lies within the window";
    EXPECT_EQ(changes_since(first), std::vector<std::string>{});
}

TEST_F(WorkspaceRecipeTest, ACardSelectedByAClickIsLinkedThroughTheConnectActionBesideIt)
{
    auto const first = service->requests().size();
    auto const none = play({.capability = Capability::canvas_link});
    EXPECT_EQ(none.status, Status::complete) << none.text;
    EXPECT_EQ(none.targets, (Targets{"app.canvas", "canvas.surface"})) << "no card selected: the surface";

    // The writer clicks a card's title row, as a writer selects one.
    auto canvas = read([](Workspace const& w, vorn::App&) { return w.kept_canvas(); });
    ASSERT_TRUE(canvas);
    ASSERT_TRUE(run_until([&] {
        frame();
        return cx->read_entity(*canvas, [](::workspace::canvas::Canvas const& c, vorn::App&) { return c.loaded() && c.stage(); });
    }));
    auto const title = cx->read_entity(*canvas, [](::workspace::canvas::Canvas const& c, vorn::App&) {
        auto const& card = c.loaded()->cards.front();
        auto const stage = *c.stage();
        return vorn::Point<vorn::Pixels>{
            stage.origin.x + vorn::px(static_cast<float>(CanvasTestView::of(c).viewport.camera().x + (card.position_x + 40) * CanvasTestView::of(c).viewport.camera().zoom)),
            stage.origin.y + vorn::px(static_cast<float>(CanvasTestView::of(c).viewport.camera().y + (card.position_y + 12) * CanvasTestView::of(c).viewport.camera().zoom))};
    });
    platform->simulate_input(vorn::MouseMoveEvent{title, std::nullopt, {}});
    platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), title, {}, 1});
    platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), title, {}, 1});
    settle();
    ASSERT_TRUE(on_screen("canvas.card.connect")) << "the selected card's action rail";

    auto const selected = play({.capability = Capability::canvas_link});
    EXPECT_EQ(selected.status, Status::complete) << selected.text;
    EXPECT_EQ(selected.targets, (Targets{"canvas.card.connect"})) << "the canvas is open already";
    EXPECT_EQ(selected.captions, (std::vector<std::string>{
                                     "Connect links the selected card to another card. Choose it, pick the other card and how "
                                     "the two relate, then press Connect to save the link. With several cards selected, "
                                     "Connect links them in the order you selected them."}));
    EXPECT_EQ(changes_since(first), std::vector<std::string>{}) << "nothing linked, the card not moved";
}

TEST_F(WorkspaceRecipeTest, TheProjectsNameIsReachedThroughTheSidebarWhenItIsClosed)
{
    sidebar_closed();
    auto const played = play({.capability = Capability::rename, .target = api::vael::run::Renamed::project});
    EXPECT_EQ(played.status, Status::complete) << played.text;
    EXPECT_EQ(played.targets, (Targets{"app.sidebar.open", "project.rename"}));
    EXPECT_EQ(played.captions.front(), "The project\u2019s name sits at the top of the sidebar. I\u2019ll open it.");
    EXPECT_TRUE(read([](Workspace const& w, vorn::App&) { return w.sidebar_open; }));
}

TEST_F(WorkspaceRecipeTest, TheTourGoesFromThePageThroughCanvasAndSettingsToTheLibrary)
{
    auto const first = service->requests().size();
    auto const played = play({.capability = Capability::tour});
    EXPECT_EQ(played.status, Status::complete) << played.text;
    EXPECT_EQ(played.targets,
              (Targets{"project.new-page", "project.current-page", "project.new-page", "app.canvas", "canvas.create.character",
                       "canvas.create.location", "canvas.reset-view", "app.profile", "app.settings", "settings.theme",
                       "settings.models", "settings.profile", "settings.back", "library.projects",
                       "library.create_project", "library.create_draft"}))
        << "the canvas's closed sidebar is opened for the profile menu; Settings has no Library entry to point at";
    EXPECT_EQ(changes_since(first), std::vector<std::string>{});
}

TEST_F(WorkspaceRecipeTest, OutsideAProjectTheTourIsTheLibraryAndThenSettings)
{
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(navigation::Place::Library{}, window, c); });
    ASSERT_TRUE(run_until([&] {
        frame();
        return on_screen("library.create_project");
    }));
    auto const first = service->requests().size();
    auto const played = play({.capability = Capability::tour});
    EXPECT_EQ(played.status, Status::complete) << played.text;
    EXPECT_EQ(played.targets, (Targets{"library.projects", "library.create_project", "library.create_draft", "app.profile",
                                       "app.settings", "settings.theme", "settings.models", "settings.profile", "settings.back"}))
        << "the library is open already";
    EXPECT_EQ(changes_since(first), std::vector<std::string>{});
}

}  // namespace
}  // namespace workspace::vael::guidance::demonstration
