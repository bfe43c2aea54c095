// Loading a page into the writing view.

#include <gtest/gtest.h>

#include "workspace/writing_view/tests/view_fixture.h"

namespace workspace::writing_view {
namespace {

using namespace std::chrono_literals;
using testing::page_text;

class Loading : public testing::ViewTest {
protected:
    std::size_t reads() const { return service->requests_to("GET", content_path()).size(); }
    // The base is the revision the draft was written on. A failed assertion here ends this helper,
    // not the test that called it.
    void keep(std::string content, api::pages::Revision base) const { ASSERT_TRUE(backup().keep(std::move(content), base)); }

    // Null unless the view shows the recovery screen. The pointer belongs to the view's content,
    // so fetch it again after anything that may change that content.
    recovery_screen::RecoveryScreen const* screen()
    {
        auto const* recovery = std::get_if<Recovery>(&read().content());
        return recovery != nullptr ? recovery->screen.get() : nullptr;
    }
};

TEST_F(Loading, ADraftWrittenOnTheSavedRevisionOpensAndIsSaved)
{
    // The draft's base equals the service's revision 3, so it opens as an unsaved edit; a base of
    // 1 is a conflict in the next test.
    keep(page_text("Mine"), 3);
    open();
    ASSERT_TRUE(run_until([&] { return draft() != nullptr; }));
    EXPECT_EQ(status(), autosave::Status{autosave::Edited{}});
    EXPECT_NE(shown_text().find("Mine"), std::string::npos);
    cx->advance_clock(1s);
    ASSERT_TRUE(run_until([&] { return status() == autosave::Status{autosave::Saved{}}; }));
    EXPECT_EQ(saves().size(), 1U);
}

TEST_F(Loading, PagesThatCannotOpenSafelyGoToTheRecoveryScreenWithEverything)
{
    struct Case {
        char const* name;
        std::function<void()> arrange;
        std::size_t retained;  // KeptVersions or Unloaded
        // Compared just for Unloaded, so the KeptVersions rows leave it empty.
        std::string_view problem;
    };
    // The lock is released on return, before the view opens and asks the service for the page.
    // Indexing also puts back an entry that an earlier row erased.
    auto serve = [&](std::string text) {
        auto lock = service->lock();
        pages().library().contents[record.id].text = std::move(text);
    };
    Case const cases[] = {
        {"conflict", [&] { keep(page_text("Mine"), 1); }, 0, ""},
        {"unreadable draft", [&] { keep("{not a page", 3); }, 0, ""},
        {"unreadable content", [&] { serve("<p>not json"); }, 1,
         "This page could not be read safely. The original content and local drafts have been retained."},
        {"no content", [&] { auto lock = service->lock(); pages().library().contents.erase(record.id); }, 1,
         "The saved content for this page is unavailable. Your local drafts have been retained."},
        {"unreachable", [&] { service->script("GET", content_path(), standin::Script::drop()); }, 1,
         "This page could not be loaded. Retry when your connection is available. Your local drafts have been retained."},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one backup and one service. A draft left by "conflict" would send later
        // rows to KeptVersions instead of Unloaded, so each starts without a draft and with
        // readable content before its own arrangement.
        ASSERT_TRUE(backup().discard());
        serve(page_text("Saved"));
        c.arrange();
        open();
        ASSERT_TRUE(run_until([&] { return screen() != nullptr; }));
        EXPECT_EQ(screen()->retained.index(), c.retained);
        if (auto const* unloaded = std::get_if<recovery_screen::Unloaded>(&screen()->retained)) {
            EXPECT_EQ(unloaded->problem, c.problem);
        }
        EXPECT_FALSE(saw(opened_event));
        // The old view and its subscription go before the next row opens another, and parking lets
        // their remaining work finish.
        view.reset();
        subscription.reset();
        cx->run_until_parked();
    }
    EXPECT_TRUE(saves().empty());
}

TEST_F(Loading, AReadAheadThatEndsEmptyIsReadOnceHereAndSlowReadsShowThePlaceholder)
{
    auto [sender, receiver] = runtime::oneshot<loading::ReadPage>();
    open(page_contents::Waiting{std::move(receiver)});
    cx->advance_clock(399ms);
    cx->run_until_parked();
    // Inside this fixture plain Loading names the test class, so the view's state needs its
    // namespace. The wait turns slow at 400 ms: not yet at 399, and so after one more.
    EXPECT_FALSE(std::get<writing_view::Loading>(read().content()).slow);
    cx->advance_clock(1ms);
    cx->run_until_parked();
    EXPECT_TRUE(std::get<writing_view::Loading>(read().content()).slow);
    EXPECT_EQ(reads(), 0U) << "the read-ahead is awaited, not repeated";

    { auto dropped = std::move(sender); }
    // The sender was destroyed without sending a page, which ends the wait; the view then makes
    // its own read, the single one counted below.
    ASSERT_TRUE(run_until([&] { return draft() != nullptr; }));
    EXPECT_EQ(reads(), 1U);
}

TEST_F(Loading, AStoredReadOpensAtOnceWithoutARequest)
{
    auto read_page = loading::read_page(api::pages::PageContent{page_text("Kept"), 3, false}, backup());
    // The flag says the copy is not stale, so no read follows; open_stale() passes true.
    open(page_contents::Stored{std::move(read_page), false});
    // Checked before the executor runs, so the page must open within open() itself.
    ASSERT_NE(draft(), nullptr);
    EXPECT_NE(shown_text().find("Kept"), std::string::npos);
    // Lets any request that was merely queued go out before the count.
    cx->run_until_parked();
    EXPECT_EQ(reads(), 0U);
}

TEST_F(Loading, AnEndedSessionIsAnnouncedAndTheRecoveryScreenShown)
{
    view = in_window([&](vorn::Window& w, vorn::App& app) {
        return app.new_entity<WritingView>([&](vorn::Context<WritingView>& c) {
            return WritingView::create(OpenPage{record, "Novel", connect(), backup(), std::nullopt}, w, c);
        });
    });
    // Subscribed before show(), since an event emitted earlier would not be recorded.
    subscription = cx->update([&](vorn::App& app) {
        return app.subscribe<WritingEvent>(*view, [events = events](vorn::Entity<WritingView> const&, WritingEvent const& event,
                                                                   vorn::App&) { events->push_back(event.index()); });
    });
    auto ended = connection::RequestError::auth(auth::AuthError::Kind::SessionEnded);
    update([&](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) {
        v.show(loading::Failed{ended, std::nullopt}, w, c);
    });
    cx->run_until_parked();
    EXPECT_TRUE(saw(session_ended_event));
    ASSERT_NE(screen(), nullptr);
    // The screen gives the same text as for an unreachable service; the ended session is told by
    // the event alone.
    EXPECT_EQ(std::get<recovery_screen::Unloaded>(screen()->retained).problem,
              "This page could not be loaded. Retry when your connection is available. Your local drafts have been retained.");
}

}  // namespace
}  // namespace workspace::writing_view

namespace workspace::writing_view {
namespace {

class ReadAgain : public testing::ViewTest {
protected:
    // The copy is of revision 2 while the service holds 3, and the flag marks it stale, so the
    // view shows it and reads the page again.
    void open_stale(std::string_view kept_text)
    {
        auto read_page = loading::read_page(api::pages::PageContent{page_text(kept_text), 2, false}, backup());
        open(page_contents::Stored{std::move(read_page), true});
    }
    std::size_t reads() const { return service->requests_to("GET", content_path()).size(); }
};

TEST_F(ReadAgain, AStaleCopyIsReplacedOnlyByANewerRevisionOfAnUntouchedPage)
{
    open_stale("Old");
    ASSERT_NE(draft(), nullptr) << "the kept copy shows at once";
    ASSERT_TRUE(run_until([&] { return draft()->autosave.base_revision == 3; }));
    EXPECT_EQ(reads(), 1U);
    EXPECT_NE(shown_text().find("Saved"), std::string::npos);

    // The writer typed before the read came back: the fresh content is dropped.
    view.reset();
    subscription.reset();
    open_stale("Old");
    // Typed before the executor runs again, so the edit is there when the answer arrives.
    type("x");
    run_for(100ms);
    // The count runs over both openings: one read each. It proves the second read was made, so the
    // old text below means its answer was dropped.
    ASSERT_EQ(reads(), 2U);
    EXPECT_NE(shown_text().find("Oldx"), std::string::npos);
    EXPECT_EQ(draft()->autosave.base_revision, 2U);
}

TEST_F(ReadAgain, AFailedReadChangesNothing)
{
    service->script("GET", content_path(), standin::Script::drop());
    open_stale("Old");
    ASSERT_TRUE(run_until([&] { return read().content().index() == 2 && reads() == 1; }));
    // The service counts the request before the view need have heard of the failure; this gives
    // the failure time to arrive.
    run_for(50ms);
    EXPECT_NE(shown_text().find("Old"), std::string::npos);
}

}  // namespace
}  // namespace workspace::writing_view

namespace workspace::writing_view {
namespace {

TEST_F(Loading, EachStateDraws)
{
    auto [sender, receiver] = runtime::oneshot<loading::ReadPage>();
    open(page_contents::Waiting{std::move(receiver)});
    // The count before the read is slow, as the baseline for the placeholder's bars.
    auto const ground = draw().quads().size();
    cx->advance_clock(400ms);
    cx->run_until_parked();
    EXPECT_GT(draw().quads().size(), ground) << "the placeholder's bars, once the read is slow";

    auto dropped = std::move(sender);
    // Kept before the sender goes: the read that follows then finds a draft based on revision 1
    // and ends in the recovery screen.
    ASSERT_TRUE(backup().keep(page_text("Mine"), 1));
    { auto gone = std::move(dropped); }
    ASSERT_TRUE(run_until([&] { return screen() != nullptr; }));
    auto const& scene = draw();
    // Text may be drawn as either kind of sprite, so this fails just when both lists are empty.
    EXPECT_FALSE(scene.monochrome_sprites().empty() && scene.subpixel_sprites().empty()) << "the recovery screen's text";
}

}  // namespace
}  // namespace workspace::writing_view
