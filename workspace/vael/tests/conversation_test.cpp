// The companion's conversation against the stand-in: which requests each kept state makes, what
// their failures read, and the title a new conversation takes.

#include <algorithm>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "testing/service/companion_area.h"
#include "vorn/application/test_platform_window.h"
#include "workspace/account/tests/signed_in_fixture.h"
#include "companion/turn/conversation.h"

namespace workspace::vael {
namespace {

using api::vael::ConversationId;
using Outcome = std::expected<ConversationId, util::SharedString>;

// Checks append "/" and the kept id to this path, while creations post to the path itself, so the
// two counters below never count each other's requests.
constexpr std::string_view conversations = "/api/v1/vael/conversations";
constexpr char const* kept_id = "5f0c1a2b-3c4d-4e5f-8a6b-7c8d9e0f1a2b";

class ConversationTest : public testing::SignedInTest {
protected:
    void SetUp() override
    {
        SignedInTest::SetUp();
        platform = std::make_shared<vorn::TestPlatformWindow>();
        window = cx->update([&](vorn::App& app) { return vorn::add_test_window(app, platform); });
        // The records are read and written under the service's lock, here and where the table test
        // looks up a created id.
        auto lock = service->lock();
        companion().conversations[kept_id] =
            api::vael::run::Conversation{ConversationId{{kept_id}}, "Before", true, 1, standin::CompanionArea::when(),
                                         standin::CompanionArea::when()};
    }
    void TearDown() override
    {
        // The platform and then the app are let go before the base fixture, and the run until
        // parked lets work set off by the release finish while the base is still up.
        platform.reset();
        cx->release_app();
        cx->run_until_parked();
        SignedInTest::TearDown();
    }

    standin::CompanionArea& companion() { return service->area<standin::CompanionArea>(); }

    // Runs `ensure_conversation` as a detached task and pumps the app until it has written
    // `outcome`. Without `with`, the fixture's own connect() supplies the connection.
    [[nodiscard]] Outcome ensure(KeptConversation kept, std::string text = "how many words?",
                   std::optional<connection::Connection> with = std::nullopt)
    {
        std::optional<Outcome> outcome;
        cx->update([&](vorn::App& app) {
            app.spawn([&, kept, text, connection = with ? *with : connect(), handle = *window](vorn::AsyncApp async) mutable -> vorn::Task<void> {
                   outcome = co_await ensure_conversation(kept, text, connection, async, handle);
               })
                .detach();
        });
        EXPECT_TRUE(run_until([&] { return outcome.has_value(); }));
        return outcome.value_or(std::unexpected(util::SharedString("no outcome")));
    }

    std::size_t checks() { return service->requests_to("GET", std::string(conversations) + "/" + kept_id).size(); }
    std::size_t creations() { return service->requests_to("POST", conversations).size(); }

    std::shared_ptr<vorn::TestPlatformWindow> platform;
    std::optional<vorn::AnyWindowHandle> window;
};

// A confirmed id is taken as it is and costs no request. An unconfirmed one costs a GET before it
// is used.
KeptConversation kept(bool confirmed) { return {ConversationId{{kept_id}}, confirmed}; }

// Only a 404 to the check leads on to a creation. Any other failed check ends the attempt with no
// POST, and a 404 to the creation itself is an ordinary failure.
TEST_F(ConversationTest, RequestsByWhatIsKeptAndHowTheServiceAnswers)
{
    struct Case {
        char const* name;
        KeptConversation kept;
        std::optional<standin::Script> check;  // none: the stand-in answers from its records
        std::optional<standin::Script> create;
        std::size_t gets;
        std::size_t posts;
        bool kept_back;  // the kept id comes back; else a new one, or a failure when `fails`
        // A null here does not promise success: the unreachable row has no fixed sentence and
        // still fails.
        char const* fails;
    };
    using standin::Reply;
    using standin::Script;
    Case const cases[] = {
        {"none kept", {}, {}, {}, 0, 1, false, nullptr},
        {"kept and confirmed", kept(true), {}, {}, 0, 0, true, nullptr},
        {"kept, still there", kept(false), {}, {}, 1, 0, true, nullptr},
        {"kept, gone", kept(false), Script::respond(Reply::refusal(404, "not_found", "Gone.")), {}, 1, 1, false, nullptr},
        {"kept, refused", kept(false), Script::respond(Reply::refusal(403, "forbidden", "Not yours.")), {}, 1, 0, false,
         "Not yours.  Your message is ready to retry."},
        {"kept, service failing", kept(false), Script::respond(Reply::refusal(500, "internal", "Broken.")), {}, 1, 0,
         false, "Broken.  Your message is ready to retry."},
        {"kept, unreachable", kept(false), Script::drop(), {}, 1, 0, false, nullptr},
        {"creation refused with 404", {}, {}, Script::respond(Reply::refusal(404, "not_found", "No such place.")), 0, 1,
         false, "No such place.  Your message is ready to retry."},
        {"creation unavailable", {}, {}, Script::respond(Reply::refusal(503, "unavailable", "Try later.")), 0, 1, false,
         "Try later.  Your message is ready to retry."},
    };
    for (auto const& c : cases) {
        // Counts are per row, so requests recorded for the row before must go first.
        service->clear_records();
        if (c.check) {
            service->script("GET", std::string(conversations) + "/" + kept_id, *c.check);
        }
        if (c.create) {
            service->script("POST", std::string(conversations), *c.create);
        }
        auto const outcome = ensure(c.kept);
        EXPECT_EQ(checks(), c.gets) << c.name;
        EXPECT_EQ(creations(), c.posts) << c.name;
        // Failure without a sentence is derived from the counts. "kept, unreachable" has one GET,
        // no POST and no kept id, so it failed; "kept, gone" has one POST, so it succeeded with a
        // new id.
        bool const failed = c.fails || (c.gets == 1 && c.posts == 0 && !c.kept_back);
        if (failed) {
            ASSERT_FALSE(outcome) << c.name;
            if (c.fails) {
                EXPECT_EQ(outcome.error().view(), c.fails) << c.name;
            } else {
                // The wording of a dropped connection is not pinned down, only the ending that it
                // shares with the other failures.
                EXPECT_TRUE(outcome.error().view().ends_with("  Your message is ready to retry.")) << c.name;
            }
            continue;
        }
        ASSERT_TRUE(outcome) << c.name << ": " << outcome.error().view();
        if (c.kept_back) {
            EXPECT_EQ(outcome->text, kept_id) << c.name;
        } else {
            EXPECT_NE(outcome->text, kept_id) << c.name;
            auto lock = service->lock();
            EXPECT_TRUE(companion().conversations.contains(outcome->text)) << c.name;
        }
    }
}

TEST_F(ConversationTest, ANewConversationIsTitledByTheFirstEightyCharacters)
{
    // 79 letters, then a four-byte character that counts once, then more.
    std::string const text = std::string(79, 'a') + "\xF0\x9F\x98\x80" + std::string(120, 'b');
    // The title is 79 + 1 = 80 characters but 79 + 4 = 83 bytes. A cut counted in bytes would
    // split the last character, and the 120 letters after it must not appear.
    auto const outcome = ensure({}, text);
    ASSERT_TRUE(outcome);
    auto const posts = service->requests_to("POST", conversations);
    ASSERT_EQ(posts.size(), 1u);
    auto const body = nlohmann::json::parse(posts[0].body);
    // The request itself carries the id that the caller gets back, and its 36 characters are the
    // length of a UUID written with hyphens.
    EXPECT_EQ(body["id"], outcome->text);
    EXPECT_EQ(body["title"], std::string(79, 'a') + "\xF0\x9F\x98\x80");
    EXPECT_EQ(outcome->text.size(), 36u);

    // An empty message still creates a conversation, with an empty title. This is the second POST
    // of the test, hence back().
    EXPECT_TRUE(ensure({}, ""));
    EXPECT_EQ(nlohmann::json::parse(service->requests_to("POST", conversations).back().body)["title"], "");
}

TEST_F(ConversationTest, AnEndedSessionAsksToSignInAgain)
{
    // A session kept on this computer whose refresh the identity service no longer takes.
    auto client = api::Client::create(*http, *api::Url::parse(service->https_base())).value();
    connection::Connection ended(std::move(client), auth::SignedIn::kept(*firebase, {"user_1", std::nullopt, "revoked"}),
                                 std::nullopt);
    // The kept id is unconfirmed so that a request is needed; a confirmed one would come back
    // without asking the service.
    auto const outcome = ensure(kept(false), "how many words?", ended);
    ASSERT_FALSE(outcome);
    // This sentence stands alone, without the ending about retrying that the service's failures
    // carry.
    EXPECT_EQ(outcome.error().view(), "Sign in again to continue with Vael.");
}

TEST_F(ConversationTest, AClosedWindowStartsNoRequest)
{
    // The test still holds the window's handle after the close, so `ensure` passes on a handle
    // whose window is gone.
    platform->simulate_close();
    cx->run_until_parked();
    util::log::capture::clear();
    // With nothing kept and an open window this call makes one POST, which is what gives the zero
    // below its meaning.
    auto const outcome = ensure({});
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().view(), "The window closed before Vael could go on.");
    EXPECT_EQ(creations(), 0u);
    auto const records = util::log::capture::records();
    // The text after the colon is left open; the target and the beginning of the message are what
    // must hold.
    EXPECT_TRUE(std::ranges::any_of(records, [](auto const& record) {
        return record.target == "workspace::vael" && record.message.starts_with("the window closed before Vael could go on: ");
    }));
}

}  // namespace
}  // namespace workspace::vael
