// The kit's motion and effects as they draw, through the real text system and renderer, at fixed
// times of the fake clock: three cards of one arrival (first frame, midway, at rest), faded
// titles, a list with both scroll-fade bands, a shimmer half a second in, skeletons at 0 and 1 s,
// spinners a quarter turn round, and a persona at 0 and 4 s; in the light and the dark palette.

#include <chrono>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "ui/faded_end.h"
#include "ui/motion/motion.h"
#include "ui/scroll_fade.h"
#include "ui/shimmer.h"
#include "ui/skeleton.h"
#include "ui/spinner.h"
#include "ui/tests/test_assets.h"
#include "ui/thinking_avatar.h"
#include "ui/type_styled.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "vorn_linux/gpu/tests/gl/sheet_fixture.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace ui::motion_golden {
namespace {

using std::chrono::milliseconds;
using vorn::px;
using vorn::rems;

// At 16 px to the rem the widest row is the second: slots of 200 + 200 + 240, two gaps of 16 and
// padding of 32 come to 704 px. A wider slot there soon calls for a wider sheet.
constexpr float sheet_width = 720;
constexpr float sheet_height = 400;
// The moment the sheet is drawn; each item appears so that it is at its time then.
constexpr milliseconds drawn_at{4000};

// A slot of the sheet: what shows from `appears` on, under a caption, in a box of fixed size.
struct Item {
    // Counted from Sheet::start, not from the frame before. Until then the slot stays empty,
    // though its caption shows.
    milliseconds appears;
    char const* caption;
    float width;
    float height;
    // Called again for every frame from `appears` on, so it must give the same ids each time for
    // an animation to carry on instead of starting over.
    std::function<vorn::AnyElement(vorn::App&)> build;
};

// Lays the rows out in full on every frame and leaves out only the contents that are not due yet.
// That is how a single picture can hold items of different ages.
struct Sheet {
    std::vector<std::vector<Item>> rows;
    // Taken from the same executor clock that render() reads, so the difference between the two is
    // the time the test has advanced since the view was made.
    vorn::Instant start;

    vorn::AnyElement render(vorn::Window&, vorn::Context<Sheet>& cx)
    {
        theme::Theme const& theme = theme::ActiveTheme::theme(cx);
        theme::Palette const& palette = theme.palette();
        vorn::Duration const now = cx.background_executor().now() - start;
        vorn::Div page = type_style(vorn::div(), theme::type_scale::body, theme)
                             .size_full()
                             .flex()
                             .flex_col()
                             .gap(rems(1.0f))
                             .p(rems(1.0f))
                             .bg(palette.app_background)
                             .text_color(palette.text);
        for (std::vector<Item> const& row : rows) {
            vorn::Div line = vorn::div().flex().gap(rems(1.0f));
            for (Item const& item : row) {
                // The box has its size even while it is empty, so an item that appears later does
                // not move its neighbours.
                vorn::Div slot = vorn::div().w(px(item.width)).h(px(item.height));
                // The comparison includes equality: an item due at 3880 ms is built in the very
                // frame drawn at 3880 ms, and its age counts from there.
                if (now >= item.appears) {
                    slot = std::move(slot).child(item.build(cx.app()));
                }
                line = std::move(line).child(
                    vorn::div()
                        .flex()
                        .flex_col()
                        .gap(rems(0.375f))
                        .child(type_style(vorn::div(), theme::type_scale::caption, theme)
                                   .text_color(palette.text_muted)
                                   .child(util::SharedString(std::string_view(item.caption))))
                        .child(std::move(slot)));
            }
            page = std::move(page).child(std::move(line));
        }
        return vorn::into_any_element(std::move(page));
    }
};

// The three cards differ only in `id`, which gives each an arrival of its own. The move takes 120
// ms, so ages of 0, 60 and 120 ms catch it at its start, at half its time and at its end. A change
// of duration here calls for new ages and captions in items().
vorn::AnyElement card(vorn::App& app, util::SharedString id)
{
    theme::Palette const& palette = theme::ActiveTheme::theme(app).palette();
    vorn::Div body = vorn::div()
                         .w(px(200))
                         .h(px(70))
                         .p(rems(0.75f))
                         .rounded(rems(0.75f))
                         .bg(palette.surface)
                         .shadow(palette.shadow_card)
                         .child("A draft, freshly arrived.");
    motion::Motion const arrival{{0.0f, 0.95f, 0.0f, motion::Origin::Center}, motion::resting};
    return motion::animate(std::move(id), std::move(body), arrival, {{0.16f, 1.0f, 0.3f, 1.0f}, milliseconds(120)}, false);
}

// Describes the whole sheet as data. `list` is captured by the scroll list's builder, which brings
// the offset set in sheet() to the rows.
std::vector<std::vector<Item>> items(vorn::ScrollHandle list)
{
    // Turns the age an item should have in the final picture into the time it must appear: 120 ms
    // of age gives 4000 - 120 = 3880. Each result has to be among the frame times in
    // MotionGolden::sheet().
    auto const at = [](milliseconds age) { return drawn_at - age; };
    return {
        {
            {at(milliseconds(0)), "Arriving: first frame", 200, 70, [](vorn::App& app) { return card(app, "first"); }},
            {at(milliseconds(60)), "60 ms", 200, 70, [](vorn::App& app) { return card(app, "midway"); }},
            {at(milliseconds(120)), "120 ms", 200, 70, [](vorn::App& app) { return card(app, "rest"); }},
        },
        {
            {milliseconds(0), "Faded ends", 200, 80,
             [](vorn::App& app) {
                 theme::Palette const& palette = theme::ActiveTheme::theme(app).palette();
                 vorn::Div titles = vorn::div().flex().flex_col().gap(rems(0.375f));
                 // The titles differ in length on purpose of comparison: "Notes" fits its 180 px
                 // with room to spare, so it shows the end of a title that needs no fade.
                 for (char const* title : {"The lighthouse keeper's second winter", "A letter that arrives too late",
                                           "Notes"}) {
                     // Without whitespace_nowrap a long title could wrap to a second line instead
                     // of running over the edge, and there would be no cut end to fade.
                     titles = std::move(titles).child(vorn::div().w(px(180)).overflow_hidden().whitespace_nowrap().text_color(
                         palette.text).child(faded_end::FadedEnd(util::SharedString(std::string_view(title)))));
                 }
                 return vorn::into_any_element(std::move(titles));
             }},
            {milliseconds(0), "Scroll fade, both bands", 200, 120,
             [list](vorn::App& app) {
                 theme::Palette const& palette = theme::ActiveTheme::theme(app).palette();
                 vorn::Div rows = vorn::div().flex().flex_col().w(px(200));
                 // Twelve rows of 24 px make 288 px of content in a view of 120. Scrolled by 60,
                 // that leaves 60 px hidden above and 108 below, so there is something to fade at
                 // both ends. With five rows or fewer nothing would overflow.
                 for (int i = 1; i <= 12; ++i) {
                     rows = std::move(rows).child(
                         vorn::div().h(px(24)).p_x(rems(0.5f)).border_b(px(1)).border_color(palette.border).child(
                             util::SharedString(fmt::format("Scene {}", i))));
                 }
                 // The fade is given the same surface colour as the box behind it, and a height of
                 // 120 equal to that of the slot. Each pair has to change together.
                 return vorn::into_any_element(vorn::div().bg(palette.surface).rounded(rems(0.5f)).child(
                     scroll_fade::ScrollFade("scenes", list, std::move(rows), palette.surface, 120.0f)));
             }},
            {at(milliseconds(500)), "Shimmer at 0.5 s", 240, 24,
             [](vorn::App& app) {
                 // Appears at 3500 ms, so it is half a second into its sweep when the sheet is
                 // kept.
                 return vorn::into_any_element(shimmer::Shimmer("status", "Reading the chapter for pacing\u2026",
                                                                theme::ActiveTheme::theme(app).palette().text_muted,
                                                                theme::type_scale::body));
             }},
        },
        {
            {at(milliseconds(0)), "Skeleton at 0 s", 130, 40,
             [](vorn::App&) {
                 return vorn::into_any_element(vorn::div().flex().flex_col().gap(rems(0.5f))
                                                   .child(skeleton::Skeleton("first").w(px(130)).h(px(14)))
                                                   .child(skeleton::Skeleton("second").w(px(90)).h(px(14))));
             }},
            {at(milliseconds(1000)), "at 1 s", 130, 40,
             [](vorn::App&) {
                 return vorn::into_any_element(vorn::div().flex().flex_col().gap(rems(0.5f))
                                                   .child(skeleton::Skeleton("first").w(px(130)).h(px(14)))
                                                   .child(skeleton::Skeleton("second").w(px(90)).h(px(14))));
             }},
            {at(milliseconds(105)), "Spinners, a quarter turn", 130, 40,
             [](vorn::App& app) {
                 // A quarter turn at an age of 105 ms means a full turn in 420 ms. If the
                 // spinner's speed changes, the age has to follow for the caption to stay true.
                 vorn::Hsla const ink = theme::ActiveTheme::theme(app).palette().text_muted;
                 vorn::Div row = vorn::div().flex().items_center().gap(rems(0.75f));
                 for (float size : {1.0f, 1.5f, 2.0f}) {
                     // Doubling the size before the cast keeps the ids apart: 1.0, 1.5 and 2.0
                     // become 2, 3 and 4, while a plain cast would give 1 for both of the first
                     // two.
                     row = std::move(row).child(vorn::div().id(vorn::ElementId::named_integer("spinner", std::uint64_t(size * 2)))
                                                    .child(spinner::Spinner(ink, size)));
                 }
                 return vorn::into_any_element(std::move(row));
             }},
            {at(milliseconds(0)), "Persona at 0 s", 100, 64,
             [](vorn::App&) {
                 // Same artwork and same scale as the persona in the next slot; only the name and
                 // the age differ, so a difference between the two pictures comes from the motion.
                 return vorn::into_any_element(
                     vorn::div().child(thinking_avatar::thinking_avatar("now", icon::Artwork::PersonaCritic, 4.0f)));
             }},
            {at(milliseconds(4000)), "at 4 s", 100, 64,
             [](vorn::App&) {
                 return vorn::into_any_element(
                     vorn::div().child(thinking_avatar::thinking_avatar("before", icon::Artwork::PersonaCritic, 4.0f)));
             }},
        },
    };
}

class MotionGolden : public vorn_linux::testing::GlTest {
protected:
    MotionGolden() { golden_dir_ = "tests/gl/golden"; }

    // Draws the sheet at a series of clock times and keeps the last frame. Every call has its own
    // window, view and start time, so the second palette begins again from zero.
    vorn_linux::testing::Rendered sheet(bool dark)
    {
        auto assets = std::make_shared<testing::TestAssets>();
        // The pictures come from strings held in memory, under the paths they are to be found by.
        // Both are added before the source is handed to the app and before anything is drawn.
        assets->files.emplace("icons/spinner.svg", testing::spinner_svg);
        assets->files.emplace("images/persona-critic.svg", testing::persona_svg);
        vorn::ScrollHandle list;
        // A negative y moves the content up, as if the list had been scrolled down by 60 px, which
        // is two and a half rows.
        list.set_offset({px(0), px(-60)});
        vorn_linux::testing::Sheet window(*renderer_, {px(sheet_width), px(sheet_height)}, "../vorn_linux/text/tests/fonts/fonts.conf",
                                          [&](vorn::App& app) {
                                              // Unlike the menus sheet, this setup does not turn
                                              // on reduced_motion, since motion is what the sheet
                                              // is there to show.
                                              app.set_asset_source(assets);
                                              theme::Theme theme{theme::Palette::light(), theme::Palette::dark(),
                                                                 theme::Faces::resolve(app.text_system()->all_font_names())};
                                              theme.is_dark = dark;
                                              app.set_global(std::move(theme));
                                          });
        vorn::TestAppContext& cx = window.cx;
        // The start time is read as the view is made, before the clock is advanced, so it agrees
        // with `now` starting at zero below.
        auto sheet = cx.new_entity<Sheet>([&](vorn::Context<Sheet>& c) { return Sheet{items(list), c.background_executor().now()}; });
        auto draw = [&] {
            cx.update_entity(sheet, [](Sheet&, vorn::Context<Sheet>& c) { c.notify(); });
            window.present();
        };
        window.show(vorn::AnyView(sheet));
        // A frame at every moment an item appears, and the one that is kept.
        milliseconds now{0};
        // The list must rise, end at `drawn_at` and hold every time that items() asks for. An age
        // of 200 ms, for example, means 3800; without that entry the item would first be built at
        // 3880 and be only 120 ms old in the picture.
        for (int ms : {0, 16, 3000, 3500, 3880, 3895, 3940, 4000}) {
            milliseconds const appears{ms};
            // advance_clock takes a step, not a moment, so the time already reached is subtracted:
            // going from 16 to 3000 advances by 2984 ms.
            cx.advance_clock(appears - now);
            now = appears;
            draw();
        }
        return window.render(*this);
    }
};

TEST_F(MotionGolden, TheMotionSheetInLightAndDark)
{
    expect_golden("motion_sheet_light", sheet(false), 6);
    expect_golden("motion_sheet_dark", sheet(true), 6);
}

}  // namespace
}  // namespace ui::motion_golden
