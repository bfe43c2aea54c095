// Sending the sign-up newsletter choice.

#include <gtest/gtest.h>

#include "storage/tests/temp_folder.h"
#include "workspace/account/tests/signed_in_fixture.h"
#include "workspace/newsletter_signup/newsletter_signup.h"

namespace workspace::newsletter_signup {
namespace {

using namespace std::chrono_literals;
using util::log::Level;

constexpr std::string_view newsletter_signup_log = "workspace::newsletter_signup";

TEST(NewsletterPending, KeysTheChoiceByUserAndTheAddressTrimmedAndLowerCased)
{
    api::IoRuntime runtime = api::IoRuntime::start(1);
    auto http = api::http_client_builder().value().build(runtime).value();
    auto firebase = auth::Firebase::create(http, "AIzaStandInKeyStandInKeyStandInKey00000");
    auto connection = [&](std::optional<std::string> email) {
        auto client = api::Client::create(http, *api::Url::parse("https://write.example/api/v1")).value();
        return connection::Connection(client, auth::SignedIn::kept(firebase, {"user_7", std::move(email), "refresh"}), std::nullopt);
    };
    struct Case {
        std::optional<std::string> email;
        std::optional<std::string> value;
    };
    Case const cases[] = {
        {"  Writer@Example.COM\t", "1:writer@example.com"},
        {"\u00A0\u0130LKAY@example.com", "1:i\u0307lkay@example.com"},
        {std::nullopt, std::nullopt},
    };
    for (auto const& c : cases) {
        auto const pending = Pending::of(connection(c.email));
        ASSERT_EQ(pending.has_value(), c.value.has_value()) << c.email.value_or("(none)");
        if (pending) {
            EXPECT_EQ(pending->key, "orlith.newsletter_signup_v1.user_7");
            EXPECT_EQ(pending->value, *c.value);
        }
    }
}

// A stand-in of the workspace: its library notice and its one newsletter slot.
struct Shell {
    std::optional<util::SharedString> library_notice;
    std::optional<vorn::Task<void>> newsletter_task;

    void set_library_notice(std::optional<util::SharedString> notice, vorn::Context<Shell>& cx)
    {
        library_notice = std::move(notice);
        cx.notify();
    }
};

class NewsletterSignup : public testing::SignedInTest {
protected:
    void SetUp() override
    {
        SignedInTest::SetUp();
        auto opened = storage::Store::open(folder.path() / "orlith.sqlite");
        ASSERT_TRUE(opened) << opened.error().debug();
        store = local::LocalStore::open(std::move(*opened));
    }

    // A workspace start over the store: a new shell and a new connection, as after a restart.
    vorn::Entity<Shell> start_workspace() { return cx->new_entity<Shell>([](vorn::Context<Shell>&) { return Shell{}; }); }

    // Puts a sign-up task into the shell's slot, dropping the one held before.
    void start(vorn::Entity<Shell> const& shell, bool retry, connection::Connection const& connection)
    {
        cx->update_entity(shell, [&](Shell& state, vorn::Context<Shell>& c) {
            state.newsletter_task = subscribe(connection, store, Pending::of(connection).value(), retry, c);
        });
    }

    // The slot's task has run to its end.
    bool done(vorn::Entity<Shell> const& shell)
    {
        return cx->read_entity(shell, [](Shell const& s, vorn::App&) { return s.newsletter_task && s.newsletter_task->is_ready(); });
    }

    std::optional<util::SharedString> notice(vorn::Entity<Shell> const& shell)
    {
        return cx->read_entity(shell, [](Shell const& s, vorn::App&) { return s.library_notice; });
    }

    std::optional<std::string> kept() const { return store.setting(key).value(); }
    std::size_t posts() const { return service->requests_to("POST", "/api/v1/me/newsletter").size(); }
    bool subscribed()
    {
        auto lock = service->lock();
        return account_area().newsletter["changelog"] == true;
    }

    storage::testing::TempFolder folder;
    local::LocalStore store = local::LocalStore::closed(util::SharedString("not opened yet"));
    std::string const key = "orlith.newsletter_signup_v1.user_1";
};

TEST_F(NewsletterSignup, AReachableServiceGetsOnePostAndNothingIsKept)
{
    auto const connection = connect();
    auto const shell = start_workspace();
    start(shell, false, connection);
    ASSERT_TRUE(run_until([&] { return done(shell); }));
    ASSERT_EQ(posts(), 1u);
    EXPECT_EQ(service->requests_to("POST", "/api/v1/me/newsletter").front().body,
              R"({"topic":"changelog","subscribed":true,"notice_version":"newsletter-v1"})");
    EXPECT_TRUE(subscribed());
    EXPECT_EQ(kept(), std::nullopt);
    EXPECT_EQ(notice(shell), std::nullopt);
}

TEST_F(NewsletterSignup, AFailedSendIsKeptAndSentAgainAtTheNextStart)
{
    service->script("POST", "/api/v1/me/newsletter", standin::Script::drop());
    {
        auto const shell = start_workspace();
        start(shell, false, connect());
        ASSERT_TRUE(run_until([&] { return done(shell); }));
        EXPECT_EQ(kept(), "1:writer@example.com");
        EXPECT_EQ(notice(shell), util::SharedString(failed_notice));
        EXPECT_FALSE(subscribed());
        bool warned = false;
        for (auto const& record : util::log::capture::records()) {
            warned |= record.target == newsletter_signup_log && record.level == Level::warn &&
                      record.message.starts_with("the newsletter choice could not be saved: ");
        }
        EXPECT_TRUE(warned);
    }

    // The next start: a new owner of the same store.
    auto const next = start_workspace();
    start(next, true, connect());
    ASSERT_TRUE(run_until([&] { return done(next); }));
    EXPECT_EQ(posts(), 2u);
    EXPECT_TRUE(subscribed());
    EXPECT_EQ(kept(), std::nullopt);
    EXPECT_EQ(notice(next), std::nullopt);
}

TEST_F(NewsletterSignup, ARetrySendsOnlyAChoiceKeptForThisUserAndAddress)
{
    struct Case {
        char const* what;
        std::optional<std::string> kept;  // under this writer's key
    };
    Case const cases[] = {
        {"nothing kept", std::nullopt},
        {"kept for the address before an e-mail change", "1:old@example.com"},
    };
    ASSERT_TRUE(store.keep_setting("orlith.newsletter_signup_v1.user_2", "1:writer@example.com"));
    for (auto const& c : cases) {
        ASSERT_TRUE(store.forget_setting(key));
        if (c.kept) {
            ASSERT_TRUE(store.keep_setting(key, *c.kept));
        }
        auto const shell = start_workspace();
        start(shell, true, connect());
        ASSERT_TRUE(run_until([&] { return done(shell); })) << c.what;
        EXPECT_EQ(posts(), 0u) << c.what;
        EXPECT_EQ(kept(), c.kept) << c.what;
        EXPECT_EQ(notice(shell), std::nullopt) << c.what;
    }
    EXPECT_EQ(store.setting("orlith.newsletter_signup_v1.user_2").value(), "1:writer@example.com")
        << "another account's choice is neither sent nor forgotten";
}

TEST_F(NewsletterSignup, WithoutAStoreTheSendStillHappensWithTheWarnings)
{
    store = local::LocalStore::closed(util::SharedString("the folder for the local store could not be created"));
    auto const shell = start_workspace();
    start(shell, false, connect());
    ASSERT_TRUE(run_until([&] { return done(shell); }));
    EXPECT_EQ(posts(), 1u);
    EXPECT_TRUE(logged(newsletter_signup_log, Level::warn,
                       "the newsletter choice could not be kept on this computer: the folder for the local store could not be created"));
    EXPECT_EQ(notice(shell), std::nullopt);

    // At a start the kept choice cannot be read: nothing is sent.
    start(shell, true, connect());
    ASSERT_TRUE(run_until([&] { return done(shell); }));
    EXPECT_EQ(posts(), 1u);
    EXPECT_TRUE(logged(newsletter_signup_log, Level::warn, "a kept newsletter choice could not be read: the folder for the local store could not be created"));

    // A failed send still tells the writer.
    service->script("POST", "/api/v1/me/newsletter", standin::Script::respond(standin::Reply::refusal(500, "internal", "Oops.")));
    start(shell, false, connect());
    ASSERT_TRUE(run_until([&] { return done(shell); }));
    EXPECT_EQ(notice(shell), util::SharedString(failed_notice));
}

TEST_F(NewsletterSignup, ASignUpSendCancelsARetryStillRunning)
{
    ASSERT_TRUE(store.keep_setting(key, "1:writer@example.com"));
    // The retry's send is refused, but only after a while; had it gone on it would keep the
    // choice and show the notice.
    service->script("POST", "/api/v1/me/newsletter",
                    standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Later."), 300ms));
    auto const connection = connect();
    auto const shell = start_workspace();
    start(shell, true, connection);
    ASSERT_TRUE(run_until([&] { return posts() == 1; }));
    start(shell, false, connection);
    ASSERT_TRUE(run_until([&] { return done(shell); }));
    run_for(500ms);
    EXPECT_EQ(posts(), 2u);
    EXPECT_TRUE(subscribed());
    EXPECT_EQ(kept(), std::nullopt);
    EXPECT_EQ(notice(shell), std::nullopt);
}

TEST_F(NewsletterSignup, AWorkspaceClosedBeforeTheNoticeIsLeftAlone)
{
    service->script("POST", "/api/v1/me/newsletter", standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Later."), 100ms));
    std::optional<vorn::Task<void>> task;
    {
        auto const shell = start_workspace();
        auto const connection = connect();
        cx->update_entity(shell, [&](Shell&, vorn::Context<Shell>& c) {
            task = subscribe(connection, store, Pending::of(connection).value(), false, c);
        });
    }
    cx->update([](vorn::App&) {});
    ASSERT_TRUE(run_until([&] { return task->is_ready(); }));
    EXPECT_EQ(kept(), "1:writer@example.com") << "the choice is kept even so";
    EXPECT_TRUE(logged(newsletter_signup_log, Level::debug, "the workspace closed while the newsletter choice was saved"));
}

}  // namespace
}  // namespace workspace::newsletter_signup
