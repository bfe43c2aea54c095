// The band above the page as it draws through the real text system and renderer: a page still
// loading (breadcrumb alone), a save under way while checks run, a finished save, a failed save,
// and a title too long for the band; in the light and the dark palette.

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"
#include "vorn_linux/text/tests/text_fixture.h"
#include "workspace/writing_view/header.h"
#include "workspace/writing_view/word_count.h"

namespace workspace::writing_view::header {
namespace {

using vorn::px;

constexpr float sheet_width = 520;
constexpr float sheet_height = 5 * 40;

struct Described {
    std::string_view project;
    std::string_view page;
    std::vector<Status> statuses;
    std::optional<std::size_t> words;
};

std::vector<Described> bands()
{
    using K = Status::Kind;
    return {
        {"The Long Winter", "Chapter one", {}, std::nullopt},
        {"The Long Winter", "Chapter one", {{K::InProgress, "Running checks"}, {K::InProgress, "Saving"}}, 1},
        {"The Long Winter", "Chapter one", {{K::Done, "Saved"}}, 1204},
        {"The Long Winter", "Chapter one", {{K::Failed, "Save failed"}}, 0},
        {"A project whose title runs on and on past half the band", "A page title that is far too long to fit beside it",
         {}, 86},
    };
}

// The word count draws as the writing view draws it: a view of its own, at the label's size.
struct Sheet {
    std::vector<vorn::Entity<word_count::WordCount>> counts;

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Sheet>& cx)
    {
        auto const& palette = theme::ActiveTheme::theme(cx).palette();
        auto column = vorn::div().size_full().flex().flex_col().bg(palette.surface);
        auto const described = bands();
        for (std::size_t i = 0; i < described.size(); ++i) {
            Described const& d = described[i];
            Shown shown{util::SharedString(d.project), util::SharedString(d.page), d.statuses};
            if (d.words) {
                shown.word_count = word_count::placed(counts[i], word_count::label_size(*d.words, window, cx));
            }
            column = std::move(column).child(band(std::move(shown), cx));
        }
        return vorn::into_any_element(std::move(column));
    }
};

class HeaderGolden : public vorn_linux::testing::GlTest {
protected:
    HeaderGolden() { golden_dir_ = "writing_view/tests/gl/golden"; }

    vorn_linux::testing::Rendered sheet(bool dark)
    {
        auto text = vorn_linux::testing::make_test_platform("../vorn_linux/text/tests/fonts/fonts.conf");
        vorn::TestAppContext cx(text);
        auto platform = std::make_shared<vorn::TestPlatformWindow>();
        platform->size = {px(sheet_width), px(sheet_height)};
        vorn::AnyWindowHandle handle = cx.update([&](vorn::App& app) {
            theme::Theme theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces::resolve(app.text_system()->all_font_names())};
            theme.is_dark = dark;
            app.set_global(std::move(theme));
            return vorn::add_test_window(app, platform);
        });
        auto view = cx.new_entity<Sheet>([](vorn::Context<Sheet>& c) {
            Sheet sheet;
            for (Described const& d : bands()) {
                sheet.counts.push_back(c.new_entity<word_count::WordCount>(
                    [&](vorn::Context<word_count::WordCount>&) { return word_count::WordCount(d.words.value_or(0)); }));
            }
            return sheet;
        });
        vorn_linux::testing::Rendered image;
        cx.update([&](vorn::App& app) {
            (void)app.update_window_id<vorn::Window>(handle.window_id(), [&](vorn::Window& window, vorn::App& app) {
                window.set_sprite_atlas(renderer_->sprite_atlas());
                window.set_root(vorn::AnyView(view));
                // The shimmer's band starts wholly before its text, so the first frame is the
                // same on every run.
                window.draw_and_present(app);
                vorn::Scene scene = window.rendered_scene();
                image = render(scene, int(sheet_width), int(sheet_height));
            });
        });
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
        return image;
    }
};

TEST_F(HeaderGolden, BreadcrumbStatusesAndWordCountInLightAndDark)
{
    expect_golden("header_light", sheet(false), 6);
    expect_golden("header_dark", sheet(true), 6);
}

}  // namespace
}  // namespace workspace::writing_view::header
