// The modal dialog's dismissal, focus and placement.

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "ui/anchors.h"
#include "ui/dialog.h"
#include "ui/focus.h"
#include "ui/init.h"
#include "ui/tests/kit_fixture.h"
#include "ui/vael_target.h"

namespace ui {
namespace {

using testing::KitFixture;
using vorn::px;

struct DialogCase {
    bool with_handler;
    bool with_label;
};

// A window with a dialog whose body holds a focusable field, its close button marked as a target.
struct DialogFixture {
    int dismissed = 0;
    std::optional<vorn::FocusHandle> field;
    anchors::Anchors anchors;
    KitFixture f;

    explicit DialogFixture(DialogCase c, bool top_anchored = false)
        : f([this, c, top_anchored](vorn::Window& window, vorn::App& app) {
              vael_target::VaelTargets::next_frame(window, app);
              if (!field) {
                  field = app.focus_handle();
              }
              dialog::Dialog d("feedback", "Send feedback");
              d = std::move(d).description("Tell us what happened.").mark_close(vael_target::mark("dialog.close", "Close"));
              if (c.with_handler) {
                  d = std::move(d).on_dismiss([this](vorn::Window&, vorn::App&) { ++dismissed; });
              }
              if (c.with_label) {
                  d = std::move(d).close_label("Close");
              }
              if (top_anchored) {
                  d = std::move(d).top_anchored();
              }
              d = std::move(d).child(vorn::div()
                                         .id("field")
                                         .track_focus(*field)
                                         .h(px(40))
                                         .child(anchors.probe("body")));
              return vorn::into_any_element(testing::page().child(std::move(d)));
          })
    {
        f.set_reduced_motion(true);
        f.cx.update([](vorn::App& app) { init(app); });
        f.draw();
        f.draw();
    }
    std::vector<vorn::Bounds<vorn::Pixels>> close_buttons()
    {
        return f.with_window([](vorn::Window& window, vorn::App& app) { return vael_target::VaelTargets::all_on_screen("dialog.close", window, app); });
    }
};

TEST(Dialog, IsDismissedOnlyWithAHandlerAndShowsACloseButtonOnlyWithALabelToo)
{
    for (DialogCase c : {DialogCase{false, false}, DialogCase{true, false}, DialogCase{false, true}, DialogCase{true, true}}) {
        DialogFixture d(c);
        SCOPED_TRACE(::testing::Message() << "handler " << c.with_handler << ", label " << c.with_label);
        auto const buttons = d.close_buttons();
        ASSERT_EQ(buttons.size(), c.with_handler && c.with_label ? 1u : 0u);

        // Escape with focus inside the dialog.
        d.f.with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(*d.field, app); });
        d.f.key("escape");
        int expected = c.with_handler ? 1 : 0;
        EXPECT_EQ(d.dismissed, expected);
        // A press on the scrim, outside the card.
        d.f.click({px(10), px(10)});
        expected += c.with_handler ? 1 : 0;
        EXPECT_EQ(d.dismissed, expected);
        if (!buttons.empty()) {
            d.f.click({buttons[0].origin.x + buttons[0].size.width / 2.0f, buttons[0].origin.y + buttons[0].size.height / 2.0f});
            EXPECT_EQ(d.dismissed, expected + 1);
        }
    }
}

TEST(Dialog, AClickOnTheCardOrEscapeWithFocusElsewhereDoesNotDismiss)
{
    DialogFixture d({true, true});
    std::optional<vorn::Bounds<vorn::Pixels>> body = d.anchors.get("body");
    ASSERT_TRUE(body);
    d.f.click({body->origin.x + px(5), body->origin.y + px(5)});
    EXPECT_EQ(d.dismissed, 0) << body->origin.y.value;
    // The card's own padding, just above the header.
    d.f.click({body->origin.x + px(5), body->origin.y - px(60)});
    EXPECT_EQ(d.dismissed, 0);
    // The click focused the field; with the focus outside the dialog Escape passes it by.
    d.f.with_window([](vorn::Window& window, vorn::App&) { window.clear_focus(); });
    d.f.key("escape");
    EXPECT_EQ(d.dismissed, 0) << "with the focus taken out of the dialog";
}

// A window with a tab stop behind a dialog that opens over it, holding two tab stops of its own;
// `first` names the one the dialog is to open on.
struct Modal {
    bool open = false;
    bool name_first = false;
    std::vector<vorn::FocusHandle> handles;  // behind, then the dialog's two
    // The dialog's body, no tab stop, which an owner may focus as it opens the dialog.
    std::optional<vorn::FocusHandle> body;

    vorn::AnyElement build(vorn::Window& window, vorn::App& app)
    {
        handles.clear();
        for (char const* name : {"behind", "first-field", "second-field"}) {
            handles.push_back(tab_stop(vorn::ElementId(util::SharedString(std::string_view(name))), window, app));
        }
        if (!body) {
            body = app.focus_handle();
        }
        auto field = [&](char const* name, std::size_t handle) {
            util::SharedString const label{std::string_view(name)};
            return vorn::div().id(vorn::ElementId(label)).role(vorn::A11yRole::Button).aria_label(label).h(px(20)).track_focus(handles[handle]);
        };
        vorn::Div root = testing::page().child(vorn::div().id("behind").w(px(40)).h(px(20)).track_focus(handles[0]));
        if (open) {
            dialog::Dialog d("modal", "Export manuscript");
            d = std::move(d).on_dismiss([this](vorn::Window&, vorn::App&) { open = false; });
            if (name_first) {
                d = std::move(d).first_focus(handles[2]);
            }
            d = std::move(d).child(vorn::div()
                                       .id("dialog-body")
                                       .role(vorn::A11yRole::Group)
                                       .track_focus(*body)
                                       .child(field("first-field", 1))
                                       .child(field("second-field", 2)));
            root = std::move(root).child(std::move(d));
        }
        return vorn::into_any_element(focus_navigation(std::move(root)));
    }
};

// A dialog takes the focus as it opens (on the control its owner names, else on its first tab
// stop), keeps Tab and Shift-Tab inside itself, answers Escape, and gives the focus back to where
// it was once it is gone. The frame that shows it already has the focus on that control, and its
// accessibility tree says so, though its owner focused the dialog's body as it opened it: a reader
// hears the dialog with that control, rather than the body it would leave a frame later, which is
// gone if the writer closed the dialog meanwhile.
TEST(Dialog, TakesTheFocusHoldsTabAndGivesTheFocusBack)
{
    for (bool name_first : {false, true}) {
        SCOPED_TRACE(name_first ? "its owner names the first focus" : "its first tab stop");
        auto modal = std::make_shared<Modal>();
        modal->name_first = name_first;
        KitFixture f([modal](vorn::Window& window, vorn::App& app) { return modal->build(window, app); });
        f.set_reduced_motion(true);
        f.cx.update([](vorn::App& app) { init(app); });
        f.platform->simulate_a11y_activation();
        f.draw();
        auto id = [&](std::size_t i) { return std::optional(modal->handles.at(i).id()); };
        f.with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(modal->handles[0], app); });
        f.draw();

        modal->open = true;
        f.with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(*modal->body, app); });
        std::size_t const before = f.platform->a11y_updates.size();
        f.draw();
        EXPECT_EQ(f.focused(), id(name_first ? 2 : 1));
        ASSERT_GT(f.platform->a11y_updates.size(), before);
        vorn::A11yTreeUpdate const& shown = f.platform->a11y_updates[before];
        auto const focused = std::ranges::find_if(shown.nodes, [&](auto const& entry) { return entry.first == shown.focus; });
        ASSERT_NE(focused, shown.nodes.end());
        EXPECT_EQ(focused->second.label, name_first ? "second-field" : "first-field");
        // Round and round inside, never back behind it.
        for (int press = 0; press < 5; ++press) {
            f.key("tab");
            EXPECT_NE(f.focused(), id(0)) << press;
        }
        f.with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus(modal->handles[1], app); });
        f.key("tab");
        EXPECT_EQ(f.focused(), id(2));
        f.key("tab");
        EXPECT_EQ(f.focused(), id(1)) << "from the last tab stop Tab wraps to the first";
        f.key("shift-tab");
        EXPECT_EQ(f.focused(), id(2)) << "and Shift-Tab from the first to the last";

        f.key("escape");
        EXPECT_FALSE(modal->open);
        f.draw();
        f.draw();
        EXPECT_EQ(f.focused(), id(0));
    }
}

TEST(Dialog, ATopAnchoredCardSitsAThirdDownOrTwentyRemsFromTheBottom)
{
    struct Case {
        float height;
        float top;
    } const cases[] = {{1000, 320}, {400, 80}, {200, 16}};
    for (Case const& c : cases) {
        EXPECT_FLOAT_EQ(dialog::top_anchored_padding(c.height, 16.0f), c.top) << c.height;
    }
    DialogFixture d({true, false}, true);
    d.f.with_window([](vorn::Window& window, vorn::App&) { window.set_viewport_size({px(800), px(1000)}); });
    d.f.draw();
    d.f.draw();
    std::optional<vorn::Bounds<vorn::Pixels>> body = d.anchors.get("body");
    ASSERT_TRUE(body);
    EXPECT_FLOAT_EQ(body->top().value, 320.0f) << "no header and no padding above the body";
}

}  // namespace
}  // namespace ui
