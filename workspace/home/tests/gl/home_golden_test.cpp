// The library home as it draws through the real text system, icons and renderer: empty with its
// start cards, pinned cards with continue rows, the problem block over a kept library, and the
// notice; in the light and the dark palette.

#include <memory>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "ui/icon/assets.h"
#include "ui/init.h"
#include "vorn/window/window.h"
#include "vorn_linux/gpu/tests/gl/sheet_fixture.h"
#include "workspace/home/home.h"

namespace workspace::home {
namespace {

using vorn::px;

// Draws a sample library in a GL test window and checks the pixels in two ways: against golden
// images for four states in both palettes, and between a long library's first frame and its later
// ones. The view turns its own fields into fresh HomeFacts at each render, with handlers that do
// nothing or are empty. Assets, ui::init and the theme are installed before the view is created,
// and frames are then stepped by hand so that loading and placing are done before the golden
// pixels are read.
constexpr float width = 1100;
constexpr float height = 760;

// Empty passes no projects at all; Cards passes pinned and recent ones; Problem keeps the recent
// ones but drops the pinned; Notice is Cards with a notice added.
enum class Shot { Empty, Cards, Problem, Notice };

// The age counts back in seconds from the same fixed instant that render passes as now, so the
// ages shown do not move with the real clock. An age of 3'600 reads "1h ago" through
// relative_time, and 30 reads "just now".
api::projects::Project project(std::string id, std::string title, std::int64_t age, std::optional<std::string> genre = std::nullopt)
{
    api::projects::Project p;
    p.id = std::move(id);
    p.title = std::move(title);
    p.genre = std::move(genre);
    p.updated_at = util::DateTime{std::chrono::sys_seconds(std::chrono::seconds(1'800'000'000 - age)), 0, {}};
    return p;
}

// The entries spread over relative_time's cases: 12 minutes, 1 hour, 3 days, 40 days ("1mo ago")
// and 400 days ("1y ago"). A title of blanks and one too long to fit exercise the title's edge
// cases. The first two must stay first, since render pins them by index.
std::vector<api::projects::Project> library()
{
    std::vector<api::projects::Project> all{
        project("project-salt-road", "The Salt Road", 3'600, "Historical fiction"),
        project("project-lanterns", "Lanterns Over the Weir", 86'400 * 3, "Mystery"),
        project("project-blank", "   ", 60 * 12),
        project("project-orchard", "An Orchard in Winter, with a Title Far Too Long to Fit", 86'400 * 40, "Literary"),
        project("project-notes", "Field Notes", 30),
        project("project-atlas", "Atlas of Small Rooms", 86'400 * 400, "Poetry"),
    };
    all[0].is_pinned = all[1].is_pinned = true;
    all[0].description = "A caravan crosses the salt flats with a cargo nobody will name.";
    all[1].cover_palette_key = "blue";
    // This project has both a palette key and a cover address; by the rule stated at card_colours
    // the address decides, and the card takes the neutral colours. No image is handed in with it.
    all[1].cover_url = "https://covers.example/lanterns.png";
    return all;
}

struct Sheet {
    Shot shot;
    std::vector<api::projects::Project> projects = library();
    // Kept from frame to frame as the workspace keeps them, or made afresh in each frame.
    std::optional<ui::anchors::Anchors> kept_anchors;
    // Set together with kept_anchors: render tests that one alone and then dereferences both.
    std::optional<vorn::ScrollHandle> kept_scroll;

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Sheet>& cx)
    {
        HomeFacts facts;
        facts.greeting = "Good morning, Ada";
        facts.now = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
        facts.projects_known = true;
        if (kept_anchors) {
            facts.anchors = *kept_anchors;
            facts.scroll = *kept_scroll;
        }
        if (shot == Shot::Notice) {
            facts.notice = util::SharedString("The pin change could not be confirmed. Reload the Library and try again.");
        }
        if (shot == Shot::Problem) {
            facts.problem = "Orlith could not be reached. Check your connection and try again.";
        }
        // The pointers lead into this sheet's own vector and are collected anew at each render, so
        // the vector may grow between frames but not while the facts are in use.
        if (shot != Shot::Empty) {
            for (auto const& p : projects) {
                facts.recent.push_back(&p);
            }
            if (shot != Shot::Problem) {
                // The dereference relies on library() giving the first project a description.
                facts.pinned.push_back({&projects[0], nullptr, util::SharedString(*projects[0].description)});
                facts.pinned.push_back({&projects[1], nullptr,
                                        util::SharedString("The lamps came on one by one along the weir, and Ines counted them twice "
                                                           "because the second count never matched the first, and the river kept "
                                                           "its own tally in the dark.")});
            }
        }
        auto const none = [](vorn::Window&, vorn::App&) {};
        auto const none_for = [](ProjectId const&, vorn::Window&, vorn::App&) {};
        // Filled by position: four plain actions, four that take a project, then menu_at, which
        // stays empty because these tests send no presses.
        HomeHandlers handlers{none, none, none, none, none_for, none_for, none_for, none_for, {}};
        theme::Theme const& theme = theme::ActiveTheme::theme(cx);
        return vorn::into_any_element(
            vorn::div().size_full().flex().flex_col().bg(theme.palette().app_background).child(render_home(facts, handlers, window, cx)));
    }
};

class HomeGolden : public vorn_linux::testing::GlTest {
protected:
    HomeGolden() { golden_dir_ = "home/tests/gl/golden"; }

    vorn_linux::testing::Rendered shot(Shot shot, bool dark)
    {
        vorn_linux::testing::Sheet sheet(*renderer_, {px(width), px(height)}, "../vorn_linux/text/tests/fonts/fonts.conf",
                                         [&](vorn::App& app) {
                                             app.set_asset_source(std::make_shared<ui::icon::Assets>());
                                             app.reduced_motion = true;
                                             ui::init(app);
                                             theme::Theme theme{theme::Palette::light(), theme::Palette::dark(),
                                                                theme::Faces::resolve(app.text_system()->all_font_names())};
                                             // Chosen before the theme is moved into the
                                             // application; the local object is not to be used
                                             // after that.
                                             theme.is_dark = dark;
                                             app.set_global(std::move(theme));
                                         });
        auto view = sheet.cx.new_entity<Sheet>([&](vorn::Context<Sheet>&) { return Sheet{shot}; });
        sheet.show(vorn::AnyView(view));
        // The first frames place the grids and load the artworks.
        for (int i = 0; i < 4; ++i) {
            sheet.cx.run_until_parked();
            // The sheet's data does not change between frames, so notify marks the view as needing
            // another render.
            sheet.cx.update_entity(view, [](Sheet&, vorn::Context<Sheet>& c) { c.notify(); });
            sheet.present();
        }
        return sheet.render(*this);
    }
};

// A long library's first frame, before its grids are placed, builds only the rows the window could
// show: it must still draw what the frames after it draw.
TEST_F(HomeGolden, ALongLibrarysFirstFrameDrawsWhatItsPlacedFramesDraw)
{
    vorn_linux::testing::Sheet sheet(*renderer_, {px(width), px(height)}, "../vorn_linux/text/tests/fonts/fonts.conf", [](vorn::App& app) {
        app.set_asset_source(std::make_shared<ui::icon::Assets>());
        app.reduced_motion = true;
        ui::init(app);
        app.set_global(theme::Theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces::resolve(app.text_system()->all_font_names())});
    });
    auto view = sheet.cx.new_entity<Sheet>([&](vorn::Context<Sheet>&) {
        Sheet long_library{Shot::Cards};
        // With the six sample projects this makes 606. In the three columns continue_columns gives
        // at width 1100 they fill up to 202 rows, far more than a 760 pixel window can show. The
        // pinned flag is set on 30 of the added ones, yet render still passes two pinned cards.
        for (int i = 0; i < 600; ++i) {
            long_library.projects.push_back(project(fmt::format("project-{}", i), fmt::format("Project {}", i), 60 * i));
            long_library.projects.back().is_pinned = i % 20 == 0;
        }
        // Without kept anchors and scrolling, render would pass fresh ones in every frame, the
        // grids would never count as placed, and the test would compare one unplaced frame with
        // another.
        long_library.kept_anchors.emplace();
        long_library.kept_scroll.emplace();
        return long_library;
    });
    sheet.show(vorn::AnyView(view));
    auto const frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            sheet.cx.run_until_parked();
            sheet.cx.update_entity(view, [](Sheet&, vorn::Context<Sheet>& c) { c.notify(); });
            sheet.present();
        }
    };
    // The artworks load over the first frames; then the home is shown as afresh, its grids not
    // placed, as when the library is opened again.
    frames(4);
    // New anchors and scrolling forget where the grids lay, while the window and the artworks it
    // has loaded stay. What remains to differ is the choice of rows.
    sheet.cx.update_entity(view, [](Sheet& s, vorn::Context<Sheet>& c) {
        s.kept_anchors.emplace();
        s.kept_scroll.emplace();
        c.notify();
    });
    // One present and no more before the pixels are read: a further frame could already know the
    // grids' place and hide a difference.
    sheet.present();
    auto const first = sheet.render(*this);
    frames(3);
    auto const placed = sheet.render(*this);
    EXPECT_EQ(first.size, placed.size);
    // Compared as a plain truth value, so a failure prints the sentence and not a dump of pixel
    // bytes.
    EXPECT_TRUE(first.rgba == placed.rgba) << "the first frame differs from the frames after it";
}

// Eight images in all, four states in two palettes, named by state and palette, such as
// home_cards_dark. Each shot builds its own window and view, so no state carries over from one
// image to the next.
TEST_F(HomeGolden, EmptyCardsProblemAndNotice)
{
    for (bool dark : {false, true}) {
        char const* suffix = dark ? "_dark" : "_light";
        expect_golden(std::string("home_empty") + suffix, shot(Shot::Empty, dark), 6);
        expect_golden(std::string("home_cards") + suffix, shot(Shot::Cards, dark), 6);
        expect_golden(std::string("home_problem") + suffix, shot(Shot::Problem, dark), 6);
        expect_golden(std::string("home_notice") + suffix, shot(Shot::Notice, dark), 6);
    }
}

}  // namespace
}  // namespace workspace::home
