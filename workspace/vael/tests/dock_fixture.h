/*
 * Sets the workspace as the window's root, so that the dock is laid out and its bounds can be
 * measured. A test changes the companion through with_vael(), type() or key(), has a frame drawn,
 * and reads positions back with targets(). Animations need the clock moved between frames, because
 * a frame alone lets no time pass.
 */
#pragma once

// The companion's dock drawn in a workspace window over a loaded page, with the clock, the frames,
// the field and the keys at hand.

#include <string_view>
#include <vector>

#include "ui/init.h"
#include "ui/vael_target.h"
#include "workspace/init.h"
#include "workspace/vael/tests/companion_fixture.h"
#include "companion/vael.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael::fixture {

using namespace std::chrono_literals;

class VaelDockTest : public fixture::CompanionTest {
protected:
    void SetUp() override
    {
        CompanionTest::SetUp();
        cx->update([](vorn::App& app) {
            ui::init(app);
            workspace::init(app);
        });
    }

    void shown() override
    {
        in_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(*workspace)); });
    }

    void open_on_page()
    {
        CompanionTest::open_on_page();
        // The figure pops in 2 s after it is first drawn, with the caption it hosts.
        frame();
        // Three seconds cover the two-second wait, and the frames after it draw the figure that
        // has come in.
        cx->advance_clock(3s);
        frame();
        frame();
    }

    void frame()
    {
        platform->simulate_request_frame();
        cx->run_until_parked();
    }

    template <typename F>
    auto with_vael(F&& f)
    {
        return in_window([&](vorn::Window& window, vorn::App& app) {
            return app.update_entity(*companion, [&](Vael& v, vorn::Context<Vael>& c) { return f(v, window, c); });
        });
    }

    std::vector<vorn::Bounds<vorn::Pixels>> targets(std::string_view id)
    {
        // An id that is not on screen gives an empty list, which tests use to show absence.
        return in_window([&](vorn::Window& window, vorn::App& app) {
            return ui::vael_target::VaelTargets::all_on_screen(id, window, app);
        });
    }

    void type(std::string_view text)
    {
        auto field = with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).message_field; });
        cx->update_entity(field, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& c) {
            // The whole content is replaced, so typing twice does not append.
            area.content.replace(0, area.content.text.size(), text);
            c.notify();
        });
    }

    void key(char const* keystroke)
    {
        // The parsed keystroke is dereferenced unchecked, so the name must be valid.
        platform->simulate_input(vorn::KeyDownEvent{*vorn::Keystroke::parse(keystroke), false, false});
        cx->run_until_parked();
        frame();
    }
};

}  // namespace workspace::vael::fixture
