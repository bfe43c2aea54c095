/*
 * SetUp installs a read-aloud speaker over a blocking sink, opens the panel on a connection and
 * waits for its first loads to settle. From then on a test changes the panel through update, which
 * runs a callback on the panel entity with its window and then draws. The helpers that send text,
 * deliver an event or end the turn all go through update, so the checks after them see the panel
 * as it stands after a draw. The subscription made with the panel gathers what it emits, for tests
 * to inspect.
 */
#pragma once

// The chat panel in a window against the stand-in's sessions, over a realtime channel whose task
// never starts: each test decides which events of a turn arrive.

#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include "realtime/tests/fake_link.h"
#include "workspace/chat/tests/idle_clock.h"
#include "testing/service/library.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/tests/panel_view.h"
#include "workspace/chat/read_aloud.h"
#include "workspace/library/tests/windowed.h"

namespace workspace::chat::panel_testing {

using namespace std::chrono_literals;

using testing::IdleClock;

// Holds every reading until the test lets it end.
class HeldSink final : public speech::Sink {
public:
    // Blocks the calling thread until release or discard. A discard is used up by the write it
    // ends, so the next write blocks again, while a release stays in force and lets later writes
    // through at once.
    bool write(std::span<std::int16_t const>, int) override
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return released_ || discarded_; });
        discarded_ = false;
        return true;
    }
    void drain() override {}
    void discard() override
    {
        std::lock_guard lock(mutex_);
        discarded_ = true;
        changed_.notify_all();
    }
    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    bool discarded_ = false;
};

inline constexpr std::string_view sessions_path = "/api/v1/chat/sessions";

class ChatPanelTest : public workspace::testing::WindowedTest {
protected:
    void SetUp() override
    {
        workspace::testing::WindowedTest::SetUp();
        auto sink = std::make_unique<HeldSink>();
        // The pointer is taken before the sink moves into the speaker, which owns it from then on.
        // It is valid only as long as the speaker keeps the sink.
        held = sink.get();
        cx->update([&](vorn::App& app) {
            app.set_global(read_aloud::ReadAloud{std::make_shared<speech::Speaker>(std::move(sink)), std::nullopt});
        });
        open();
    }
    void TearDown() override
    {
        // Ends a write that may still be blocked, which could otherwise hold up the speaker's own
        // end. The subscription then goes before the panel it listens to, and both go before the
        // base fixture is taken down.
        held->release();
        subscription.reset();
        panel.reset();
        workspace::testing::WindowedTest::TearDown();
    }
    void open()
    {
        build_panel(connect());
        // Two loads have to end: the panel's session task and the composer's reading of its
        // catalog. Tests count on listed sessions, and sending depends on the chosen model being
        // in the catalog.
        ASSERT_TRUE(run_until([&] {
            return !ChatPanelTestView::of(read()).session_task && !cx->update([&](vorn::App& app) { return app.read_entity(ChatPanelTestView::of(app.read_entity(*panel)).composer).reading_catalog(); });
        }));
        draw();
    }
    // A new panel over `connection`, its list of sessions just started.
    void build_panel(connection::Connection connection)
    {
        // What belongs to an earlier panel is dropped first, so this can be called again within a
        // test and events holds only what the new panel emits.
        subscription.reset();
        panel.reset();
        events.clear();
        ratings = cx->new_entity<assist::ratings::ResultRatings>([](auto&) { return assist::ratings::ResultRatings{}; });
        panel = with_window([&](vorn::Window& window, vorn::App& app) {
            return app.new_entity<ChatPanel>([&](vorn::Context<ChatPanel>& c) {
                return ChatPanel(PanelParts{std::move(connection), channel.realtime, "project-salt-road", PageLink{"page-salt-road-1", {}}, 1, *ratings},
                                 window, c);
            });
        });
        subscription = cx->update([&](vorn::App& app) {
            return app.subscribe<ChatPanelEvent>(*panel, [this](auto, ChatPanelEvent const& e, vorn::App&) { events.push_back(e); });
        });
        // The closure looks the panel up on each call, so panel must hold a value whenever the
        // window builds its content.
        build = [this](vorn::Window&, vorn::App&) { return vorn::into_any_element(vorn::div().size_full().child(vorn::AnyView(*panel))); };
    }
    ChatPanel const& read() { return cx->update([&](vorn::App& app) -> ChatPanel const& { return app.read_entity(*panel); }); }
    // The result is kept across the draw, so f has to return a value; callers with nothing to
    // report return 0.
    template <typename F>
    auto update(F&& f)
    {
        auto result = with_window([&](vorn::Window& window, vorn::App& app) {
            return app.update_entity(*panel, [&](ChatPanel& p, vorn::Context<ChatPanel>& c) { return f(p, window, c); });
        });
        draw();
        return result;
    }
    void send(std::string text)
    {
        update([&](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
            p.send_text(std::move(text), std::nullopt, c);
            return 0;
        });
    }
    // A turn under way in an open session.
    void turn_in_session()
    {
        // With a session already open, send has none to create and the turn is under way as soon
        // as it returns, with no waiting. The list of sessions must not be empty here.
        update([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>&) {
            ChatPanelTestView::of(p).session = ChatPanelTestView::of(p).sessions.front();
            return 0;
        });
        send("How many words?");
        ASSERT_TRUE(ChatPanelTestView::of(read()).answering);
    }
    void event(realtime::chat::ChatEvent e)
    {
        update([&](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
            p.received(std::move(e), c);
            return 0;
        });
    }
    void finish(bool stopped)
    {
        update([&](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
            p.finish_answer(stopped, c);
            return 0;
        });
    }
    composer::TurnPhase phase()
    {
        return cx->update([&](vorn::App& app) { return app.read_entity(ChatPanelTestView::of(app.read_entity(*panel)).composer).turn_phase; });
    }

    realtime::Realtime::Started channel =
        realtime::Realtime::create(std::make_shared<realtime::testing_support::FakeOpener>(), std::make_shared<IdleClock>(), 1);
    HeldSink* held = nullptr;
    std::optional<vorn::Entity<assist::ratings::ResultRatings>> ratings;
    std::optional<vorn::Entity<ChatPanel>> panel;
    std::optional<vorn::Subscription> subscription;
    std::vector<ChatPanelEvent> events;
};

}  // namespace workspace::chat::panel_testing
