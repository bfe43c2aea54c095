// The kit's controls as they draw, through the real text system, the real pictures and the
// renderer: a row per control, a column per state (at rest, under the pointer, pressed, focused
// from the keyboard, disabled, then loading, toggled, selected or expanded where the control has
// them), and a sheet of every icon at 14 pixels; in the light and the dark palette.
//
// Only one control can be under the pointer, pressed or focused at a time, so each such cell is
// drawn in a frame of its own and its pixels are laid over the sheet at rest.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/check_mark.h"
#include "ui/chrome_button.h"
#include "ui/disclosure.h"
#include "ui/focus.h"
#include "ui/icon/assets.h"
#include "ui/icon/icon.h"
#include "ui/icon_button.h"
#include "ui/link_text.h"
#include "ui/select.h"
#include "ui/switch.h"
#include "ui/tool_button.h"
#include "ui/tooltip.h"
#include "ui/type_styled.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/elements/canvas.h"
#include "vorn/elements/text.h"
#include "vorn/input/keystroke.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "vorn_linux/gpu/tests/gl/sheet_fixture.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace ui::controls_golden {
namespace {

using vorn::px;
using vorn::rems;

// Draws sheets of the kit's controls and icons and compares them with golden images. `rows()`
// describes the cells, `Sheet` lays them out and records where each was drawn, and
// `ControlsGolden::draw` sets up a window and hands its caller a function that renders a frame.
// `ControlsGolden::controls` takes one frame at rest, then brings the cells that need it into
// their state one by one and copies their pixels over the first frame. Cells are known by a
// running number, counted in the same order in `Sheet::render` and in `controls`; the two must
// stay in step.
enum class State { Rest, Hovered, Pressed, Focused, Other };

// A control drawn with the id it is given; `state` says how the sheet puts it in its state, the
// other states are the control's own (disabled, loading, ...).
struct Cell {
    char const* caption;
    State state;
    // Called again for every frame, with the same id for the same cell, so it has to make a new
    // control each time.
    std::function<vorn::AnyElement(vorn::ElementId, vorn::Window&, vorn::App&)> build;
};

struct Row {
    char const* name;
    std::vector<Cell> cells;
};

// Turns a control type, its constructor arguments after the id and a setter into a cell. Setter
// and arguments are copied into the builder, which uses them anew in each frame; `render` then
// consumes the control.
template <typename Control, typename... Args>
Cell cell(char const* caption, State state, std::function<void(Control&)> set, Args... args)
{
    return {caption, state, [set, args...](vorn::ElementId id, vorn::Window& window, vorn::App& app) {
                Control control(std::move(id), args...);
                // The controls that take their palette from their owner take the theme's.
                if constexpr (requires { control.dark = true; }) {
                    // Applied before `set`, so a cell's own setter has the last word.
                    control.dark = theme::ActiveTheme::theme(app).is_dark;
                }
                set(control);
                return std::move(control).render(window, app);
            }};
}

// The usual states of a control that takes focus (disabled where it can be), then its extras.
template <typename Control, typename... Args>
std::vector<Cell> states(std::function<void(Control&)> set, std::vector<Cell> extras, Args... args)
{
    std::vector<Cell> cells{
        cell<Control>("rest", State::Rest, set, args...),
        cell<Control>("hovered", State::Hovered, set, args...),
        cell<Control>("pressed", State::Pressed, set, args...),
        cell<Control>("focused", State::Focused, set, args...),
    };
    // Decided at compile time: a control type without a `disabled` field simply gets no such cell.
    if constexpr (requires(Control& c) { c.disabled = true; }) {
        auto disabled = [set](Control& c) {
            set(c);
            // Comes after the common setter, so nothing set there can undo it.
            c.disabled = true;
        };
        cells.push_back(cell<Control>("disabled", State::Other, std::function<void(Control&)>(disabled), args...));
    }
    // The extras go last, which keeps the usual states in the same columns from row to row.
    cells.insert(cells.end(), extras.begin(), extras.end());
    return cells;
}

// A handler without effect, so that a control is drawn as one that can be clicked while the clicks
// made for the pressed cells change nothing on the sheet.
ui::press::ClickHandler nothing()
{
    return [](vorn::ClickEvent const&, vorn::Window&, vorn::App&) {};
}

std::vector<Row> rows()
{
    using button::Button;
    using icon::IconName;
    // For a button variant: the usual states with the given label, followed by the extras passed
    // in.
    auto variant = [](button::ButtonVariant v, std::vector<Cell> extras, char const* label) {
        return states<Button>([v](Button& b) { b.variant = v; b.on_click = nothing(); }, std::move(extras), util::SharedString(std::string_view(label)));
    };
    // The icon, tool and window buttons list their cells one by one below, without a focused one,
    // so this makes a single cell and not a whole set.
    auto icon_button = [](std::function<void(icon_button::IconButton&)> set, char const* caption, State state) {
        return cell<icon_button::IconButton>(caption, state, [set](icon_button::IconButton& b) { b.on_click = nothing(); set(b); },
                                             util::SharedString("Bold"), IconName::Bold);
    };
    auto tool_button = [](std::function<void(tool_button::ToolButton&)> set, char const* caption, State state) {
        return cell<tool_button::ToolButton>(caption, state, [set](tool_button::ToolButton& b) {
            b.leading_icon = IconName::Outline;
            b.on_click = nothing();
            set(b);
        }, util::SharedString("Outline"));
    };
    auto chrome_button = [](std::function<void(chrome_button::ChromeButton&)> set, char const* caption, State state) {
        return cell<chrome_button::ChromeButton>(caption, state, [set](chrome_button::ChromeButton& b) { b.on_click = nothing(); set(b); },
                                                 util::SharedString("Sidebar"), IconName::Sidebar);
    };
    // Generic, so the same lambda serves as the empty setter of all three button types.
    auto none = [](auto&) {};
    auto switch_cells = [](bool on) {
        auto set = [](switch_::Switch& s) {
            s.on_change = std::make_shared<std::function<void(bool const&, vorn::Window&, vorn::App&)>>([](bool const&, vorn::Window&, vorn::App&) {});
        };
        // `on` is handed to the constructor after the label, so the off and on rows differ in that
        // argument alone.
        return states<switch_::Switch>(set, {}, util::SharedString("Spelling"), on);
    };
    auto check = [](char const* caption, bool checked, bool disabled) {
        // The id goes unused and the state is `Other`, so check marks appear as drawn in the frame
        // at rest.
        return Cell{caption, State::Other, [checked, disabled](vorn::ElementId, vorn::Window& window, vorn::App& app) {
                        return check_mark::CheckMark{checked, disabled, std::nullopt}.render(window, app);
                    }};
    };
    auto links = [](char const* caption, State state) {
        return Cell{caption, state, [](vorn::ElementId id, vorn::Window& window, vorn::App& app) {
                        auto go = std::make_shared<std::function<void(vorn::Window&, vorn::App&)>>([](vorn::Window&, vorn::App&) {});
                        // The no-break space keeps "See" and "Terms" on one line. The box is 96
                        // pixels wide and the pointer is sent to its middle, so the hovered cell
                        // is pointed at 48 pixels from the left; text or width changes have to
                        // keep the link there.
                        return vorn::into_any_element(vorn::div().w(px(96)).child(
                            link_text::LinkText(std::move(id)).text("See\u00a0").link("Terms", go).render(window, app)));
                    }};
    };
    // The order here fixes the cells' numbers and the layout of the golden images, so a row or
    // cell added in the middle moves everything after it.
    return {
        {"Primary", variant(button::ButtonVariant::Primary,
                            {cell<Button>("loading", State::Other, [](Button& b) { b.variant = button::ButtonVariant::Primary; b.loading = true; }, util::SharedString("Save"))},
                            "Save")},
        {"Secondary", variant(button::ButtonVariant::Secondary,
                              {cell<Button>("toggled", State::Other, [](Button& b) { b.backdrop = button::ButtonBackdrop::Track; b.toggled = true; }, util::SharedString("Cancel")),
                               cell<Button>("untoggled", State::Other, [](Button& b) { b.backdrop = button::ButtonBackdrop::Track; b.toggled = false; }, util::SharedString("Cancel"))},
                              "Cancel")},
        {"Ghost", variant(button::ButtonVariant::Ghost, {}, "Skip")},
        {"Danger", variant(button::ButtonVariant::Danger, {}, "Delete")},
        {"Icon button",
         {icon_button(none, "rest", State::Rest), icon_button(none, "hovered", State::Hovered), icon_button(none, "pressed", State::Pressed),
          icon_button([](auto& b) { b.disabled = true; }, "disabled", State::Other), icon_button([](auto& b) { b.toggled = true; }, "toggled", State::Other),
          icon_button([](auto& b) { b.primary = true; b.circular = true; }, "primary", State::Other),
          icon_button([](auto& b) { b.tone = icon_button::IconButtonTone::Raised; }, "raised", State::Other)}},
        {"Tool button",
         {tool_button(none, "rest", State::Rest), tool_button(none, "hovered", State::Hovered), tool_button(none, "pressed", State::Pressed),
          tool_button([](auto& b) { b.disabled = true; }, "disabled", State::Other), tool_button([](auto& b) { b.selected = true; }, "selected", State::Other),
          tool_button([](auto& b) { b.trailing_icon = IconName::ChevronDown; b.expanded = true; }, "expanded", State::Other)}},
        {"Window button",
         {chrome_button(none, "rest", State::Rest), chrome_button(none, "hovered", State::Hovered), chrome_button(none, "pressed", State::Pressed),
          chrome_button([](auto& b) { b.disabled = true; }, "disabled", State::Other), chrome_button([](auto& b) { b.selected = true; }, "selected", State::Other)}},
        {"Switch off", switch_cells(false)},
        {"Switch on", switch_cells(true)},
        {"Check mark", {check("unchecked", false, false), check("checked", true, false), check("disabled", true, true)}},
        {"Link text", {links("rest", State::Rest), links("hovered", State::Hovered)}},
        {"Disclosure", states<disclosure::Disclosure>([](disclosure::Disclosure& d) { d.on_toggle = nothing(); },
                                                      {cell<disclosure::Disclosure>("expanded", State::Other, [](disclosure::Disclosure& d) {
                                                           d.open = true;
                                                           // The content is an element of this one frame; the
                                                           // builder makes it again for the next.
                                                           d.content.push_back(vorn::into_any_element(vorn::div().child("Saved at 10:42")));
                                                       }, util::SharedString("Details"))},
                                                      util::SharedString("Details"))},
        {"Select", states<select::Select>([](select::Select& s) { s.on_click = nothing(); },
                                          {cell<select::Select>("open", State::Other, [](select::Select& s) { s.open = true; }, util::SharedString("Font"), util::SharedString("Serif"))},
                                          util::SharedString("Font"), util::SharedString("Serif"))},
    };
}

// The sheet; each cell that needs its own frame records where it was drawn and, when it is
// focused, the tab stop it shows.
struct Sheet {
    std::vector<Row> rows;
    // Boxes of the controls by cell number, without their captions. Filled while a frame is drawn,
    // so there is nothing to read before the first one.
    std::vector<vorn::Bounds<vorn::Pixels>> drawn;
    // One entry per cell, under the same numbers as `drawn`; empty unless the cell's state is
    // `Focused`.
    std::vector<std::optional<vorn::FocusHandle>> stops;
    std::optional<vorn::FocusHandle> root;
    std::optional<vorn::Entity<tooltip::Tooltip>> tooltip;

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Sheet>& cx)
    {
        vorn::App& app = cx.app();
        theme::Theme const& theme = theme::ActiveTheme::theme(app);
        theme::Palette const& palette = theme.palette();
        // Root handle and tooltip are made in the first render and kept, since the focus returns
        // to this root between cells.
        if (!root) {
            root = app.focus_handle();
            tooltip = app.new_entity<tooltip::Tooltip>([](auto&) { return tooltip::Tooltip("Bold (Ctrl+B)"); });
        }
        // Rebuilt by appending, so it must start empty; `drawn` is written by index instead and
        // needs no clearing.
        stops.clear();
        vorn::Div page = type_style(vorn::div(), theme::type_scale::body, theme)
                             .track_focus(*root)
                             .size_full()
                             .flex()
                             .flex_col()
                             .gap(rems(0.25f))
                             .p(rems(0.75f))
                             .bg(palette.app_background)
                             .text_color(palette.text);
        // Runs on across the rows without starting again, which makes it both the cell's number
        // and part of its element id.
        std::size_t k = 0;
        for (Row const& row : rows) {
            vorn::Div line = vorn::div().flex().items_center().gap(rems(0.75f)).child(
                type_style(vorn::div(), theme::type_scale::caption, theme).w(px(90)).text_color(palette.text_muted).child(util::SharedString(std::string_view(row.name))));
            for (Cell const& c : row.cells) {
                vorn::ElementId id = vorn::ElementId::named_integer("cell", k);
                std::optional<vorn::FocusHandle> stop;
                if (c.state == State::Focused) {
                    // Asks with the very id the control is about to get, so that focusing this
                    // handle focuses the control. It has to happen before the id is moved into
                    // `build`.
                    stop = tab_stop(id, window, app);
                }
                stops.push_back(stop);
                // A copy for the canvas callback, which runs during drawing, when `k` has long
                // moved on.
                auto const at = k;
                line = std::move(line).child(
                    vorn::div()
                        .relative()
                        .flex()
                        .flex_col()
                        .items_start()
                        .gap(rems(0.25f))
                        .w(px(96))
                        .child(type_style(vorn::div(), theme::type_scale::caption, theme).text_color(palette.text_muted).child(util::SharedString(std::string_view(c.caption))))
                        .child(vorn::div().relative().flex().child(c.build(std::move(id), window, app)).child(
                            vorn::canvas([this, at](vorn::Bounds<vorn::Pixels> b, vorn::Window&, vorn::App&) {
                                // Grows the list only as far as this cell needs and never shrinks
                                // it. The canvas fills the box around the control, so `b` is that
                                // box in window coordinates.
                                drawn.resize(std::max(drawn.size(), at + 1));
                                drawn[at] = b;
                                // A canvas passes this value on to its paint step, which draws
                                // nothing here.
                                return 0;
                            }, [](vorn::Bounds<vorn::Pixels>, int, vorn::Window&, vorn::App&) {}).absolute().inset(px(0)))));
                ++k;
            }
            page = std::move(page).child(std::move(line));
        }
        // The tooltip's line lies outside the numbered cells: it has no entry in `drawn` or
        // `stops` and is only part of the frame at rest.
        page = std::move(page).child(vorn::div().flex().items_center().gap(rems(0.75f))
                                         .child(type_style(vorn::div(), theme::type_scale::caption, theme).w(px(90)).text_color(palette.text_muted).child("Tooltip"))
                                         .child(vorn::AnyView(*tooltip)));
        return vorn::into_any_element(focus_navigation(std::move(page)));
    }
};

// Every icon at 14 pixels, in their order, 24 to a line.
struct Icons {
    vorn::AnyElement render(vorn::Window&, vorn::Context<Icons>& cx)
    {
        theme::Palette const& palette = theme::ActiveTheme::theme(cx.app()).palette();
        vorn::Div grid = vorn::div().size_full().flex().flex_wrap().content_start().gap(px(10)).p(px(12)).bg(palette.app_background);
        for (icon::IconName name : icon::all_icons) {
            // The size is in rems: 0.875 of 16 pixels is 14.
            grid = std::move(grid).child(icon::Icon{name, 0.875f, palette.text});
        }
        return vorn::into_any_element(std::move(grid));
    }
};

constexpr int sheet_width = 900;
constexpr int sheet_height = 800;
// An icon and its gap take 14 + 10 = 24 pixels. The padding adds 12 on both sides, and the last
// icon has no gap after it: 24 - 10 = 14. That makes 590, just enough for 24 icons in a line.
constexpr int icons_width = 24 * 24 + 14;
// Counted the same way: 6 lines give 158 pixels and room for 144 icons. More than that need
// another line here.
constexpr int icons_height = 6 * 24 + 14;

class ControlsGolden : public vorn_linux::testing::GlTest {
protected:
    ControlsGolden() { golden_dir_ = "tests/gl/golden"; }

    // Shows `view` in a window of the given size and returns what `drive` returns. `drive` gets
    // the app context, the platform window for sending input, the view's entity, `frame` to render
    // the current state, and `with_window`.
    template <typename View, typename Drive>
    vorn_linux::testing::Rendered draw(bool dark, int width, int height, View view, Drive drive)
    {
        vorn_linux::testing::Sheet window(*renderer_, {px(float(width)), px(float(height))}, "../vorn_linux/text/tests/fonts/fonts.conf",
                                          [&](vorn::App& app) {
                                              app.set_asset_source(std::make_shared<icon::Assets>());
                                              // Nothing moves: the loading spinner stands still and the tooltip is shown at once.
                                              app.reduced_motion = true;
                                              // The faces are chosen from the fonts the text
                                              // system offers, which are those of the
                                              // configuration named above.
                                              theme::Theme theme{theme::Palette::light(), theme::Palette::dark(),
                                                                 theme::Faces::resolve(app.text_system()->all_font_names())};
                                              theme.is_dark = dark;
                                              app.set_global(std::move(theme));
                                          });
        vorn::TestAppContext& cx = window.cx;
        // Focus belongs to an active window, so this comes before any cell is focused.
        cx.platform().set_active_window(window.handle);
        // The view moves into the entity; from here on it is reached only through `entity`, which
        // is why `controls` reads the recorded boxes from there.
        auto entity = cx.new_entity<View>([&](vorn::Context<View>&) { return std::move(view); });
        auto with_window = [&](auto f) { window.with_window(f); };
        window.show(vorn::AnyView(entity));
        auto frame = [&] {
            // Marks the view as changed, so the next drawing renders it again even when nothing
            // else has.
            cx.update_entity(entity, [](View&, vorn::Context<View>& c) { c.notify(); });
            with_window([&](vorn::Window& window, vorn::App& app) {
                window.run_next_frame_callbacks(app);
                window.draw_and_present(app);
            });
            // The pictures load in the background and ask for one more frame.
            cx.run_until_parked();
            // Drawn a second time because the first frame may still lack pictures that finished
            // loading only while the app ran until parked.
            with_window([&](vorn::Window& window, vorn::App& app) {
                window.run_next_frame_callbacks(app);
                window.draw_and_present(app);
            });
            // `window` is the sheet fixture again here; the lambdas above use the same name for
            // the app's window.
            return window.render(*this);
        };
        return drive(cx, *window.platform, entity, frame, with_window);
    }

    vorn_linux::testing::Rendered controls(bool dark)
    {
        return draw(dark, sheet_width, sheet_height, Sheet{rows(), {}, {}, {}, {}}, [](vorn::TestAppContext& cx, vorn::TestPlatformWindow& platform, vorn::Entity<Sheet> sheet, auto frame, auto with_window) {
            // A spot in the page's padding, over no control, where the pointer rests between
            // cells.
            vorn::Point<vorn::Pixels> const away{px(2), px(2)};
            // Must come first: it supplies the pixels the others are laid over, and drawing it
            // fills `drawn`, which the steps below read.
            vorn_linux::testing::Rendered composite = frame();
            // Lays the cell's box, and a margin for its ring and shadow, from `image` over the sheet.
            auto lay = [&](std::size_t k, vorn_linux::testing::Rendered const& image) {
                vorn::Bounds<vorn::Pixels> const b = cx.read_entity(sheet, [&](Sheet const& s, vorn::App&) { return s.drawn.at(k); });
                // The box grows by 6 pixels on each side and is cut off at the sheet's edges, so
                // the copy below stays inside both images.
                int const x0 = std::max(0, int(b.origin.x.value) - 6), y0 = std::max(0, int(b.origin.y.value) - 6);
                int const x1 = std::min(sheet_width, int(b.origin.x.value + b.size.width.value) + 6);
                int const y1 = std::min(sheet_height, int(b.origin.y.value + b.size.height.value) + 6);
                for (int y = y0; y < y1; ++y) {
                    // Pixels are stored line by line with 4 bytes each: for x0 = 100 and y = 2 the
                    // copy starts at byte (2 * 900 + 100) * 4 = 7600. Both images have the sheet's
                    // size, so one offset serves both.
                    std::size_t const from = (std::size_t(y) * sheet_width + std::size_t(x0)) * 4;
                    std::copy_n(image.rgba.begin() + std::ptrdiff_t(from), (x1 - x0) * 4, composite.rgba.begin() + std::ptrdiff_t(from));
                }
            };
            // The cells' states in one flat list, row after row as `render` numbers them, so
            // `kinds[k]` belongs to `drawn[k]` and `stops[k]`.
            std::vector<State> kinds;
            for (Row const& row : cx.read_entity(sheet, [](Sheet const& s, vorn::App&) { return s.rows; })) {
                for (Cell const& c : row.cells) {
                    kinds.push_back(c.state);
                }
            }
            for (std::size_t k = 0; k < kinds.size(); ++k) {
                // These cells already look right in the frame at rest.
                if (kinds[k] == State::Rest || kinds[k] == State::Other) {
                    continue;
                }
                vorn::Bounds<vorn::Pixels> const b = cx.read_entity(sheet, [&](Sheet const& s, vorn::App&) { return s.drawn.at(k); });
                vorn::Point<vorn::Pixels> const centre{b.origin.x + b.size.width / 2.0f, b.origin.y + b.size.height / 2.0f};
                if (kinds[k] == State::Hovered) {
                    platform.simulate_input(vorn::MouseMoveEvent{centre, std::nullopt, {}});
                    lay(k, frame());
                    // Takes the pointer off again before the next cell, whose frame must show only
                    // its own state.
                    platform.simulate_input(vorn::MouseMoveEvent{away, std::nullopt, {}});
                } else if (kinds[k] == State::Pressed) {
                    platform.simulate_input(vorn::MouseMoveEvent{centre, std::nullopt, {}});
                    platform.simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), centre, {}, 1, false});
                    // Rendered between press and release, the only time the control shows as
                    // pressed.
                    lay(k, frame());
                    // Releasing over the control completes a click, so its handler runs; the
                    // handlers given in `rows()` do nothing, and the sheet stays as it was.
                    platform.simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), centre, {}, 1});
                    platform.simulate_input(vorn::MouseMoveEvent{away, std::nullopt, {}});
                } else {
                    // Focus from the keyboard: the stop is given the focus, and a key that does
                    // nothing says the keyboard is in use.
                    auto const stop = cx.read_entity(sheet, [&](Sheet const& s, vorn::App&) { return s.stops.at(k); });
                    // Only focused cells get to this branch, and `Sheet::render` stored a handle
                    // for exactly those, so `stop` is not empty.
                    with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(*stop, app); });
                    platform.simulate_input(vorn::KeyDownEvent{*vorn::Keystroke::parse("f12"), false, false});
                    platform.simulate_input(vorn::KeyUpEvent{*vorn::Keystroke::parse("f12")});
                    lay(k, frame());
                    auto const root = cx.read_entity(sheet, [](Sheet const& s, vorn::App&) { return *s.root; });
                    // Gives the focus back to the root, so that this cell's ring is gone when the
                    // next cell is drawn.
                    with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(root, app); });
                }
            }
            return composite;
        });
    }

    vorn_linux::testing::Rendered icons(bool dark)
    {
        // Icons have no states to go through, so a single call of `frame` is the whole picture.
        return draw(dark, icons_width, icons_height, Icons{}, [](auto&, auto&, auto, auto frame, auto) { return frame(); });
    }
};

TEST_F(ControlsGolden, EveryControlInEachOfItsStatesInLightAndDark)
{
    // Light and dark are drawn in windows of their own with a new `Sheet` each, so no focus or
    // pointer position carries over from one to the other.
    expect_golden("controls_sheet_light", controls(false), 6);
    expect_golden("controls_sheet_dark", controls(true), 6);
}

TEST_F(ControlsGolden, EveryIconAt14PixelsInLightAndDark)
{
    expect_golden("icons_sheet_light", icons(false), 6);
    expect_golden("icons_sheet_dark", icons(true), 6);
}

}  // namespace
}  // namespace ui::controls_golden
