// Where the writer left off, on a real editor, a real store and the fake clock. The companion has
// no realtime channel here, so a recap it asks for fails at once: an automatic one is logged, one
// the writer asked for is spoken.

#include <algorithm>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "util/log_capture.h"
#include "vorn/window/window.h"
#include "workspace/vael/tests/follow_fixture.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael {
namespace {

using namespace document::testing;
using namespace std::chrono_literals;

constexpr std::string_view paragraph = "Mara waited at the gate until the lamps went out.";

// Counts instead of asking whether there is one, because the tests must tell a single recap from a
// repeated one.
std::size_t recap_logged(std::string_view start)
{
    return static_cast<std::size_t>(
        std::ranges::count_if(util::log::capture::records(), [&](auto const& r) { return r.message.starts_with(start); }));
}

// This is the computer's real clock, not the fake one that `wait` moves. Kept visits are written
// relative to it, since a fixed time would not stay the same distance from now.
std::uint64_t now_ms() { return recap::epoch_ms(std::chrono::system_clock::now()); }

TEST(RecapReckoning, AwayTailAndTheKeptVisits)
{
    // Eight hours are 28,800,000 ms, and the time away must be longer than that. The times are
    // unsigned, so with a clock set back a plain subtraction of 1'000 - 50'000'000 would wrap
    // round to an enormous absence.
    EXPECT_TRUE(recap::away(1'000, 1'000 + 28'800'001));
    EXPECT_FALSE(recap::away(1'000, 1'000 + 28'800'000)) << "exactly eight hours is not away";
    EXPECT_FALSE(recap::away(50'000'000, 1'000)) << "a clock set back is no time away";
    // A time before the epoch becomes 0 instead of wrapping to a huge number.
    EXPECT_EQ(recap::epoch_ms(std::chrono::system_clock::time_point{} - 1h), 0U);

    // The tail counts characters, not bytes: an emoji is one.
    std::string const long_text = "\U0001F30A" + std::string(4000, 'a');
    // The text has 4001 characters and the tail keeps the last 4000, so the emoji in front is
    // dropped whole.
    EXPECT_EQ(recap::tail(long_text), std::string(4000, 'a'));
    // 4000 characters, but 4003 bytes, as the emoji takes four bytes in UTF-8. A cut by bytes
    // would leave a broken piece of it at the front.
    std::string const fits = "\U0001F30A" + std::string(3999, 'a');
    EXPECT_EQ(recap::tail(fits), fits);

    std::map<std::string, std::uint64_t> kept;
    // Times run from 1'000 for "p0" to 1'199 for "p199". With "new" at 5'000 there are 201
    // projects, so the one with the smallest time is dropped, and the rest are written newest
    // first.
    for (std::uint64_t i = 0; i < 200; ++i) {
        kept["p" + std::to_string(i)] = 1'000 + i;
    }
    auto const written = recap::seen_at(kept, "new", 5'000);
    EXPECT_EQ(written.find(' '), std::string::npos) << "compact JSON";
    EXPECT_TRUE(written.starts_with(R"({"new":5000,"p199":1199,)")) << written;
    EXPECT_EQ(written.find("\"p0\""), std::string::npos) << "the oldest of 201 projects is gone";
    EXPECT_NE(written.find("\"p1\":1001"), std::string::npos);
    // A project seen again moves to the front instead of being kept twice.
    EXPECT_EQ(recap::seen_at({{"a", 10}, {"b", 20}}, "a", 30), R"({"a":30,"b":20})");
}

class RecapTest : public fixture::FollowTest {
protected:
    // Stores a last visit by hand. For a return to be recognised this must come before `follow`,
    // because opening the page reads the value and then replaces it with the present time.
    void keep_last_seen(std::string json) { ASSERT_TRUE(local().keep_setting(std::string(recap::last_seen_key), json)); }
    std::string kept_last_seen() { return local().setting(recap::last_seen_key).value().value_or(""); }
    std::string said_now()
    {
        return read([](Vael const& v) { return VaelTestView::of(v).saying ? std::string(VaelTestView::of(v).saying->text.view()) : std::string(); });
    }
    // Delivers a recap as if the service had answered, since one that is really asked for cannot
    // succeed here.
    void arrive(std::string text, std::string project = "pr")
    {
        update([&](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.recap_arrived(std::move(text), false, project, c); });
    }
};

TEST_F(RecapTest, AReturnAfterEightHoursIsRecappedOnceAVisit)
{
    util::log::capture::clear();
    // One minute beyond the eight hours, so the visit is clearly on the far side of the limit.
    // Time passing during the test only adds to it.
    keep_last_seen(fmt::format(R"({{"pr":{}}})", now_ms() - 28'800'000 - 60'000));
    follow(doc(p(paragraph)));
    cx->run_until_parked();
    EXPECT_EQ(recap_logged("Vael could not say where the writer was"), 1U) << "the automatic recap was asked for";
    EXPECT_NE(read([](Vael const& v) { return v.shows(); }), Shown::Saying) << "a failed automatic recap says nothing";
    // The time is kept at once, so the next start is no return.
    EXPECT_NE(kept_last_seen().find("\"pr\":"), std::string::npos);

    // The visit belongs to the project, not the page, so moving on to "p2" is no new return.
    open("p2");
    cx->run_until_parked();
    EXPECT_EQ(recap_logged("Vael could not say where the writer was"), 1U) << "another page of the project asks no more";
}

TEST_F(RecapTest, ReadingAlongOffWaitsForFollowMeAndAskOnlyOnce)
{
    util::log::capture::clear();
    // The second project is there to show that keeping the time for "pr" rewrites its entry
    // without losing the others.
    keep_last_seen(fmt::format(R"({{"pr":{},"other":5}})", now_ms() - 28'800'000 - 60'000));
    follow(doc(p(paragraph)), false);
    cx->run_until_parked();
    EXPECT_EQ(recap_logged("Vael could not say where the writer was"), 0U);
    auto const flip = [&] {
        update([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.follow_me(w, c); });
        cx->run_until_parked();
    };
    // The three flips turn following on, off and on again. The first one asks for the recap that
    // opening the page held back; the third finds the visit already recapped.
    flip();
    EXPECT_EQ(recap_logged("Vael could not say where the writer was"), 1U) << "turned on, the returning writer is recapped";
    flip();
    flip();
    EXPECT_EQ(recap_logged("Vael could not say where the writer was"), 1U) << "once a visit";
    EXPECT_NE(kept_last_seen().find("\"other\":5"), std::string::npos) << "other projects' times stay";
}

TEST_F(RecapTest, ANewProjectIsNotRecappedAndAnUnreadableValueIsNoVisit)
{
    util::log::capture::clear();
    // A word where a number belongs makes the kept value unreadable. It is then treated as if the
    // project had never been visited: no recap, and a proper time written over it.
    keep_last_seen(R"({"pr":"yesterday"})");
    follow(doc(p(paragraph)));
    cx->run_until_parked();
    EXPECT_EQ(recap_logged("The kept last visits are not ones"), 2U) << "read for the visit and again to keep it";
    EXPECT_EQ(recap_logged("Vael could not say where the writer was"), 0U);
    // A visit without a kept time is how a project seen for the first time looks, and without that
    // time there is no absence to measure.
    EXPECT_TRUE(read([](Vael const& v) { return VaelTestView::of(v).where_was_i.visit && !VaelTestView::of(v).where_was_i.visit->kept_time; }));
    EXPECT_TRUE(kept_last_seen().starts_with(R"({"pr":)")) << kept_last_seen();
}

TEST_F(RecapTest, TheTimeIsKeptAtMostOnceAMinute)
{
    follow(doc(p(paragraph)));
    // Written after `follow`, which has already kept the time once and so started the minute. The
    // 1 is a marker: as long as it stands, nothing has been written since.
    keep_last_seen(R"({"pr":1})");
    wait(59s);
    edit(doc(p(paragraph), p("And then?")), 3);
    EXPECT_EQ(kept_last_seen(), R"({"pr":1})") << "59 s after the last note";
    wait(1s);
    // The text must differ from the edit before it, so that there is a new change at the moment
    // the minute is over.
    edit(doc(p(paragraph), p("And then? Nothing.")), 3);
    EXPECT_NE(kept_last_seen(), R"({"pr":1})") << "60 s after it";
}

TEST_F(RecapTest, TheRecapShowsOnlyAtItsProjectAndItsActionsTakeItAway)
{
    follow(doc(p(paragraph), p("She went in.")));
    arrive("You left off at \u201cShe went in.\u201d.");
    EXPECT_EQ(read([](Vael const& v) { return v.shows(); }), Shown::RecapShown);
    EXPECT_EQ(read([](Vael const& v) { return v.visit(); }), "recap @ ");

    // Moves to another project while keeping the same editor, so the project id is what hides the
    // recap. The recap is held rather than dropped, as it shows again on the way back.
    update([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) {
        v.follow_page(follow::OpenPage{"elsewhere", "q1", *VaelTestView::of(v).following.page->editor.upgrade()}, w, c);
    });
    EXPECT_EQ(read([](Vael const& v) { return v.shows(); }), Shown::Nothing) << "another project's visit";
    open("p1");
    EXPECT_EQ(read([](Vael const& v) { return v.shows(); }), Shown::RecapShown) << "back at its project";

    // Keep writing: the recap goes and the caret waits at the end of the last paragraph.
    update([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.back_to_writing(w, c); });
    EXPECT_EQ(read([](Vael const& v) { return v.shows(); }), Shown::Nothing);
    auto const caret = cx->read_entity(*editor, [](editor::Editor const& e, vorn::App&) { return e.selection().head; });
    // The end of the last block as the companion has read the page; the caret in the editor must
    // have landed on the same position.
    auto const end = read([](Vael const& v) { return VaelTestView::of(v).following.page->blocks.back().to; });
    EXPECT_EQ(caret, end);

    arrive("You left off.");
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.put_away(c); });
    EXPECT_EQ(read([](Vael const& v) { return v.shows(); }), Shown::Nothing) << "put away";
    arrive("You left off.");
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.hide(c); });
    // Hiding clears the visit along with the recap.
    EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).where_was_i.recap || VaelTestView::of(v).where_was_i.visit; })) << "hidden";
}

TEST_F(RecapTest, WhatTheWriterAskedForIsAnsweredEvenWhenNothingCameOfIt)
{
    follow(doc(p("")));
    // The flag tells whether the writer asked. On an empty page neither call sends anything, but
    // the writer who asked is owed an answer, while the automatic one stays silent.
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.ask_where_was_i(false, c); });
    EXPECT_EQ(said_now(), "") << "an empty page asks nothing and says nothing unasked";
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.ask_where_was_i(true, c); });
    EXPECT_EQ(said_now(), "Write something first, and I'll remember it for you.");
    wait(6s);
    EXPECT_EQ(said_now(), "");

    edit(doc(p(paragraph)), 3);
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.ask_where_was_i(true, c); });
    // Must be checked before the tasks run: the request is still open then, and a moment later it
    // has failed.
    EXPECT_EQ(read([](Vael const& v) { return v.shows(); }), Shown::Remembering);
    cx->run_until_parked();
    EXPECT_FALSE(said_now().empty()) << "the failure's sentence is spoken";
    // The failed request is cleared away, so the companion does not go on showing that it is
    // remembering.
    EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).where_was_i.request.has_value(); }));
    wait(6s);
    EXPECT_EQ(said_now(), "");
}

}  // namespace
}  // namespace workspace::vael
