#pragma once

// The canvas of The Salt Road in a workspace window, against the stand-in over HTTPS, with the
// moves of a hand on it and what reached the service.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "auth/tests/support.h"
#include "testing/service/demo.h"
#include "testing/service/library.h"
#include "testing/service/service.h"
#include "vorn/input/events.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/tests/canvas_view.h"
#include "workspace/init.h"
#include "workspace/tests/live_fixture.h"

namespace workspace::canvas::tests {

using namespace std::chrono_literals;
using navigation::Place;
using nlohmann::json;

inline constexpr std::string_view project = "project-salt-road";
inline std::string const base = "/api/v1/projects/project-salt-road/workspace";

class CanvasTest : public testing::LiveWorkspaceTest {
protected:
    void SetUp() override
    {
        LiveWorkspaceTest::SetUp();
        cx->update([](vorn::App& app) { workspace::init(app); });
        open(live_channel() ? std::optional(live()) : std::nullopt);
        in_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(*workspace)); });
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.navigate(Place::Canvas{std::string(project)}, window, c);
        });
        canvas = read([](Workspace const& w, vorn::App&) { return w.kept_canvas(); });
        ASSERT_TRUE(canvas);
        ASSERT_TRUE(run_until([&] { return !CanvasTestView::of(state()).cards.reading().is_not_read(); }));
        frame();
        frame();
    }

    void TearDown() override
    {
        canvas.reset();
        if (ended) {
            SignedInTest::TearDown();
            return;
        }
        WorkspaceTest::TearDown();
    }

    // Ends the application as the program does at its end: the workspace, its window, the
    // application and its executors go, while the I/O runtime and the stand-in still run.
    void end_application()
    {
        canvas.reset();
        subscription.reset();
        workspace.reset();
        platform.reset();
        cx->release_app();
        cx->run_until_parked();
        cx.reset();
        ended = true;
    }

    Canvas const& state() { return cx->read_entity(*canvas, [](Canvas const& c, vorn::App&) -> Canvas const& { return c; }); }

    // Runs `f(Canvas&, Window&, Context<Canvas>&)` in an update of the canvas, then lets it settle.
    template <typename F>
    void act(F&& f)
    {
        in_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(*canvas, [&](Canvas& c, vorn::Context<Canvas>& ccx) { (void)f(c, window, ccx); });
        });
        cx->run_until_parked();
    }

    void frame()
    {
        platform->simulate_request_frame();
        cx->run_until_parked();
    }

    // The frame just drawn as `shown_of` reads its scene, then the same frame drawn again with
    // every card and the grid painted afresh: a kept card's or grid's replay must push what a fresh
    // paint pushes.
    template <typename Read>
    auto replayed_and_afresh(Read shown_of)
    {
        auto const now = [&] { return in_window([&](vorn::Window& window, vorn::App&) { return shown_of(window.rendered_scene()); }); };
        auto replayed = now();
        act([](Canvas& c, vorn::Window&, vorn::Context<Canvas>& ccx) {
            CanvasTestView::drop_kept(c);
            ccx.notify();
            return 0;
        });
        frame();
        return std::pair{std::move(replayed), now()};
    }

    api::canvas::Card const& shown(std::string_view id)
    {
        auto const* found = state().card(std::string(id));
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }

    // A point inside the card's title row, in window coordinates.
    vorn::Point<vorn::Pixels> on_title(std::string_view id)
    {
        auto const& card = shown(id);
        auto const stage = *state().stage();
        auto const& camera = CanvasTestView::of(state()).viewport.camera();
        return {stage.origin.x + vorn::px(static_cast<float>(camera.x + (card.position_x + 40) * camera.zoom)),
                stage.origin.y + vorn::px(static_cast<float>(camera.y + (card.position_y + 12) * camera.zoom))};
    }

    void move_to(vorn::Point<vorn::Pixels> at, std::optional<vorn::MouseButton> held = std::nullopt)
    {
        platform->simulate_input(vorn::MouseMoveEvent{at, held, {}});
        cx->run_until_parked();
    }

    void drag(vorn::Point<vorn::Pixels> from, vorn::Point<vorn::Pixels> to)
    {
        move_to(from);
        frame();
        platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), from, {}, 1});
        cx->run_until_parked();
        move_to({(from.x + to.x) / 2, (from.y + to.y) / 2}, vorn::MouseButton::left());
        frame();
        move_to(to, vorn::MouseButton::left());
        frame();
        platform->simulate_input(vorn::MouseUpEvent{vorn::MouseButton::left(), to, {}, 1});
        cx->run_until_parked();
        frame();
    }

    void key(std::string_view keystroke)
    {
        platform->simulate_input(vorn::KeyDownEvent{*vorn::Keystroke::parse(keystroke), false, false});
        cx->run_until_parked();
        frame();
    }

    std::vector<json> bodies(std::string_view method, std::string const& path)
    {
        std::vector<json> out;
        for (auto const& r : service->requests_to(method, path)) {
            out.push_back(r.body.empty() ? json() : json::parse(r.body));
        }
        return out;
    }

    json stored(std::string_view id)
    {
        auto lock = service->lock();
        return stored_locked(standin::demo::library_of(*service).canvases[std::string(project)].cards, id);
    }

    template <typename Cards>
    static json stored_locked(Cards const& cards, std::string_view id)
    {
        for (auto const& card : cards) {
            if (card["id"] == id) {
                return card;
            }
        }
        return json();
    }

    bool settled() { return CanvasTestView::of(state()).saves.settled(); }

    // The labels of the window's accessibility nodes of one role, sorted; the tree is built once
    // `platform->simulate_a11y_activation()` ran.
    std::vector<std::string> a11y_labels(vorn::A11yRole role)
    {
        std::vector<std::string> labels;
        auto const tree = platform->a11y_tree();
        std::vector<std::uint64_t> todo{tree ? tree->root() : 0};
        while (tree && !todo.empty()) {
            auto const* node = tree->node(todo.back());
            todo.pop_back();
            if (!node) {
                continue;
            }
            if (node->role == role) {
                labels.push_back(node->label.str());
            }
            todo.insert(todo.end(), node->children.begin(), node->children.end());
        }
        std::ranges::sort(labels);
        return labels;
    }

    // Whether the workspace reaches the stand-in's realtime channel too, as the canvas chat needs.
    virtual bool live_channel() const { return false; }

    std::optional<vorn::Entity<Canvas>> canvas;
    bool ended = false;
};

}  // namespace workspace::canvas::tests
