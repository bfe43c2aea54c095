#pragma once

// A demonstration played by the player in the workspace window over the demo project, on the fake
// clock, with every caption it shows noted at its control.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "companion/guidance/demonstration/fence.h"
#include "workspace/vael/tests/dock_fixture.h"
#include "workspace/workspace.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael::fixture {

using namespace std::chrono_literals;
using api::vael::context::Guidance;
using guidance::Status;
using guidance::demonstration::Fence;
using Targets = std::vector<std::string>;

class RecipePlayTest : public VaelDockTest {
protected:
    void SetUp() override
    {
        VaelDockTest::SetUp();
        open_on_page();
        frame();
    }

    // The project the demonstrations begin in.
    std::string project = "project-salt-road";

    struct Played {
        std::vector<std::string> targets;
        std::vector<std::string> captions;
        Status status = Status::running;
        std::string text;
    };

    // Called with each control a caption is noted at, as it is noted.
    using Shown = std::function<void(std::string_view target)>;

    // Plays `guidance` and notes its captions until it stops. With `silence`, a request the
    // stand-in never answers: once it has asked, the fake clock moves on by `silence` at once, rather
    // than drawing a frame for each 50 ms of the wait.
    Played play(Guidance guidance, std::optional<vorn::Duration> silence = std::nullopt, Shown shown = {})
    {
        with_vael([&](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) {
            auto const fence = Fence::of(workspace->read(c).vael_context(window, c));
            VaelTestView::of(v).walkthrough = guidance::begin(guidance, true, fence, project);
            v.play_demonstration(window, c);
        });
        return follow(silence, std::move(shown));
    }

    // Plays `guidance` with the stream of its `request` held after its first frame until a caption
    // is shown at `released_at`: a step that is skipped when the answer is already there (a
    // suggestion written before the player first looks) is then played whatever the machine's load.
    Played play_held(Guidance guidance, std::string request, std::string_view released_at)
    {
        features->script_hold(std::move(request), 1);
        return play(std::move(guidance), std::nullopt, [&](std::string_view target) {
            if (target == released_at) {
                features->release();
            }
        });
    }

    // Resumes the paused demonstration, as a run's guidance of the same capability does (`silence`
    // as for `play`).
    Played resume(Guidance guidance, std::optional<vorn::Duration> silence = std::nullopt)
    {
        with_vael([&](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) { v.take_guidance(std::move(guidance), window, c); });
        return follow(silence);
    }

    // Writes to Vael in the dock and sends it, as the writer does; waits for the run's guidance to
    // start a walkthrough that runs.
    Played ask(std::string_view message)
    {
        type(message);
        with_vael([](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) { v.send(window, c); });
        for (int tick = 0; tick < 2000; ++tick) {
            cx->advance_clock(50ms);
            frame();
            std::this_thread::sleep_for(1ms);
            bool const started = with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) {
                return VaelTestView::of(v).walkthrough && VaelTestView::of(v).walkthrough->status == Status::running && VaelTestView::of(v).walkthrough->demonstration &&
                       VaelTestView::of(v).walkthrough->target;
            });
            if (started) {
                return follow();
            }
        }
        ADD_FAILURE() << "no demonstration started for " << message;
        return {};
    }

    // Notes every caption until the demonstration stops.
    Played follow(std::optional<vorn::Duration> silence = std::nullopt, Shown shown = {})
    {
        Played played;
        std::string said;
        for (int tick = 0; tick < 4000; ++tick) {
            if (silence && requested()) {
                cx->advance_clock(*silence);
                silence.reset();
            }
            cx->advance_clock(50ms);
            frame();
            // Replies of the stand-in need real time between the fake clock's ticks.
            std::this_thread::sleep_for(1ms);
            auto const [status, text, target] = with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) {
                return std::tuple{VaelTestView::of(v).walkthrough->status, VaelTestView::of(v).walkthrough->text, VaelTestView::of(v).walkthrough->target.value_or("")};
            });
            // A caption has its control; a resumed walkthrough's old sentence has none.
            if (status == Status::running && !target.empty() && text != said) {
                said = text;
                played.targets.push_back(target);
                played.captions.push_back(text);
                if (shown) {
                    shown(target);
                }
            }
            if (status != Status::running) {
                played.status = status;
                played.text = text;
                return played;
            }
        }
        ADD_FAILURE() << "the demonstration ended";
        return played;
    }

    api::vael::context::Document page_document()
    {
        return read([](Workspace const& w, vorn::App& app) { return w.vael_document(app).value_or(api::vael::context::Document{}); });
    }
    bool requested()
    {
        return with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return VaelTestView::of(v).walkthrough->requested; });
    }
    // Takes every word off the open page, which is left one empty paragraph.
    void clear_page()
    {
        auto const blocks = page_document().blocks;
        ASSERT_FALSE(blocks.empty());
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.vael_editor(c)->update(c, [&](editor::Editor& e, vorn::Context<editor::Editor>& ec) {
                EXPECT_TRUE(e.replace_range(blocks.front().from, blocks.back().to, "", window, ec));
            });
            return 0;
        });
        frame();
        ASSERT_TRUE(page_text().find_first_not_of(" \n") == std::string::npos) << page_text();
    }
    bool on_screen(std::string_view id) { return !targets(id).empty(); }
    bool minimal() { return read([](Workspace const& w, vorn::App&) { return w.minimal_mode; }); }
    std::string page_text()
    {
        return read([](Workspace const& w, vorn::App& app) { return w.vael_document(app).value_or(api::vael::context::Document{}).text; });
    }
    void minimal_on()
    {
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.toggle_minimal_mode(window, c); });
        for (int i = 0; i < 40; ++i) {
            cx->advance_clock(50ms);
            frame();
        }
        ASSERT_TRUE(minimal());
    }
};

}  // namespace workspace::vael::fixture
