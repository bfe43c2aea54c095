#pragma once

#include <memory>

#include "theme/theme.h"
#include "ui/icon/assets.h"
#include "ui/init.h"
#include "vorn/application/test_app_context.h"
#include "vorn/element/view.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"
#include "vorn_linux/gpu/tests/gl/sheet_fixture.h"

namespace workspace::chat::testing {

// The chat's palette and the tests' faces, as a sheet's application starts with them.
inline void use_chat_theme(vorn::App& app, bool dark)
{
    theme::Theme theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces::resolve(app.text_system()->all_font_names())};
    theme.is_dark = dark;
    app.set_global(std::move(theme));
}

// A sheet of `size` showing the view `make` builds, drawn in the chat's palette with the
// application's icons until its layout has settled, and its picture.
template <typename Sheet, typename Make>
vorn_linux::testing::Rendered chat_sheet(vorn_linux::testing::GlTest& test, vorn_linux::GlRenderer& renderer,
                                         vorn::Size<vorn::Pixels> size, bool dark, Make make)
{
    vorn_linux::testing::Sheet window(renderer, size, "../vorn_linux/text/tests/fonts/fonts.conf", [&](vorn::App& app) {
        use_chat_theme(app, dark);
        app.set_asset_source(std::make_shared<ui::icon::Assets>());
        ui::init(app);
    });
    vorn::TestAppContext& cx = window.cx;
    auto view = cx.new_entity<Sheet>([&](vorn::Context<Sheet>&) { return make(); });
    window.show(vorn::AnyView(view));
    for (int frame = 0; frame < 3; ++frame) {
        cx.update_entity(view, [](Sheet&, vorn::Context<Sheet>& c) { c.notify(); });
        window.present();
        cx.run_until_parked();
    }
    auto image = window.render(test);
    view = {};
    return image;
}

}  // namespace workspace::chat::testing
