#pragma once

#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "realtime/tests/fake_link.h"
#include "runtime/clock.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/tests/panel_view.h"
#include "workspace/writing_view/tests/view_fixture.h"

namespace workspace::chat::beside_page {

struct StillClock final : runtime::Clock {
    runtime::Instant now() const override { return {}; }
    void post(std::move_only_function<void()>) override {}
    void post_at(runtime::Instant, std::move_only_function<void()>) override {}
};

// The one paragraph of the page beside the chat, from position 1.
inline constexpr std::string_view page_words = "Mara lit the lamp. The harbour slept.";

// The chat panel beside a writing view open on one of the stand-in's pages (page 1 of its project),
// over a realtime channel that never starts.
class BesidePageTest : public writing_view::testing::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        {
            auto lock = service->lock();
            pages().library().contents[record.id] = standin::StoredContent{writing_view::testing::page_text(page_words), 3};
        }
        open();
        ASSERT_TRUE(run_until([&] { return draft() != nullptr; }));
        ratings = cx->new_entity<assist::ratings::ResultRatings>([](auto&) { return assist::ratings::ResultRatings{}; });
        panel = in_window([&](vorn::Window& w, vorn::App& app) {
            return app.new_entity<ChatPanel>([&](vorn::Context<ChatPanel>& c) {
                return ChatPanel(PanelParts{connect(), channel.realtime, record.project_id, PageLink{record.id, view->downgrade()}, 1,
                                            *ratings},
                                 w, c);
            });
        });
        cx->run_until_parked();
    }
    void TearDown() override
    {
        panel.reset();
        ViewTest::TearDown();
    }

    // Runs `f(panel, window, cx)` in an update of the panel, then lets every task run.
    template <typename F>
    void on_panel(F&& f)
    {
        in_window([&](vorn::Window& w, vorn::App& app) {
            app.update_entity(*panel, [&](ChatPanel& p, vorn::Context<ChatPanel>& c) { f(p, w, c); });
            return 0;
        });
        cx->run_until_parked();
    }
    ChatPanel const& chat() { return cx->read_entity(*panel, [](ChatPanel const& p, vorn::App&) -> ChatPanel const& { return p; }); }
    editor::Editor const& editor()
    {
        return cx->read_entity(draft()->editor, [](editor::Editor const& e, vorn::App&) -> editor::Editor const& { return e; });
    }

    realtime::Realtime::Started channel =
        realtime::Realtime::create(std::make_shared<realtime::testing_support::FakeOpener>(), std::make_shared<StillClock>(), 1);
    std::optional<vorn::Entity<assist::ratings::ResultRatings>> ratings;
    std::optional<vorn::Entity<ChatPanel>> panel;
};

}  // namespace workspace::chat::beside_page
