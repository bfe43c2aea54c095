// The share popup and the panel beside the page over the 100,000-word page, in a headless window
// with the tests' faces: a frame of the popup showing a protected link with its password field, and
// a frame of the page with the chat beside it while its edge is dragged (each frame a pointer move
// that changes the width, the page laid out again beside it).

#include <memory>
#include <optional>

#include <benchmark/benchmark.h>

#include "bench/editing_trace.h"
#include "bench/headless_window.h"
#include "bench/signed_in_service.h"
#include "editor/editor.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "workspace/sharing/popup.h"
#include "workspace/side_panel/beside.h"

namespace {

using workspace::sharing::Sharing;
using workspace::sharing::popup::SharePopup;
using workspace::side_panel::beside::Beside;

constexpr float view_width = 1440.0f;
constexpr float view_height = 900.0f;

struct Plain {
    vorn::AnyElement render(vorn::Window&, vorn::Context<Plain>&) { return vorn::into_any_element(vorn::div().size_full()); }
};

// The page, with the chat beside it, and the popup over its top right when there is one.
struct Sheet {
    vorn::Entity<editor::Editor> page;
    vorn::Entity<Beside> beside;
    std::optional<vorn::Entity<SharePopup>> popup;

    vorn::AnyElement render(vorn::Window&, vorn::Context<Sheet>&)
    {
        vorn::Div root = vorn::div()
                             .relative()
                             .size_full()
                             .flex()
                             .flex_row()
                             .child(vorn::div().flex_1().h_full().child(vorn::AnyView(page)))
                             .child(vorn::AnyView(beside));
        if (popup) {
            root = std::move(root).child(vorn::div().absolute().top(vorn::px(48)).right(vorn::px(16)).child(vorn::AnyView(*popup)));
        }
        return vorn::into_any_element(std::move(root));
    }
};

// The service comes first and goes last: the application holds its runtime until it is let go.
struct Service {
    bench::SignedInService signed_in;
};

struct Window : Service, bench::HeadlessWindow {
    std::optional<vorn::Entity<Sheet>> sheet;
    std::optional<vorn::Entity<Sharing>> sharing;

    explicit Window(bool with_popup)
        : HeadlessWindow({vorn::px(view_width), vorn::px(view_height)},
                         [this](vorn::App& app) { app.set_global(api::GlobalRuntime{*signed_in.runtime}); })
    {
        sheet = with_window([&](vorn::Window& window, vorn::App& app) {
            auto page = app.new_entity<editor::Editor>(
                [&](vorn::Context<editor::Editor>& c) { return editor::Editor::create(bench::page(), window, c); });
            auto beside = app.new_entity<Beside>([](vorn::Context<Beside>& c) { return Beside(c.focus_handle()); });
            auto chat = app.new_entity<Plain>([](vorn::Context<Plain>&) { return Plain{}; });
            app.update_entity(beside, [&](Beside& b, vorn::Context<Beside>& c) {
                b.show(workspace::side_panel::beside::ShownPanel{vorn::AnyView(chat), true}, c);
            });
            std::optional<vorn::Entity<SharePopup>> popup;
            if (with_popup) {
                sharing = Sharing::create(signed_in.connect(), *util::url::Url::parse("https://orlith.app"), app);
                app.update_entity(*sharing, [](Sharing& s, vorn::Context<Sharing>& c) {
                    s.replace_link(workspace::sharing::LinkReading::read(api::share_links::ShareLink{"salt-road-view", 25, true}), c);
                    s.require_password(true, c);
                });
                popup = app.new_entity<SharePopup>(
                    [&](vorn::Context<SharePopup>& c) { return SharePopup(*sharing, app.focus_handle(), window, c); });
            }
            auto made = app.new_entity<Sheet>([&](vorn::Context<Sheet>&) { return Sheet{page, beside, popup}; });
            window.set_root(vorn::AnyView(made));
            return made;
        });
        draw();
        draw();
    }
};

void share_popup_frame(benchmark::State& state)
{
    Window window(true);
    auto const popup = *window.cx.read_entity(*window.sheet, [](Sheet const& s, vorn::App&) { return s.popup; });
    for (auto _ : state) {
        window.cx.update_entity(popup, [](SharePopup&, vorn::Context<SharePopup>& c) { c.notify(); });
        window.draw();
    }
}
BENCHMARK(share_popup_frame)->Unit(benchmark::kMicrosecond);

// The edge pressed once, then each iteration a move of the held pointer one pixel further, which
// widens the panel and lays the page out again beside it; it swings back between the bounds.
void edge_drag_frame(benchmark::State& state)
{
    Window window(false);
    float const edge = view_width - 504.0f;
    window.platform->simulate_input(vorn::MouseMoveEvent{{vorn::px(edge), vorn::px(400)}, std::nullopt, {}});
    window.platform->simulate_input(vorn::MouseDownEvent{vorn::MouseButton::left(), {vorn::px(edge), vorn::px(400)}, {}, 1, false});
    window.draw();
    float x = edge;
    float step = -1.0f;
    for (auto _ : state) {
        x += step;
        if (x < edge - 100.0f || x > edge) {
            step = -step;
        }
        window.platform->simulate_input(vorn::MouseMoveEvent{{vorn::px(x), vorn::px(400)}, vorn::MouseButton::left(), {}});
        window.draw();
    }
}
BENCHMARK(edge_drag_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
