// The avatar as it draws through the real text system and renderer, at scale 2: with an initial,
// with the three letters a ligature upper-cases to, and with a photo; in the light and the dark
// palette.

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "vorn_linux/gpu/tests/gl/sheet_fixture.h"
#include "workspace/account/avatar.h"
#include "workspace/covers/decode.h"

namespace workspace::account::avatar {
namespace {

using vorn::px;
using vorn::rems;

constexpr float sheet_width = 132;
constexpr float sheet_height = 40;
constexpr float scale = 2.0f;

std::shared_ptr<vorn::platform::Image const> photo()
{
    std::ifstream file("account/tests/gl/photo.png", std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return covers::decode(std::move(bytes));
}

struct Sheet {
    std::shared_ptr<vorn::platform::Image const> picture;

    vorn::AnyElement render(vorn::Window&, vorn::Context<Sheet>& cx)
    {
        theme::Palette const& palette = theme::ActiveTheme::theme(cx).palette();
        return vorn::into_any_element(vorn::div()
                                          .size_full()
                                          .flex()
                                          .items_center()
                                          .gap(rems(1.0f))
                                          .p(rems(0.5f))
                                          .bg(palette.app_background)
                                          .child(ProfileAvatar("M", nullptr))
                                          .child(ProfileAvatar("FFI", nullptr))
                                          .child(ProfileAvatar("M", picture)));
    }
};

class AvatarGolden : public vorn_linux::testing::GlTest {
protected:
    AvatarGolden() { golden_dir_ = "account/tests/gl/golden"; }

    vorn_linux::testing::Rendered sheet(bool dark)
    {
        vorn_linux::testing::Sheet window(
            *renderer_, {px(sheet_width), px(sheet_height)}, "../vorn_linux/text/tests/fonts/fonts.conf",
            [&](vorn::App& app) {
                theme::Theme theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces::resolve(app.text_system()->all_font_names())};
                theme.is_dark = dark;
                app.set_global(std::move(theme));
            },
            scale);
        vorn::TestAppContext& cx = window.cx;
        auto const picture = photo();
        EXPECT_TRUE(picture);
        auto view = cx.new_entity<Sheet>([&](vorn::Context<Sheet>&) { return Sheet{picture}; });
        auto draw = [&] {
            cx.update_entity(view, [](Sheet&, vorn::Context<Sheet>& c) { c.notify(); });
            window.present();
        };
        window.show(vorn::AnyView(view));
        // The photo is decoded off the main thread after the first frame asks for it.
        for (int frame = 0; frame < 3; ++frame) {
            draw();
            cx.run_until_parked();
        }
        return window.render(*this);
    }
};

TEST_F(AvatarGolden, InitialsAndAPhotoInLightAndDark)
{
    expect_golden("avatars_light", sheet(false), 6);
    expect_golden("avatars_dark", sheet(true), 6);
}

}  // namespace
}  // namespace workspace::account::avatar
