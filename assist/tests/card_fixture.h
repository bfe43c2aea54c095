#pragma once

// A page's editor in a window of the test platform with an `Assistant` over a scripted realtime
// channel on the application's own dispatcher and clock, and a host whose requests the test
// reads: what the Ask and Rewrite cards need to be opened, streamed to and drawn.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "assist/assistant.h"
#include "editor/tests/notation.h"
#include "editor/tests/view_fixture.h"
#include "realtime/tests/fake_link.h"
#include "realtime/tests/frames.h"
#include "runtime/clock.h"

namespace assist::testing {

struct CardFixture {
    editor::testing::ViewFixture view;
    std::shared_ptr<realtime::testing_support::FakeOpener> opener = std::make_shared<realtime::testing_support::FakeOpener>();
    std::shared_ptr<realtime::testing_support::FakeSocketState> socket;
    std::shared_ptr<std::vector<host::HostRequest>> requests = std::make_shared<std::vector<host::HostRequest>>();
    std::optional<Assistant> assistant;
    vorn::Task<void> channel;
    vorn::Subscription subscription;

    // `notation` is a page with its selection ("[" the anchor, "]" the head).
    // `atlas` is the renderer's, when the frames are to be rendered to pixels.
    explicit CardFixture(std::string_view notation, vorn::Size<vorn::Pixels> size = {vorn::px(900), vorn::px(700)},
                         bool dark = false, std::shared_ptr<vorn::PlatformAtlas> atlas = nullptr)
        : view(editor::notation::parse(notation).doc, size, dark, std::move(atlas))
    {
        editor::notation::Page const page = editor::notation::parse(notation);
        view.update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.select(page.anchor, page.head, cx); });
        // The channel's clock is the application's dispatcher, which outlives it: the task and
        // every handle are dropped before the window and the application.
        std::shared_ptr<runtime::PlatformDispatcher> dispatcher(std::shared_ptr<void>(), &view.cx.dispatcher());
        auto started = realtime::Realtime::create(opener, runtime::dispatcher_clock(dispatcher), 7);
        auto host = view.cx.new_entity<host::AssistHost>([](auto&) { return host::AssistHost{}; });
        assistant.emplace(Assistant{"project-1", "page-1", std::move(started.realtime), host, 3});
        channel = view.cx.update([&](vorn::App& app) { return app.background_executor().spawn(std::move(started.task)); });
        subscription = view.cx.update([&](vorn::App& app) {
            return app.subscribe<host::HostRequest>(host, [requests = requests](auto, host::HostRequest const& request, vorn::App&) {
                requests->push_back(request);
            });
        });
    }
    ~CardFixture()
    {
        view.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.release_passage(cx); });
        view.cx.run_until_parked();
        subscription = vorn::Subscription();
        assistant.reset();
        channel = vorn::Task<void>();
        view.cx.run_until_parked();
    }

    void settle()
    {
        view.cx.run_until_parked();
        if (!socket && !opener->pending.empty()) {
            socket = opener->succeed();
            view.cx.run_until_parked();
        }
    }

    // The request frames sent so far, read as JSON, of this type.
    std::vector<nlohmann::json> sent(std::string_view type)
    {
        settle();
        std::vector<nlohmann::json> found;
        if (socket) {
            for (std::string const& text : socket->sent) {
                auto value = nlohmann::json::parse(text, nullptr, false);
                if (value.is_object() && value.value("type", "") == type) {
                    found.push_back(std::move(value));
                }
            }
        }
        return found;
    }
    // The operation id of the last request of this type.
    std::string last_operation(std::string_view type)
    {
        auto frames = sent(type);
        return frames.empty() ? std::string() : frames.back().value("operation_id", "");
    }
    // Feeds one event frame of the operation and lets the card take it.
    void feed(std::string_view type, std::string const& operation, std::string_view extra = "")
    {
        settle();
        ASSERT_TRUE(socket) << "no socket was opened";
        socket->text(realtime::testing_support::frame(type, operation, extra));
        view.cx.run_until_parked();
    }
    void draw() { view.draw(); }
};

}  // namespace assist::testing
