// The card previews kept on this computer and read again when stale.

#include <gtest/gtest.h>

#include "storage/tests/temp_folder.h"
#include "workspace/account/tests/signed_in_fixture.h"
#include "workspace/previews/kept.h"
#include "workspace/previews/read_preview.h"

namespace workspace::previews {
namespace {

using util::log::Level;

TEST(Kept, StrictReadingAndCompactWriting)
{
    EXPECT_EQ(write_kept({"Once upon a time", "1741804800000000000"}), R"({"text":"Once upon a time","freshnessToken":"1741804800000000000"})");
    // Order and surrounding spaces do not matter, and an unknown member may hold nested values.
    EXPECT_EQ(read_kept(R"( {"freshnessToken":"7","text":"a","extra":[1,{"x":null}]} )"), (Kept{"a", "7"})) << "other members are skipped";
    // In turn: both members missing, the token missing, a member given twice, a number for the
    // text, trailing characters, a cut-off array and empty input.
    for (std::string_view unreadable : {R"({})", R"({"text":"a"})", R"({"text":"a","freshnessToken":"7","text":"b"})",
                                        R"({"text":1,"freshnessToken":"7"})", R"({"text":"a","freshnessToken":"7"} x)", R"([)", ""}) {
        EXPECT_FALSE(read_kept(unreadable)) << unreadable;
    }
    EXPECT_TRUE(read_kept(R"({})").error().message.starts_with("missing field `text`")) << read_kept(R"({})").error().message;
}

TEST(Kept, FreshnessTokensAreWholeNanoseconds)
{
    util::DateTime at{std::chrono::sys_seconds(std::chrono::seconds(1741804800)), 5, {}};
    // 1741804800 seconds times 1'000'000'000, plus the 5 nanoseconds.
    EXPECT_EQ(freshness_token(at), "1741804800000000005");
    EXPECT_NE(freshness_token(at), freshness_token(util::DateTime{at.seconds, 6, {}})) << "one nanosecond later is another token";
    // The nanoseconds count forward from the second even before the epoch: -1'000'000'000 +
    // 500'000'000 = -500'000'000.
    EXPECT_EQ(freshness_token(util::DateTime{std::chrono::sys_seconds(std::chrono::seconds(-1)), 500'000'000, {}}), "-500000000");
    // Past what 64 bits of nanoseconds hold, either way.
    EXPECT_EQ(freshness_token(util::DateTime{std::chrono::sys_seconds(std::chrono::seconds(20'000'000'000)), 7, {}}), "20000000000000000007");
    EXPECT_EQ(freshness_token(util::DateTime{std::chrono::sys_seconds(std::chrono::seconds(-20'000'000'000)), 0, {}}), "-20000000000000000000");
    // The last date is -20'000'000'000 seconds plus 3 nanoseconds, that is -19999999999999999997,
    // so the comparison is also tried on a negative value beyond 64 bits.
    for (auto const& date : {at, util::DateTime{}, util::DateTime{std::chrono::sys_seconds(std::chrono::seconds(-20'000'000'000)), 3, {}}}) {
        EXPECT_TRUE(is_freshness_token(freshness_token(date), date)) << freshness_token(date);
    }
    // Differs from the token of `at` in its last digit, 6 for 5.
    EXPECT_FALSE(is_freshness_token("1741804800000000006", at));
    EXPECT_FALSE(is_freshness_token("", at));
    EXPECT_EQ(preview_key("project-1", "page-2"), "projectCardPreview:project-1:page-2");
}

// Reads of the seeded salt road's second page, with a real store file and the stand-in.
class ReadPreviewTest : public testing::SignedInTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the store file is then opened in this test's own
        // folder.
        SignedInTest::SetUp();
        store.emplace(*storage::Store::open(folder / "orlith.sqlite"));
    }

    local::LocalStore local() const { return local::LocalStore::open(*store); }
    std::size_t reads() const { return service->requests_to("GET", "/api/v1/pages/page-salt-road-2/content").size(); }
    std::optional<std::string> kept_value() const { return local().setting(key).value(); }

    // Takes its arguments by value, so they live in the coroutine's frame across suspensions.
    // `done` is a reference to a local of `read`, which waits for it to be set.
    static vorn::Task<void> run(vorn::AsyncApp cx, local::LocalStore store, connection::Connection connection, std::string token,
                                Sink sink, bool& done)
    {
        co_await read_preview(std::move(cx), "project-salt-road", "page-salt-road-2", std::move(token), std::move(store),
                              std::move(connection), std::move(sink));
        done = true;
    }

    // Runs one read to its end.
    void read(std::string token, std::optional<local::LocalStore> with = std::nullopt, bool workspace_alive = true)
    {
        Sink sink{
            [this, workspace_alive](vorn::AsyncApp&, api::projects::ProjectId const& project, util::SharedString text) {
                EXPECT_EQ(project, "project-salt-road");
                shown.emplace_back(text.view());
                // False plays a workspace that has closed, which must end the read at its first
                // show.
                return workspace_alive;
            },
            [this](vorn::AsyncApp&, api::projects::ProjectId const&, api::pages::PageId const& page, api::pages::PageContent content) {
                handed.emplace_back(page, content.revision);
                return true;
            },
        };
        bool done = false;
        // The spawned lambda is no coroutine itself: it passes copies of its captures to `run`,
        // whose frame then holds them. `task` stays in scope while the app is pumped.
        auto task = cx->update([&](vorn::App& app) {
            return app.spawn([store = with ? *with : local(), connection = connect(), token, sink, &done](vorn::AsyncApp async) {
                return run(std::move(async), store, connection, token, sink, done);
            });
        });
        ASSERT_TRUE(run_until([&] { return done; }));
    }

    // Must match the project and page ids that `run` passes, since the tests write and look up the
    // kept copy under it.
    std::string const key = "projectCardPreview:project-salt-road:page-salt-road-2";
    storage::testing::TempFolder folder;
    // Declared after `folder`, so it is destroyed first and the store is gone before its folder
    // is. It is optional because it can be opened only once the folder exists.
    std::optional<storage::Store> store;
    std::vector<std::string> shown;
    std::vector<std::pair<std::string, std::uint64_t>> handed;
};

TEST_F(ReadPreviewTest, AFreshCopyIsShownAndNothingIsAsked)
{
    // Tokens are compared as text, so a short "42" serves as well as a real time.
    ASSERT_TRUE(local().keep_setting(key, write_kept({"Kept text", "42"})));
    read("42");
    EXPECT_EQ(shown, std::vector<std::string>{"Kept text"});
    EXPECT_EQ(reads(), 0u);
}

TEST_F(ReadPreviewTest, AStaleMissingOrUnreadableCopyIsShownThenReadAgainAndKept)
{
    struct Case {
        char const* name;
        std::optional<std::string> kept;
        std::vector<std::string> first_shown;
        std::optional<std::string> warning;
    };
    for (auto const& c : std::vector<Case>{
             {"stale", write_kept({"Old text", "41"}), {"Old text"}, std::nullopt},
             {"missing", std::nullopt, {}, std::nullopt},
             {"unreadable", "{}", {}, "a kept project preview could not be read: missing field `text`"},
         }) {
        SCOPED_TRACE(c.name);
        shown.clear();
        handed.clear();
        // Clears what the previous case's read kept; otherwise "missing" would find the copy that
        // "stale" left with token "42".
        ASSERT_TRUE(local().forget_setting(key));
        if (c.kept) {
            ASSERT_TRUE(local().keep_setting(key, *c.kept));
        }
        auto const before = reads();
        read("42");
        EXPECT_EQ(reads(), before + 1);
        // One text from the service comes after whatever the kept copy gave: two for the stale
        // case, one for the other two.
        ASSERT_EQ(shown.size(), c.first_shown.size() + 1);
        EXPECT_TRUE(std::equal(c.first_shown.begin(), c.first_shown.end(), shown.begin()));
        EXPECT_FALSE(shown.back().empty());
        // Fixes that one content was handed over and for which page, whatever its revision.
        EXPECT_EQ(handed, (std::vector<std::pair<std::string, std::uint64_t>>{{"page-salt-road-2", handed.at(0).second}}))
            << "the content goes to the read-ahead cache";
        auto const kept = read_kept(kept_value().value_or(""));
        ASSERT_TRUE(kept);
        // The kept text is the one last shown, under the token that was asked for and not the old
        // "41".
        EXPECT_EQ(*kept, (Kept{shown.back(), "42"}));
        if (c.warning) {
            bool found = false;
            for (auto const& record : util::log::capture::records()) {
                found |= record.target == "workspace::previews" && record.level == Level::warn && record.message.starts_with(*c.warning);
            }
            EXPECT_TRUE(found);
        }
    }
}

TEST_F(ReadPreviewTest, FailuresLeaveTheCardAndTheCopyAlone)
{
    // The page cannot be read as a document: nothing new is shown or kept.
    service->script("GET", "/api/v1/pages/page-salt-road-2/content",
                    standin::Script::respond(standin::Reply::json(200, R"({"content":"not a document","revision":3,"live":false})")));
    // Token "41" against a read for "42" makes the copy stale, so it is shown and the read goes on
    // to the failing service.
    ASSERT_TRUE(local().keep_setting(key, write_kept({"Old text", "41"})));
    read("42");
    EXPECT_EQ(shown, std::vector<std::string>{"Old text"});
    // The old token staying in place means the next read tries the service again.
    EXPECT_EQ(read_kept(*kept_value())->freshness_token, "41");

    // The service refuses.
    service->script("GET", "/api/v1/pages/page-salt-road-2/content", standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Busy.")));
    shown.clear();
    read("42");
    EXPECT_EQ(shown, std::vector<std::string>{"Old text"});
    EXPECT_TRUE(logged("workspace::previews", Level::warn,
                       "a pinned project's page could not be read for its card: Orlith refused the request (HTTP 503, unavailable, request req_standin)"));

    // The workspace is gone when the kept text would show: nothing is asked.
    auto const before = reads();
    // The sink answers false to the kept text, so the read ends before its request.
    read("42", std::nullopt, false);
    EXPECT_EQ(reads(), before);
}

TEST_F(ReadPreviewTest, WithoutAStoreEveryReadAsksTheServiceAndEveryKeepSaysWhy)
{
    auto const closed = local::LocalStore::closed("no store here");
    read("42", closed);
    // With nothing kept by the first read, the second has no copy to show or compare and must ask
    // again.
    read("42", closed);
    EXPECT_EQ(reads(), 2u);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_TRUE(logged("workspace::previews", Level::warn, "the kept project previews could not be read: no store here"));
    EXPECT_TRUE(logged("workspace::previews", Level::warn, "a project preview could not be kept on this computer: no store here"));
}

}  // namespace
}  // namespace workspace::previews
