// The chat beside an open page: a reader lens's pointers preview their passage in that page's
// editor, and the newest report about the page pins its markers in the margin.

#include <gtest/gtest.h>

#include "realtime/tests/fake_link.h"
#include "runtime/clock.h"
#include "workspace/chat/panel.h"
#include "workspace/writing_view/tests/view_fixture.h"

namespace workspace::chat {
namespace {

using target_preview::pointers::Question;
using target_preview::pointers::Remembered;
using target_preview::pointers::Whole;

struct StillClock final : runtime::Clock {
    runtime::Instant now() const override { return {}; }
    void post(std::move_only_function<void()>) override {}
    void post_at(runtime::Instant, std::move_only_function<void()>) override {}
};

// "Mara lit the lamp. The harbour slept." starts at position 1.
constexpr std::string_view page_words = "Mara lit the lamp. The harbour slept.";

api::lens::LensTarget page_target(std::uint32_t page_number)
{
    api::lens::LensTarget target;
    target.kind = "page";
    target.page_number = page_number;
    target.from_position = 1;
    target.text = std::string(page_words);
    return target;
}

Message report(api::lens::LensTarget target)
{
    api::lens::ReaderReactions reactions;
    reactions.remembered = {{"the lamp", "", {{9, 17, "the lamp"}}}};
    reactions.questions = {{"place", "Which harbour?", "", {{23, 30, "harbour"}}}};
    Message message;
    message.lens = api::lens::LensMeta{};
    message.lens->target = std::move(target);
    message.lens->reader_reactions = std::move(reactions);
    return message;
}

class PointingTest : public writing_view::testing::ViewTest {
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

    template <typename F>
    void on_panel(F&& f)
    {
        in_window([&](vorn::Window& w, vorn::App& app) {
            app.update_entity(*panel, [&](ChatPanel& p, vorn::Context<ChatPanel>& c) { f(p, w, c); });
            return 0;
        });
        cx->run_until_parked();
    }
    editor::Editor const& editor() { return cx->read_entity(draft()->editor, [](editor::Editor const& e, vorn::App&) -> editor::Editor const& { return e; }); }
    std::optional<std::pair<std::size_t, std::size_t>> previewed()
    {
        auto const& target = editor().preview_target();
        if (!target) {
            return std::nullopt;
        }
        return std::pair{target->from, target->to};
    }
    std::vector<std::string> margin()
    {
        std::vector<std::string> labels;
        for (auto const& marker : editor().margin_markers()) {
            labels.push_back(std::string(marker.label));
        }
        return labels;
    }

    realtime::Realtime::Started channel =
        realtime::Realtime::create(std::make_shared<realtime::testing_support::FakeOpener>(), std::make_shared<StillClock>(), 1);
    std::optional<vorn::Entity<assist::ratings::ResultRatings>> ratings;
    std::optional<vorn::Entity<ChatPanel>> panel;
};

TEST_F(PointingTest, TheHoveredPointerPreviewsBeforeTheFocusedOneAndLeavingClearsIt)
{
    on_panel([](ChatPanel& p, vorn::Window& w, vorn::Context<ChatPanel>& c) {
        p.messages = {report(page_target(1))};
        p.follow_target_pointers(w, c);
        p.preview.focused = target_preview::Pointer{Remembered{0, 0}};
        p.show_target(c);
    });
    EXPECT_EQ(previewed(), (std::pair<std::size_t, std::size_t>{10, 18})) << "the lamp";
    on_panel([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
        p.preview.hovered = target_preview::Pointer{Question{0, 0}};
        p.show_target(c);
    });
    EXPECT_EQ(previewed(), (std::pair<std::size_t, std::size_t>{24, 31})) << "harbour";
    on_panel([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
        p.preview.hovered.reset();
        p.show_target(c);
    });
    EXPECT_EQ(previewed(), (std::pair<std::size_t, std::size_t>{10, 18}));
    on_panel([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
        p.preview.hovered = target_preview::Pointer{Whole{0}};
        p.show_target(c);
    });
    EXPECT_EQ(previewed(), (std::pair<std::size_t, std::size_t>{1, 38})) << "the whole target";
    EXPECT_EQ(cx->read_entity(*panel, [](ChatPanel const& p, vorn::App&) { return p.preview.handles.size(); }), 3u);
}

TEST_F(PointingTest, AnAnswerAboutAnotherPagePreviewsNothing)
{
    on_panel([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
        p.messages = {report(page_target(2))};
        p.preview.hovered = target_preview::Pointer{Remembered{0, 0}};
        p.show_target(c);
    });
    EXPECT_EQ(previewed(), std::nullopt);
}

TEST_F(PointingTest, TheNewestReportAboutThisPageMarksTheMarginAndForgettingClearsIt)
{
    on_panel([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
        p.messages = {report(page_target(1)), report(page_target(2))};
        p.show_markers(c);
    });
    EXPECT_EQ(margin(), (std::vector<std::string>{"the lamp", "place"})) << "the report about page 2 is passed over";

    on_panel([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
        Message untargeted = report(page_target(1));
        untargeted.lens->target.reset();
        p.messages.push_back(std::move(untargeted));
        p.show_markers(c);
    });
    EXPECT_EQ(margin(), std::vector<std::string>{}) << "a newer report without a target clears the margin";

    on_panel([](ChatPanel& p, vorn::Window& w, vorn::Context<ChatPanel>& c) {
        p.messages = {report(page_target(1))};
        p.show_markers(c);
        p.follow_target_pointers(w, c);
        p.preview.hovered = target_preview::Pointer{Remembered{0, 0}};
        p.show_target(c);
    });
    ASSERT_EQ(margin().size(), 2u);
    ASSERT_TRUE(previewed());
    on_panel([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) { p.forget_targets(c); });
    EXPECT_EQ(margin(), std::vector<std::string>{});
    EXPECT_EQ(previewed(), std::nullopt);
    EXPECT_TRUE(cx->read_entity(*panel, [](ChatPanel const& p, vorn::App&) { return p.preview.handles.empty(); }));
}

}  // namespace
}  // namespace workspace::chat
