// The text inputs as they draw, through the real text system and renderer: fields resting,
// hovered, focused with a selection, with a placeholder, a template tail, a hidden secret, a
// composition, read-only, disabled and invalid, inside input frames and a form field; text areas
// in each fill and height rule with the grip; a second sheet holds a focused field's caret. In the
// light and the dark palette.

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "ui/field.h"
#include "ui/input.h"
#include "ui/icon/assets.h"
#include "ui/text_area/text_area.h"
#include "ui/text_field/text_field.h"
#include "ui/type_styled.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "vorn_linux/gpu/tests/gl/sheet_fixture.h"

namespace ui::text_inputs_golden {
namespace {

using text_area::TextArea;
using text_field::TextField;
using vorn::px;
using vorn::rems;

// Fits four slots to a row: with a 16-pixel rem, 16 of padding, four slots of 168, three gaps of
// 16 and 16 of padding again make 752. A fifth slot or a wider one would not fit.
constexpr float sheet_width = 760;

// One captioned cell of the sheet. The input is held as an untyped view so that fields and areas
// can share a row, and `frame` says how to dress it.
struct Slot {
    char const* caption;
    vorn::AnyView input;
    // Called on every render of the sheet with a copy of the view, so it has to build a new
    // element each time. It must also suit the view's real type: framed and invalid_frame turn it
    // back into a TextField, so text areas go with bare.
    std::function<vorn::AnyElement(vorn::AnyView, vorn::App&)> frame;
};

// Lays the slots out as a column of rows. It holds handles to inputs that were made and configured
// beforehand, and keeps no input state itself.
struct Sheet {
    std::vector<std::vector<Slot>> rows;

    vorn::AnyElement render(vorn::Window&, vorn::Context<Sheet>& cx)
    {
        theme::Theme const& theme = theme::ActiveTheme::theme(cx);
        theme::Palette const& palette = theme.palette();
        vorn::Div page = type_style(vorn::div(), theme::type_scale::body, theme)
                             .size_full()
                             .flex()
                             .flex_col()
                             .gap(rems(1.0f))
                             .p(rems(1.0f))
                             .bg(palette.app_background)
                             .text_color(palette.text);
        for (auto const& row : rows) {
            vorn::Div line = vorn::div().flex().gap(rems(1.0f));
            for (auto const& slot : row) {
                // The builder calls consume the div, so it is moved out and assigned back for each
                // slot. The fixed slot width lines the columns up across rows, and the hover
                // position in sheet() is worked out from it.
                line = std::move(line).child(
                    vorn::div()
                        .w(px(168))
                        .flex()
                        .flex_col()
                        .gap(rems(0.375f))
                        .child(type_style(vorn::div(), theme::type_scale::caption, theme)
                                   .text_color(palette.text_muted)
                                   .child(util::SharedString(std::string_view(slot.caption))))
                        .child(slot.frame(slot.input, cx.app())));
            }
            page = std::move(page).child(std::move(line));
        }
        return vorn::into_any_element(std::move(page));
    }
};

// Recovers the typed entity from the untyped view, because Input wraps a TextField. Use it only
// for slots whose view was made from one.
vorn::AnyElement framed(vorn::AnyView view, vorn::App&)
{
    auto field = vorn::Entity<TextField>(view.entity());
    return vorn::into_any_element(input::Input(field));
}

// The invalid state is set in two places: on the input for its frame and on the form row for its
// message. Hint and error are both given, so the picture also records how the row treats the two
// together.
vorn::AnyElement invalid_frame(vorn::AnyView view, vorn::App&)
{
    input::Input in(vorn::Entity<TextField>(view.entity()));
    in.invalid = true;
    field::Field row("Email", vorn::into_any_element(std::move(in)));
    row.hint = util::SharedString("We never share it.");
    row.error = util::SharedString("That address has no @.");
    return vorn::into_any_element(std::move(row));
}

// Shows the view as it is, with no input frame around it. The text areas use this.
vorn::AnyElement bare(vorn::AnyView view, vorn::App&) { return vorn::into_any_element(std::move(view)); }

// Draws two different sheets through one helper. The large one shows the states side by side with
// a selected field focused, and the small one focuses a field without a selection so that its
// caret shows.
class TextInputsGolden : public vorn_linux::testing::GlTest {
protected:
    TextInputsGolden() { golden_dir_ = "tests/gl/golden"; }

    // Builds the sheet's inputs, focuses the one `focus` picks and hovers `hover`, and draws.
    vorn_linux::testing::Rendered sheet(bool dark, bool caret_sheet)
    {
        // The embedded icons, so that the resize grip draws.
        auto assets = std::make_shared<icon::Assets>();
        // The caret sheet has one row, the other has four. Adding a row means raising the height
        // as well, and the stored pictures change with it.
        float const height = caret_sheet ? 220.0f : 560.0f;
        vorn_linux::testing::Sheet window(*renderer_, {px(sheet_width), px(height)}, "../vorn_linux/text/tests/fonts/fonts.conf",
                                          [&](vorn::App& app) {
                                              // The icons and the theme are installed while the
                                              // app is being set up, before any view exists, so
                                              // the first frame already finds both.
                                              app.set_asset_source(assets);
                                              theme::Theme theme{theme::Palette::light(), theme::Palette::dark(),
                                                                 theme::Faces::resolve(app.text_system()->all_font_names())};
                                              theme.is_dark = dark;
                                              app.set_global(std::move(theme));
                                          });
        vorn::TestAppContext& cx = window.cx;
        // Makes a field and lets the caller configure it before it becomes the entity's value, so
        // the first frame already shows the wanted state. The context is passed along because some
        // settings, such as disabling, need it.
        auto field = [&](std::function<void(TextField&, vorn::Context<TextField>&)> configure) {
            return cx.new_entity<TextField>([&](vorn::Context<TextField>& c) {
                TextField f("field", c);
                configure(f, c);
                return f;
            });
        };
        // The same for text areas. No context is passed, since none of the settings used here
        // needs one.
        auto area = [&](std::function<void(TextArea&)> configure) {
            return cx.new_entity<TextArea>([&](vorn::Context<TextArea>& c) {
                TextArea a("area", c);
                configure(a);
                return a;
            });
        };
        // Set in both branches below, but applied only after the sheet has been drawn once.
        std::optional<vorn::FocusHandle> focus;
        std::vector<std::vector<Slot>> rows;
        if (!caret_sheet) {
            // Made ahead of the rows because its focus handle is needed as well as its view. The
            // range 0 to 7 selects "Chapter" and leaves " one" plain.
            auto selected = field([](TextField& f, auto&) {
                f.content.replace(0, 0, "Chapter one");
                f.content.select(0, 7);
            });
            // Copies the handle out of the entity, so it can be used later without reaching into
            // the field again.
            focus = cx.update_entity(selected, [](TextField& f, auto&) { return f.focus_handle; });
            rows = {
                {{"Resting", vorn::AnyView(field([](TextField& f, auto&) { f.content.replace(0, 0, "The lighthouse"); })), framed},
                 {"Hovered", vorn::AnyView(field([](TextField& f, auto&) { f.content.replace(0, 0, "Second winter"); })), framed},
                 {"Selected", vorn::AnyView(selected), framed},
                 {"Placeholder", vorn::AnyView(field([](TextField& f, auto&) { f.placeholder = "Search pages"; })), framed}},
                {{"Template tail", vorn::AnyView(field([](TextField& f, auto&) {
                      // The four characters typed below take the place of "DD/M", which leaves
                      // "M/YYYY" as the tail to draw.
                      f.format_template = util::SharedString("DD/MM/YYYY");
                      f.content.replace(0, 0, "12/0");
                  })), framed},
                 {"Secret", vorn::AnyView(field([](TextField& f, auto&) {
                      // secret() is called on an rvalue and hands the field back, so the field is
                      // moved out and assigned to itself before its content goes in.
                      f = std::move(f).secret();
                      f.content.replace(0, 0, "hunter2");
                  })), framed},
                 {"Composing", vorn::AnyView(field([](TextField& f, auto&) {
                      f.content.replace(0, 0, "Han ");
                      // Offset 4 is the end of "Han " with its space. The range is empty, so the
                      // composed text is added there and replaces nothing.
                      f.content.compose(4, 4, "\xEA\xB0\x80", std::nullopt);
                  })), framed},
                 {"Read-only", vorn::AnyView(field([](TextField& f, auto&) {
                      f.read_only = true;
                      f.content.replace(0, 0, "orlith-42");
                  })), framed}},
                {{"Disabled", vorn::AnyView(field([](TextField& f, vorn::Context<TextField>& c) {
                      f.content.replace(0, 0, "Locked");
                      // Disabling goes through a method that takes the context, which is why this
                      // lambda names that parameter while the others leave it unused.
                      f.set_disabled(true, c);
                  })), framed},
                 {"Invalid form field", vorn::AnyView(field([](TextField& f, auto&) { f.content.replace(0, 0, "writer.example"); })), invalid_frame}},
                {{"Area, input fill", vorn::AnyView(area([](TextArea& a) {
                      a.resizable = true;
                      a.content.replace(0, 0, "A keeper's log, kept in pencil and in salt.");
                  })), bare},
                 {"Clear, 3 rows", vorn::AnyView(area([](TextArea& a) {
                      a.fill = text_area::TextAreaFill::Clear;
                      a.height = text_area::Rows{3};
                      // The content stays empty so that the placeholder shows, which leaves the
                      // height to come from the fixed three rows.
                      a.placeholder = "Describe the scene";
                  })), bare},
                 {"Sunken, tall", vorn::AnyView(area([](TextArea& a) {
                      a.fill = text_area::TextAreaFill::Sunken;
                      a.height = text_area::Tall{};
                      a.resizable = true;
                      a.content.replace(0, 0, "Tide tables\nLamp oil\nLetters");
                  })), bare},
                 {"Grow 1 to 3", vorn::AnyView(area([](TextArea& a) {
                      // The sentence is far too long for one row in a 168-pixel slot, so the area
                      // has to grow beyond its minimum for the picture to be right.
                      a.height = text_area::Grow{1, 3};
                      a.content.replace(0, 0, "Grows with what is written, up to three rows, then scrolls.");
                  })), bare}},
            };
        } else {
            auto caret = field([](TextField& f, auto&) {
                // Nothing is selected, unlike in the focused field of the other sheet, so focus
                // shows as a caret and not as a highlight.
                f.content.replace(0, 0, "Caret after this");
            });
            focus = cx.update_entity(caret, [](TextField& f, auto&) { return f.focus_handle; });
            rows = {{{"Focused with caret", vorn::AnyView(caret), framed},
                     {"Area", vorn::AnyView(area([](TextArea& a) {
                          a.content.replace(0, 0, "First line of the note\nand the second");
                      })), bare}}};
        }
        // The rows are copied into the view, but the copies refer to the same input entities, so
        // the focus handle taken earlier still belongs to a field on this sheet.
        auto sheet = cx.new_entity<Sheet>([&](vorn::Context<Sheet>&) { return Sheet{rows}; });
        window.with_window([&](vorn::Window& w, vorn::App& app) {
            // The window is given the atlas of the renderer that later draws it, so the glyphs and
            // icons it places are found there. This must come before the first draw.
            w.set_sprite_atlas(renderer_->sprite_atlas());
            w.set_root(vorn::AnyView(sheet));
            // The first frame puts the fields in the window before one of them is focused. The
            // focused look then appears in the present() further down.
            w.draw_and_present(app);
            if (focus) {
                w.input()->focus(*focus, app);
            }
        });
        // The second slot begins at 200, that is 16 of padding plus 184 for one slot and its gap.
        // The pointer goes 40 further in, to 240, and low enough to clear the caption. The caret
        // sheet needs no hover.
        if (!caret_sheet) {
            // Over the second field's frame.
            window.platform->simulate_input(vorn::MouseMoveEvent{vorn::point(px(16 + 184 + 40), px(50)), std::nullopt, {}});
        }
        // Draws the frame that is compared, now with both focus and hover applied.
        window.present();
        return window.render(*this);
    }
};

TEST_F(TextInputsGolden, FieldsAndAreasInLightAndDark)
{
    // The first argument picks the palette and the second the sheet. Each call builds its inputs
    // again, so the pictures share no state.
    expect_golden("text_inputs_light", sheet(false, false), 6);
    expect_golden("text_inputs_dark", sheet(true, false), 6);
}

TEST_F(TextInputsGolden, AFocusedFieldShowsItsCaret)
{
    expect_golden("text_input_caret_light", sheet(false, true), 6);
    expect_golden("text_input_caret_dark", sheet(true, true), 6);
}

}  // namespace
}  // namespace ui::text_inputs_golden
