// A window of the framework on the X11 desktop: its own title bar (drag it to move the window),
// a few styled boxes, text, a field that shows what is typed into it behind a blinking caret, a
// button that keeps the line, a slider for the field's text size and a "Line" menu that keeps or
// clears the line. Tab moves the focus between the field and the button; a screen reader sees all
// of it and can move the slider and choose from the menu.
//
//   window_example [--quit-after SECONDS]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "util/fatal.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/a11y/a11y_node.h"
#include "vorn/application/application.h"
#include "vorn/base/runtime.h"
#include "vorn/elements/canvas.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/platform/window_options.h"
#include "vorn/text/text_system.h"
#include "vorn/window/window.h"
#include "vorn/window_input/input_handler.h"
#include "vorn/window_input/window_input.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/text/carried_fonts.h"

namespace {

using namespace vorn;

// What the field holds; the window's text input types into it.
struct Field {
    // UTF-8 bytes. FieldInput appends to them, the menu's Clear empties them and Example::render
    // draws them, all through handles to one entity.
    std::string text;
};

// The focused field as the platform's text input sees it: typing appends, and the field has no
// composition of its own.
class FieldInput final : public InputHandler {
public:
    // A new FieldInput is made each time the field is painted, so it must hold nothing but the
    // handle; anything that has to last belongs in Field.
    explicit FieldInput(Entity<Field> field) : field_(std::move(field)) {}

    // Reports an empty selection at the end of the text, which agrees with typing that always
    // appends. The platform counts in UTF-16 units and not in bytes: "aé😀" is 7 bytes long but
    // ends at 4, as the last character takes two units.
    std::optional<Utf16Selection> selected_text_range(bool, Window&, App& app) override
    {
        std::size_t const end = util::utf8::utf16_length(app.read_entity(field_).text);
        return Utf16Selection{{end, end}, false};
    }
    // No text is ever marked as being composed, which is also why unmark_text has nothing to undo.
    std::optional<Utf16Range> marked_text_range(Window&, App&) override { return std::nullopt; }
    std::optional<std::string> text_for_range(Utf16Range, std::optional<Utf16Range>&, Window&, App& app) override
    {
        return app.read_entity(field_).text;
    }
    // The range is ignored: whatever is asked for, the text goes to the end, where
    // selected_text_range says the caret is. The change is made through update_entity so that
    // notify() can announce it.
    void replace_text_in_range(std::optional<Utf16Range>, std::string_view text, Window&, App& app) override
    {
        app.update_entity(field_, [&](Field& field, Context<Field>& cx) {
            field.text.append(text);
            cx.notify();
        });
    }
    void replace_and_mark_text_in_range(std::optional<Utf16Range> range, std::string_view text,
                                        std::optional<Utf16Range>, Window& window, App& app) override
    {
        replace_text_in_range(range, text, window, app);
    }
    void unmark_text(Window&, App&) override {}
    // The field keeps no layout of its characters, so neither this method nor the next can
    // translate between text and pixels, and both answer with nothing.
    std::optional<Bounds<Pixels>> bounds_for_range(Utf16Range, Window&, App&) override { return std::nullopt; }
    std::optional<std::size_t> character_index_for_point(Point<Pixels>, Window&, App&) override { return std::nullopt; }

private:
    Entity<Field> field_;
};

// The field's text size, which the slider sets, in whole pixels.
constexpr double smallest_text = 12.0;
// Must stay above smallest_text: the slider divides by the difference, and std::clamp needs its
// bounds in order.
constexpr double largest_text = 20.0;
// The knob stays inside the track, so its left edge travels 120 - 14 = 106 pixels. Eight steps
// from 12 to 20 share that way, which makes 13.25 pixels a step.
constexpr float slider_width = 120.0f;
constexpr float knob_size = 14.0f;

// Rounds to a whole pixel and then holds the result within the limits: 17.6 becomes 18 and 30
// becomes 20. Both ways of setting the size, pointer and assistive technology, pass through here.
double text_size_within(double size) { return std::clamp(std::round(size), smallest_text, largest_text); }

// The element's own actions carry no value, so a new value from assistive technology (a slider's
// number, say) is taken at the window, for the node of the element this canvas is drawn in.
template <typename Take>
auto takes_a11y_value(Take take)
{
    // The canvas draws nothing. Its first callback returns a value only because the second one has
    // to be given something; the work is done in the second, while the element is being painted.
    return canvas([](Bounds<Pixels>, Window&, App&) { return true; },
                  [take = std::move(take)](Bounds<Pixels>, bool, Window& window, App&) {
                      // The handler is registered only in frames that build the accessibility
                      // tree, as there is no node to attach it to in the others.
                      if (window.a11y.building()) {
                          // The top of the id stack is the element being painted around this
                          // canvas, so the canvas has to be a descendant of the element with the
                          // id and role, with no other id in between. Elsewhere the action would
                          // be tied to the wrong node.
                          window.on_a11y_action(window.element_id_stack.top_hash(), A11yAction::SetValue,
                                                [take](std::optional<std::string> const& value, Window&, App& app) {
                                                    // A request that brings no value is ignored.
                                                    if (value) {
                                                        take(*value, app);
                                                    }
                                                });
                      }
                  });
}

// The caret shows for half a second and hides for half a second, as a text field's does.
constexpr auto caret_blink_interval = std::chrono::milliseconds(500);

// The window's root view. Its members are the state that outlasts a frame, and render(),
// text_size_slider() and line_menu() build the elements from them. main() fills field, focus and
// save_focus by position, so these three must stay first and in this order.
struct Example {
    Entity<Field> field;
    FocusHandle focus;
    FocusHandle save_focus;
    // Counts how often the line was kept, by the button or by the menu's Keep. Clearing the line
    // doesn't lower it.
    int saved = 0;
    // Flipped by the timer loop in main(). It chooses between "|" and a space after the drawn
    // text; neither ever enters Field::text, so a screen reader is given the typed text alone.
    bool caret_shown = true;
    // Always a whole number from 12 to 20 once the slider has set it, as text_size_within sees to
    // that.
    double text_size = 15.0;
    bool line_menu_open = false;
    // Where the slider's track was last drawn, so that a press on it moves the knob there.
    std::shared_ptr<Bounds<Pixels>> slider_track = std::make_shared<Bounds<Pixels>>();

    // Builds the whole window from the current state. Handlers that change an Example member get
    // the view through a listener or a weak handle and call notify() afterwards, so that the next
    // frame shows the change.
    Div render(Window&, Context<Example>& cx)
    {
        // A reference into the entity, not a copy, so the field must not be updated while this
        // function still uses it.
        std::string const& typed = cx.app().read_entity(field).text;
        Hsla const ink = rgb(0x2b2a28);
        // One card with a coloured bar, a title and a body. The accent is a 0xRRGGBB number, as
        // rgb() takes it.
        auto card = [&](char const* title, char const* body, std::uint32_t accent) {
            return div()
                .flex().flex_col().gap(px(6)).p(px(14)).w(px(190))
                .bg(rgb(0xffffff)).rounded(px(10)).border(px(1)).border_color(rgb(0xe2ddd3))
                .shadow({BoxShadow{rgb(0x000000).opacity(0.12f), {px(0), px(2)}, px(6), px(0), false}})
                .child(div().h(px(4)).w(px(36)).rounded(px(2)).bg(rgb(accent)))
                .child(div().text_size(px(15)).font_weight(600.0f).text_color(ink).child(SharedString(std::string_view(title))))
                .child(div().text_size(px(13)).text_color(rgb(0x6b675f)).child(SharedString(std::string_view(body))));
        };
        // Local copies of the two handles, so that the closures below can hold them by value. They
        // run after render() has returned, and capturing the view itself would tie them to its
        // address.
        Entity<Field> const field_entity = field;
        FocusHandle const focus_handle = focus;
        // Where the caret stands for assistive technology: typing always appends.
        std::size_t const caret = static_cast<std::size_t>(std::count_if(
            typed.begin(), typed.end(), [](char c) { return util::utf8::is_boundary(static_cast<unsigned char>(c)); }));
        // The count picks the wording: 0 gives "Nothing kept yet", 1 gives "1 line kept" and 2
        // gives "2 lines kept".
        std::string const status = saved == 0 ? std::string("Nothing kept yet")
                                              : fmt::format("{} {} kept", saved, saved == 1 ? "line" : "lines");
        return div()
            .size_full().flex().flex_col().bg(rgb(0xf4f1ea)).font_family("Orlith Sans").text_color(ink)
            .capture_key_down([](KeyDownEvent const& event, Window& window, App& app) {
                // Taken in the capture phase, on the way down from the root, so Tab moves the
                // focus before the focused element can treat it as input. Only this key is
                // stopped; all others go on to the field.
                if (event.keystroke.key == "tab") {
                    event.keystroke.modifiers.shift ? window.input()->focus_prev(app) : window.input()->focus_next(app);
                    app.stop_propagation();
                }
            })
            // The title bar the application draws itself: a press on it moves the window, two
            // maximise it.
            .child(div()
                       .id("titlebar")
                       .window_control_area(WindowControlArea::Drag)
                       .flex().items_center().justify_between().h(px(38)).p_x(px(14))
                       .bg(rgb(0xe9e4d8)).border_b(px(1)).border_color(rgb(0xd8d1c2))
                       .child(div().text_size(px(13)).font_weight(600.0f).child("Orlith \u2014 a window of its own"))
                       .child(div().flex().gap(px(8))
                                  .child(div().w(px(12)).h(px(12)).rounded_full().bg(rgb(0xd9a441)))
                                  .child(div().w(px(12)).h(px(12)).rounded_full().bg(rgb(0x5f9e6e)))
                                  .child(div().w(px(12)).h(px(12)).rounded_full().bg(rgb(0xc0564a)))))
            .child(div()
                       .flex().flex_col().gap(px(18)).p(px(24))
                       .child(div().text_size(px(24)).font_weight(700.0f).child("Morning pages"))
                       .child(div().text_size(px(14)).text_color(rgb(0x4a4741)).max_w(px(600)).child(
                           "Every draft starts somewhere. This window is drawn by the GL renderer through an "
                           "EGL surface on an X11 window; its boxes, text and the field below are the "
                           "framework's own elements."))
                       .child(div().flex().gap(px(16))
                                  .child(card("Outline", "Three acts, one turn.", 0x4a7bd0))
                                  .child(card("Characters", "Ana, the lighthouse keeper.", 0xc0564a))
                                  .child(card("Notes", "Rain on the second night.", 0x5f9e6e)))
                       .child(div()
                                  .id("field")
                                  .role(A11yRole::TextInput)
                                  .aria_label("First line")
                                  .aria_value(SharedString(typed))
                                  .aria([caret](AriaProperties& aria) {
                                      // The hint is passed on separately because the drawn one is
                                      // just another text child; the element's value stays empty
                                      // while nothing is typed.
                                      aria.placeholder = SharedString("Type a first line\u2026");
                                      // Start and end are equal, which makes this a caret and not
                                      // a selection. It counts characters, where FieldInput counts
                                      // UTF-16 units.
                                      aria.text_selection = A11yTextSelection{caret, caret};
                                  })
                                  .track_focus(focus_handle)
                                  .flex().items_center().h(px(40)).p_x(px(12)).max_w(px(600))
                                  .bg(rgb(0xffffff)).rounded(px(8)).border(px(2)).border_color(rgb(0x4a7bd0))
                                  .text_size(px(static_cast<float>(text_size)))
                                  .on_mouse_down(MouseButton::left(),
                                                 [focus_handle](MouseDownEvent const&, Window& window, App& app) {
                                                     // Input goes to the field only while its handle has
                                                     // the focus, so a press on the box has to request
                                                     // it.
                                                     window.input()->focus(focus_handle, app);
                                                 })
                                  .child(typed.empty() ? div().text_color(rgb(0x9a958b)).child("Type a first line\u2026")
                                                       : div().child(SharedString(typed + (caret_shown ? "|" : " "))))
                                  .child(canvas([](Bounds<Pixels>, Window&, App&) { return true; },
                                                      [field_entity, focus_handle](Bounds<Pixels>, bool, Window& window,
                                                                                   App& app) {
                                                          // Registered again with each paint, and tied to the
                                                          // focus handle so that typed text reaches this field
                                                          // and not the button. The window takes ownership of
                                                          // the FieldInput; the entity behind it is what
                                                          // carries the text over to the next frame.
                                                          window.input()->handle_input(
                                                              focus_handle, std::make_unique<FieldInput>(field_entity), app);
                                                      })))
                       .child(div()
                                  .flex().items_center().gap(px(12)).max_w(px(600))
                                  .child(div()
                                             .id("save")
                                             .role(A11yRole::Button)
                                             .aria_label("Keep line")
                                             .track_focus(save_focus)
                                             .p_x(px(14)).p_y(px(8)).rounded(px(8)).bg(rgb(0x4a7bd0))
                                             .text_color(rgb(0xffffff)).text_size(px(14)).font_weight(600.0f)
                                             .on_click(cx.template listener<ClickEvent>([](Example& self, ClickEvent const&, Window&,
                                                                      Context<Example>& cx) {
                                                 // Only the count goes up: the text stays in the
                                                 // field and isn't copied anywhere.
                                                 ++self.saved;
                                                 cx.notify();
                                             }))
                                             .child("Keep line"))
                                  .child(div()
                                             .id("status")
                                             .role(A11yRole::Label)
                                             .aria_label(SharedString(status))
                                             .text_size(px(13)).text_color(rgb(0x6b675f))
                                             .child(SharedString(status)))
                                  .child(div().flex_grow())
                                  .child(text_size_slider(cx))
                                  .child(line_menu(cx))));
    }

    // Builds the label and the slider. A press on the track and a value from assistive technology
    // both end in set_size, which changes text_size; the knob, the spoken value and the field's
    // font size all follow from that in the next render.
    Div text_size_slider(Context<Example>& cx)
    {
        // A weak handle, so that the handlers stored in the element tree don't keep the view
        // alive.
        auto self = cx.weak_entity();
        // Captures the handle by value, so each handler below can carry its own copy beyond this
        // call. The result of update() is dropped, as there is no size to set once the view is
        // gone.
        auto const set_size = [self](double size, App& app) {
            (void)self.update(app, [&](Example& example, Context<Example>& cx) {
                example.text_size = text_size_within(size);
                cx.notify();
            });
        };
        // The knob's place as a fraction of its way, from 0 to 1. A size of 15 gives (15 - 12) / 8
        // = 0.375, which puts the knob's left edge at 0.375 * 106 = 39.75 pixels.
        float const along = static_cast<float>((text_size - smallest_text) / (largest_text - smallest_text));
        return div()
            .flex().items_center().gap(px(8))
            .child(div().text_size(px(13)).text_color(rgb(0x6b675f)).child("Text size"))
            .child(div()
                       .id("text-size")
                       .role(A11yRole::Slider)
                       .aria_label("Text size")
                       .aria_value(SharedString(fmt::format("{} pixels", std::lround(text_size))))
                       .aria([&](AriaProperties& aria) {
                           // The same size as in the spoken value, here as a number with its
                           // limits and step, so that assistive technology can work out a new
                           // value to send.
                           aria.numeric_value = text_size;
                           aria.min_numeric_value = smallest_text;
                           aria.max_numeric_value = largest_text;
                           aria.numeric_value_step = 1.0;
                           aria.orientation = A11yOrientation::Horizontal;
                       })
                       .relative().w(px(slider_width)).h(px(knob_size))
                       .on_mouse_down(MouseButton::left(),
                                      [set_size, track = slider_track](MouseDownEvent const& event, Window&, App& app) {
                                          // The knob's way is the drawn width less the knob. The
                                          // lower limit of 1 keeps the division below from being
                                          // one by zero if the track's bounds are still empty.
                                          float const width = std::max(1.0f, track->size.width.value - knob_size);
                                          // Half a knob is taken off so that the knob's centre,
                                          // not its left edge, lands under the pointer. A press 60
                                          // pixels into the track gives (60 - 7) / 106 = 0.5, a
                                          // size of 16.
                                          float const at = (event.position.x.value - track->origin.x.value - knob_size / 2) / width;
                                          // Presses on the outer half knob fall outside 0 to 1 and
                                          // are pulled back to the ends: 3 pixels in gives a
                                          // negative fraction and so the smallest size.
                                          set_size(smallest_text + std::clamp(at, 0.0f, 1.0f) * (largest_text - smallest_text), app);
                                      })
                       .child(div().absolute().left(px(0)).right(px(0)).top(px(knob_size / 2 - 2)).h(px(4))
                                  .rounded(px(2)).bg(rgb(0xd8d1c2)))
                       .child(div().absolute().top(px(0)).left(px(along * (slider_width - knob_size)))
                                  .w(px(knob_size)).h(px(knob_size)).rounded_full().bg(rgb(0x4a7bd0)))
                       .child(canvas([track = slider_track](Bounds<Pixels> bounds, Window&, App&) {
                                         *track = bounds;
                                         return true;
                                     },
                                     [](Bounds<Pixels>, bool, Window&, App&) {})
                                  .absolute().inset(px(0)))
                       .child(takes_a11y_value([set_size](std::string const& value, App& app) {
                           // strtod leaves end at the start of the string when it finds no number,
                           // which tells "abc" apart from a real 0. Text after the number is let
                           // through, so "18 pixels" sets 18.
                           char* end = nullptr;
                           double const size = std::strtod(value.c_str(), &end);
                           // Infinities and NaN are turned away here, since text_size_within can't
                           // bring a NaN into range by comparing it. Finite values beyond the
                           // limits are fine, as they are clamped there.
                           if (end != value.c_str() && std::isfinite(size)) {
                               set_size(size, app);
                           }
                       })));
    }

    // "Line", a menu of what to do with the line, opens upwards over the field.
    Div line_menu(Context<Example>& cx)
    {
        // Makes one entry of the menu. The action is a plain function pointer, so the lambdas
        // passed in can't capture; they reach the state through the Example they are given.
        auto item = [&](char const* id, char const* name, void (*choose)(Example&, App&)) {
            return div()
                .id(ElementId(SharedString(std::string_view(id))))
                .role(A11yRole::MenuItem)
                .aria_label(SharedString(std::string_view(name)))
                .p_x(px(12)).p_y(px(6)).text_size(px(13))
                .hover([](StyleRefinement s) {
                    // Changes only the background and hands the refinement back, so the entry's
                    // other styles stay as they are under the pointer.
                    s.background = solid_background(rgb(0xe9e4d8));
                    return s;
                })
                .on_click(cx.template listener<ClickEvent>([choose](Example& self, ClickEvent const&, Window&, Context<Example>& cx) {
                    // The choice closes the menu, and the one notify() after the action covers
                    // both the closed menu and whatever the action changed in the view.
                    self.line_menu_open = false;
                    choose(self, cx.app());
                    cx.notify();
                }))
                .child(name);
        };
        // The entry that is always visible. It is positioned as relative so that the opened list
        // can be placed against it.
        Div menu = div()
                       .id("line-menu")
                       .role(A11yRole::MenuItem)
                       .aria_label("Line")
                       .aria([&](AriaProperties& aria) { aria.expanded = line_menu_open; })
                       .relative().p_x(px(12)).p_y(px(8)).rounded(px(8)).border(px(1)).border_color(rgb(0xd8d1c2))
                       .text_size(px(14))
                       .on_click(cx.template listener<ClickEvent>([](Example& self, ClickEvent const&, Window&, Context<Example>& cx) {
                           self.line_menu_open = !self.line_menu_open;
                           cx.notify();
                       }))
                       .child("Line");
        // While closed, the list isn't built at all, so its entries take no clicks and don't
        // appear to a screen reader.
        if (!line_menu_open) {
            return menu;
        }
        return std::move(menu).child(
            div()
                .role(A11yRole::Menu)
                .absolute().right(px(0)).bottom(px(40)).w(px(120)).p_y(px(4))
                .bg(rgb(0xffffff)).rounded(px(8)).border(px(1)).border_color(rgb(0xd8d1c2))
                .shadow({BoxShadow{rgb(0x000000).opacity(0.12f), {px(0), px(2)}, px(6), px(0), false}})
                .child(item("line-keep", "Keep", [](Example& self, App&) { ++self.saved; }))
                .child(item("line-clear", "Clear", [](Example& self, App& app) {
                    // The text belongs to the Field entity, so it is changed through an update of
                    // that entity with its own notify(); the one in the entry's click handler is
                    // for the Example.
                    app.update_entity(self.field, [](Field& field, Context<Field>& cx) {
                        field.text.clear();
                        cx.notify();
                    });
                })));
    }
};

}  // namespace

// Reads the arguments, connects to the desktop and hands over to run(), whose callback opens the
// window, builds the view and starts the timers.
int main(int argc, char** argv)
{
    util::log::init();
    std::optional<double> quit_after;
    // Stops one short of the last argument so that argv[i + 1] always exists; a "--quit-after"
    // with nothing behind it is ignored. If the option is given twice, the later one counts.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--quit-after") {
            // atof gives 0 for text that isn't a number, which asks for quitting without delay.
            quit_after = std::atof(argv[i + 1]);
        }
    }
    auto platform = std::make_shared<vorn_linux::LinuxPlatform>();
    // Without a connection to the display there is nothing to draw on, so the program ends with
    // status 1 before the application is made.
    if (!platform->connection()) {
        return 1;
    }
    Application::with_platform(platform).run([&](App& app) {
        // The application's text system is the platform's fontconfig one; the faces the
        // application carries join it so that the example looks the same on every desktop.
        if (!app.text_system()) {
            util::fatal("no fonts, so the example cannot draw its text");
        }
        // A failure here is only logged, unlike a missing text system above: the desktop's own
        // fonts are still there to draw with, though the window may look different.
        if (auto added = app.text_system()->add_fonts(vorn_linux::carried_font_data()); !added) {
            util::log::error("window_example", "the carried faces did not load: {}", added.error().chain_text());
        }
        // No title bar options: the window draws its own title bar.
        WindowOptions options;
        options.window_bounds = WindowBounds::windowed({{px(40), px(40)}, {px(720), px(460)}});
        // Keeps the window from being made smaller than half its starting width.
        options.window_min_size = Size<Pixels>{px(360), px(240)};
        options.app_id = "orlith";
        // The type id names the same Window type that update_window_id is given below. The options
        // are captured by reference, so they must be filled in before this call.
        util::Result<AnyWindowHandle> opened =
            app.try_add_window(TypeId::of<Window>(), [&](AnyWindowHandle h, App& app) -> util::Result<std::unique_ptr<WindowBase>> {
                return Window::open(h, options, app);
            });
        // Checked before *opened is read, as that needs a value. The rest of the setup depends on
        // the window.
        if (!opened) {
            util::fatal(fmt::format("the window did not open: {}", opened.error().chain_text()));
        }
        AnyWindowHandle const handle = *opened;
        // Made outside the Example so that the view and the input handler can each hold a handle
        // to the same text.
        Entity<Field> field = app.new_entity<Field>();
        FocusHandle focus = app.focus_handle();
        FocusHandle save_focus = app.focus_handle();
        // Tab goes from the field to the button and back.
        focus.set_tab_stop(true);
        save_focus.set_tab_stop(true);
        Entity<Example> example =
            app.new_entity<Example>([&](Context<Example>&) { return Example{field, focus, save_focus}; });
        (void)app.update_window_id<Window>(handle.window_id(), [&](Window& window, App& app) {
            window.set_title("Orlith");
            // The root has to be in place before the focus is set and the first frame drawn, since
            // the field that takes the focus is part of it.
            window.set_root(AnyView(example));
            // Gives the field the focus from the start, so that typing works without a click.
            window.input()->focus(focus, app);
            window.draw_and_present(app);
        });
        // The blink loop holds the view weakly; a strong handle in an endless loop would keep the
        // view alive for good. The task is detached, so nothing has to hold on to it, and it ends
        // by itself.
        app.spawn([weak = example.downgrade()](AsyncApp cx) -> Task<void> {
            for (;;) {
                co_await cx.background_executor().timer(caret_blink_interval);
                auto blinked = weak.update(cx, [](Example& example, Context<Example>& cx) {
                    // Two flips make one full blink, so with the 500 millisecond interval the
                    // caret comes back once a second. The loop keeps running whether or not the
                    // field has the focus.
                    example.caret_shown = !example.caret_shown;
                    cx.notify();
                });
                // The update fails once the view is gone, and that is the loop's only way out.
                if (!blinked) {
                    co_return;
                }
            }
        }).detach();
        app.set_quit_on_last_window_closed(true);
        if (quit_after) {
            auto dispatcher = platform->dispatcher();
            // The seconds may have a fraction: 1.5 is converted to the dispatcher's own duration
            // as one and a half seconds. The callback holds its own share of the platform, so the
            // platform is still there when the time is up.
            dispatcher->dispatch_after(
                std::chrono::duration_cast<Duration>(std::chrono::duration<double>(*quit_after)),
                Runnable::from_fn([platform] { platform->quit(); }, dispatcher->now()));
        }
    });
    return 0;
}
