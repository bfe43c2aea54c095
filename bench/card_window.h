#pragma once

// A page of one paragraph in a headless window of the test platform, all of it selected, with a
// page's assistant whose realtime channel never starts: where the assist features' benchmarks
// draw their cards, toolbar and composers. The words are the editing trace's real prose, shaped
// with the tests' faces.

#include <optional>
#include <string>

#include "assist/assistant.h"
#include "bench/editing_trace.h"
#include "bench/idle_clock.h"
#include "document/document.h"
#include "editor/editor.h"
#include "editor/init.h"
#include "realtime/tests/fake_link.h"
#include "theme/theme.h"
#include "ui/init.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"

namespace bench {

// The first `count` words of the trace's prose, repeated as needed, in sentences as written.
inline std::string words(std::size_t count)
{
    auto const& all = bench::trace_words();
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += (i == 0 ? "" : " ") + all[i % all.size()];
    }
    return out;
}

// A page of one paragraph with all of it selected, in a window, with a page's assistant.
struct CardWindow {
    vorn::TestAppContext cx{bench::linux_text()};
    std::shared_ptr<vorn::TestPlatformWindow> platform = [] {
        auto p = std::make_shared<vorn::TestPlatformWindow>();
        p->size = {vorn::px(1100), vorn::px(800)};
        return p;
    }();
    vorn::AnyWindowHandle handle = cx.update([&](vorn::App& app) {
        theme::init(theme::ThemePreference::Light, app);
        ui::init(app);
        editor::init(app);
        app.reduced_motion = true;
        return vorn::add_test_window(app, platform);
    });
    std::optional<vorn::Entity<editor::Editor>> editor;
    std::optional<assist::Assistant> assistant;

    template <typename F>
    auto with_window(F&& f)
    {
        return cx.update_window(handle, std::forward<F>(f));
    }
    void draw()
    {
        with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }

    explicit CardWindow(std::string const& paragraph)
    {
        auto started = realtime::Realtime::create(std::make_shared<realtime::testing_support::FakeOpener>(),
                                                  std::make_shared<bench::IdleClock>(), 1);
        auto host = cx.new_entity<assist::host::AssistHost>([](auto&) { return assist::host::AssistHost{}; });
        assistant.emplace(assist::Assistant{"project-1", "page-1", std::move(started.realtime), host, 1});
        using document::Node;
        using document::NodeKind;
        Node block = Node::element_node(NodeKind::paragraph(), {Node::text_node(paragraph)});
        std::size_t const end = 1 + block->content_size();
        document::Document page(Node::element_node(NodeKind::doc(), {std::move(block)}));
        editor = with_window([&](vorn::Window& window, vorn::App& app) {
            auto made = app.new_entity<editor::Editor>([&](vorn::Context<editor::Editor>& c) {
                return editor::Editor::create(std::move(page), window, c);
            });
            window.set_root(vorn::AnyView(made));
            return made;
        });
        cx.update_entity(*editor, [&](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.select(1, end, cx); });
        draw();
    }
    ~CardWindow()
    {
        cx.update_entity(*editor, [](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.release_passage(cx); });
        editor.reset();
        assistant.reset();
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
    }
};

}  // namespace bench
