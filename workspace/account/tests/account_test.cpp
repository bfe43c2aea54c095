// The account's loads, reloads and photo.

#include <gtest/gtest.h>

#include "access/gate.h"
#include "util/base64.h"
#include "workspace/account/account.h"
#include "workspace/account/tests/signed_in_fixture.h"

namespace workspace::account {
namespace {

using namespace std::chrono_literals;
using util::log::Level;

constexpr std::string_view account_log = "workspace::account";
// The eight bytes a PNG file starts with; the tests append filler, as the format is recognised
// without a complete picture.
std::string const png_signature = "\x89PNG\r\n\x1a\n";

class AccountTest : public testing::SignedInTest {
protected:
    // Creates the account and then watches it. The count starts from zero here, and opening
    // another account in the same test replaces the earlier subscription.
    vorn::Entity<Account> open(connection::Connection const& connection)
    {
        auto entity = cx->new_entity<Account>([&](vorn::Context<Account>& c) { return Account::create(connection, c); });
        notified = 0;
        observer = cx->update([&](vorn::App& app) {
            return app.observe(entity, [this](vorn::Entity<Account> const&, vorn::App&) {
                ++notified;
                return true;
            });
        });
        return entity;
    }

    template <typename F>
    auto read(vorn::Entity<Account> const& account, F f)
    {
        // Returns by value, so what a test gets is a copy that stays as it was while the account
        // moves on.
        return cx->read_entity(account, [&](Account const& state, vorn::App&) { return f(state); });
    }

    std::optional<api::account::Profile> profile_of(vorn::Entity<Account> const& account)
    {
        return read(account, [](Account const& a) { return a.profile(); });
    }
    bool loaded(vorn::Entity<Account> const& account) { return read(account, [](Account const& a) { return a.loaded(); }); }

    void reload(vorn::Entity<Account> const& account)
    {
        cx->update_entity(account, [](Account& a, vorn::Context<Account>& c) { a.reload_profile(c); });
    }

    // Must run before the account is opened, because the provider's details are read once, at
    // creation. The lock guards the service's data while it is changed.
    void give_photo_url(std::string url)
    {
        auto lock = service->lock();
        area().accounts["writer@example.com"].photo_url = std::move(url);
    }

    // Counts requests that have arrived, answered or not: the first load makes it 1, a following
    // reload 2.
    std::size_t profile_reads() const { return service->requests_to("GET", "/api/v1/me/profile").size(); }

    int notified = 0;
    std::optional<vorn::Subscription> observer;
};

TEST_F(AccountTest, LoadsTheProfileTheProviderAndThePhoto)
{
    // The preferred name is blank, so the greeting has to come from the first word of the full
    // name, ahead of the provider's "Ada".
    set_profile("mary ann smith", "");
    give_photo_url(service->https_origin() + "/images/writer.png");
    {
        auto lock = service->lock();
        images().images["writer.png"] = png_signature + "rest of the picture";
    }
    auto const account = open(connect());
    // The profile and the photo arrive through separate tasks in either order, so both are
    // awaited.
    ASSERT_TRUE(run_until([&] { return loaded(account) && read(account, [](Account const& a) { return a.photo() != nullptr; }); }));

    EXPECT_EQ(profile_of(account), (api::account::Profile{"mary ann smith", ""}));
    EXPECT_EQ(read(account, [](Account const& a) { return a.name(); }), "Mary");
    // The provider's name is stored as received, spaces included; trimming happens when a greeting
    // is made from it.
    EXPECT_EQ(read(account, [](Account const& a) { return a.provider()->display_name; }), "  Ada  ");
    EXPECT_EQ(read(account, [](Account const& a) { return a.email(); }), util::SharedString("writer@example.com"));
    auto const avatar = read(account, [](Account const& a) { return a.avatar(); });
    EXPECT_EQ(avatar.initial(), "M");
    ASSERT_TRUE(avatar.photo());
    EXPECT_EQ(avatar.photo()->format(), vorn::platform::ImageFormat::Png);
    // Compares pointers, not pixels: the avatar holds the same decoded image.
    EXPECT_EQ(avatar.photo(), read(account, [](Account const& a) { return a.photo(); })) << "the avatar shares the photo";
    EXPECT_GE(notified, 3) << "the load, the provider and the photo each notify";

    // The photo request never carries the writer's token, even to the service's own host.
    auto const fetched = service->requests_to("GET", "/images/writer.png");
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_FALSE(fetched.front().header("Authorization"));
}

TEST_F(AccountTest, AFailedFirstLoadStillMarksTheAccountLoaded)
{
    // The scripted refusal meets the first load, so no profile was ever in force.
    service->script("GET", "/api/v1/me/profile", standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Try later.")));
    auto const account = open(connect());
    ASSERT_TRUE(run_until([&] { return loaded(account); }));
    EXPECT_EQ(profile_of(account), std::nullopt);
    EXPECT_GE(notified, 1);
    EXPECT_TRUE(logged(account_log, Level::warn, "the profile could not be read: Orlith refused the request (HTTP 503, unavailable, request req_standin)"));
    // Without a profile the name comes from the provider's display name.
    ASSERT_TRUE(run_until([&] { return read(account, [](Account const& a) { return a.provider().has_value(); }); }));
    // The stored "  Ada  " is trimmed on its way to the greeting.
    EXPECT_EQ(read(account, [](Account const& a) { return a.name(); }), "Ada");
}

TEST_F(AccountTest, TwoQuickReloadsApplyOnlyTheSecond)
{
    set_profile("First Writer", "First");
    auto const account = open(connect());
    // The first load must be over before the delayed answer is scripted, or it would take that
    // answer itself.
    ASSERT_TRUE(run_until([&] { return loaded(account); }));

    // The first reload's answer is held back; the second's comes at once.
    service->script("GET", "/api/v1/me/profile",
                    standin::Script::respond(standin::Reply::json(200, R"({"profile":{"full_name":"Stale","preferred_name":"Stale"}})"), 300ms));
    reload(account);
    // Two reads are the first load and the first reload. Waiting for the second to arrive ties the
    // held answer to it and leaves the new profile for the next reload.
    ASSERT_TRUE(run_until([&] { return profile_reads() == 2; }));
    set_profile("Second Writer", "Second");
    reload(account);
    ASSERT_TRUE(run_until([&] { return profile_of(account) && profile_of(account)->preferred_name == "Second"; }));
    // Longer than the 300 ms delay, so a late answer would have had time to show.
    run_for(500ms);
    EXPECT_EQ(profile_of(account)->preferred_name, "Second") << "the dropped reload's late answer is never applied";
}

// Holds back the first load, stamped 1, while newer data stamped 2 comes in, once through a reload
// and once through a direct write. The late answer must then lose in both cases.
TEST_F(AccountTest, AFirstLoadAnsweredAfterNewerDataLeavesTheNewerProfile)
{
    struct Case {
        char const* what;
        bool saved_by_settings;  // else a reload
    };
    for (Case const c : {Case{"a reload", false}, Case{"the profile settings' save", true}}) {
        set_profile("Old Name", "Old");
        service->script("GET", "/api/v1/me/profile",
                        standin::Script::respond(standin::Reply::json(200, R"({"profile":{"full_name":"Old Name","preferred_name":"Old"}})"), 400ms));
        auto const account = open(connect());
        // The first load has to be in flight before anything newer is made, or the new profile
        // could be read by the first load itself.
        ASSERT_TRUE(run_until([&] { return profile_reads() >= 1; })) << c.what;
        if (c.saved_by_settings) {
            cx->update_entity(account, [](Account& a, vorn::Context<Account>& cx) {
                // This writes to the account as the settings do; the call in the other branch
                // changes what the service will answer.
                a.set_profile(api::account::Profile{"New Name", "New"}, cx);
            });
        } else {
            set_profile("New Name", "New");
            reload(account);
            ASSERT_TRUE(run_until([&] { return profile_of(account) && profile_of(account)->preferred_name == "New"; })) << c.what;
        }
        // A reload does not set the loaded flag, so this wait ends only when the delayed first
        // load has come back and been turned away.
        ASSERT_TRUE(run_until([&] { return loaded(account); })) << c.what;
        EXPECT_EQ(profile_of(account), (api::account::Profile{"New Name", "New"})) << c.what;
        EXPECT_EQ(read(account, [](Account const& a) { return a.name(); }), "New") << c.what;
        // The next case waits for its own first read and must not count this one's.
        service->clear_records();
    }
}

TEST_F(AccountTest, AReloadThatFailsKeepsTheProfileAndOneWithoutAProfileClearsIt)
{
    set_profile("Ada Lovelace", "Ada");
    auto const account = open(connect());
    // Settled: the first load and the provider's answer (no photo here) have notified.
    ASSERT_TRUE(run_until([&] { return loaded(account) && read(account, [](Account const& a) { return a.provider().has_value(); }); }));

    // Taken once both start-up tasks have reported, so that a later rise can be put down to the
    // reloads.
    int const before = notified;
    service->script("GET", "/api/v1/me/profile", standin::Script::drop());
    reload(account);
    ASSERT_TRUE(run_until([&] { return profile_reads() == 2; }));
    // The count shows that the request arrived, not that the account has seen the failure; this
    // gives it time to.
    run_for(200ms);
    EXPECT_EQ(profile_of(account), (api::account::Profile{"Ada Lovelace", "Ada"}));
    EXPECT_EQ(notified, before) << "a failed reload does not notify";
    bool warned = false;
    for (auto const& record : util::log::capture::records()) {
        warned |= record.target == account_log && record.message.starts_with("the profile could not be read again: ");
    }
    EXPECT_TRUE(warned);

    {
        auto lock = service->lock();
        // The service now answers successfully with no profile, which replaces the old one, unlike
        // a failure, which keeps it.
        account_area().profile.reset();
    }
    reload(account);
    ASSERT_TRUE(run_until([&] { return !profile_of(account); }));
    EXPECT_GT(notified, before);
}

TEST_F(AccountTest, APhotoAddressThatIsNotAbsoluteIsNeverFetched)
{
    give_photo_url("avatars/1.png");
    auto const account = open(connect());
    ASSERT_TRUE(run_until([&] { return read(account, [](Account const& a) { return a.provider().has_value(); }); }));
    // Nothing marks a fetch that does not happen, so some time is allowed for a wrong one to show
    // up in the records.
    run_for(100ms);
    // The address is stored as given even though it cannot be parsed.
    EXPECT_EQ(read(account, [](Account const& a) { return a.provider()->photo_url; }), "avatars/1.png");
    bool warned = false;
    for (auto const& record : util::log::capture::records()) {
        warned |= record.target == account_log && record.level == Level::warn &&
                  record.message.starts_with("the account's photo has no address Orlith can fetch: ");
    }
    EXPECT_TRUE(warned);
    for (auto const& request : service->requests()) {
        // Covers the usual image path and the path the relative address would get if it were
        // joined to the service's host.
        EXPECT_FALSE(request.path.starts_with("/images/") || request.path.starts_with("/avatars/")) << request.target;
    }
}

TEST_F(AccountTest, APhotoTooLargeOrInNoImageFormatLeavesTheInitial)
{
    struct Case {
        char const* what;
        std::string bytes;
        char const* warning;  // the start of the line logged
    };
    Case const cases[] = {
        {"one byte over the limit", png_signature + std::string(api::image_limit + 1 - png_signature.size(), 'x'),
         "the account's photo could not be fetched: "},
        {"bytes of no image format", "<html>not a picture</html>", "an image is in a format Orlith does not read"},
    };
    // With no full name, "jo" becomes "Jo" and the avatar falls back to "J".
    set_profile("", "jo");
    give_photo_url(service->https_origin() + "/images/writer.png");
    for (auto const& c : cases) {
        // A warning left from the previous case or from earlier work must not end the wait below.
        util::log::capture::clear();
        {
            auto lock = service->lock();
            images().images["writer.png"] = c.bytes;
        }
        auto const account = open(connect());
        ASSERT_TRUE(run_until([&] { return !service->requests_to("GET", "/images/writer.png").empty(); })) << c.what;
        // Photo fetched and refused: the account notified with no photo.
        ASSERT_TRUE(run_until([&] {
            for (auto const& record : util::log::capture::records()) {
                if (record.message.starts_with(c.warning)) {
                    return true;
                }
            }
            return false;
        })) << c.what;
        // The warning is logged before the account is updated, so the rest of the task has to run
        // before the avatar is read.
        cx->run_until_parked();
        auto const avatar = read(account, [](Account const& a) { return a.avatar(); });
        EXPECT_FALSE(avatar.photo()) << c.what;
        EXPECT_EQ(avatar.initial(), "J") << c.what;
        service->clear_records();
    }
}

TEST_F(AccountTest, AnAccountClosedWhileItLoadsIsLeftAlone)
{
    service->script("GET", "/api/v1/me/profile",
                    standin::Script::respond(standin::Reply::json(200, R"({"profile":null})"), 200ms));
    std::optional<vorn::Entity<Account>> account = open(connect());
    // Closes the account at a moment when the request has arrived and its answer is still 200 ms
    // away.
    ASSERT_TRUE(run_until([&] { return profile_reads() == 1; }));
    // The subscription goes first, then the test's handle to the account.
    observer.reset();
    account.reset();
    cx->update([](vorn::App&) {});
    // Outlasts the delayed answer, so anything still waiting for it would have run by now.
    run_for(400ms);
    // Dropping the account dropped its tasks, and with them the reads under way: nothing logs that
    // it came back to a closed account, and nothing was touched.
    EXPECT_FALSE(logged(account_log, Level::warn, "the profile could not be read: the request stopped before it finished"));
}

// The photo's address comes from outside. In a guarded deployment the HTTP client lends the access
// pass to the deployment's host; a photo on another host gets neither the pass nor the token.
class GuardedAccountTest : public AccountTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the gate is bound to the origin of the service
        // started there.
        AccountTest::SetUp();
        photo_host = standin::Service::start({.seeded_chats = false});
        gate = std::make_shared<access_proxy::Gate>(*api::Url::parse(service->https_origin() + "/"));
        std::string const claims = R"({"exp":4102444800})";
        gate->admit(access_proxy::pass::Pass::create("e30." + util::base64::encode(claims, util::base64::Form::UrlSafeNoPadding) + ".sig").value());
        // Replaces the plain HTTP client with one that asks the gate for cookies; this has to be
        // in place before a test connects.
        http = api::http_client_builder().value().cookie_provider(gate).build(*runtime).value();
        firebase = make_firebase(area().web_key);
    }

    std::unique_ptr<standin::Service> photo_host;
    // Shared between the fixture and the HTTP client, which consults it for cookies.
    std::shared_ptr<access_proxy::Gate> gate;
};

TEST_F(GuardedAccountTest, APhotoOnAnotherHostGetsNeitherTheTokenNorTheAccessPass)
{
    // The photo lives on the second service, an origin the gate was not made for.
    give_photo_url(photo_host->https_origin() + "/images/writer.png");
    {
        auto lock = photo_host->lock();
        photo_host->area<standin::ImageHostArea>().images["writer.png"] = png_signature + "picture";
    }
    auto const account = open(connect());
    ASSERT_TRUE(run_until([&] { return loaded(account) && read(account, [](Account const& a) { return a.photo() != nullptr; }); }));

    auto const profile = service->requests_to("GET", "/api/v1/me/profile");
    ASSERT_EQ(profile.size(), 1u);
    // The positive checks give the later ones their meaning: both credentials are in use during
    // this run, so their absence from the photo request is no accident of set-up.
    EXPECT_TRUE(profile.front().header("Cookie").value_or("").starts_with("CF_Authorization=")) << "the deployment gets the pass";
    EXPECT_TRUE(profile.front().header("Authorization"));

    auto const photo = photo_host->requests_to("GET", "/images/writer.png");
    ASSERT_EQ(photo.size(), 1u);
    EXPECT_FALSE(photo.front().header("Cookie"));
    EXPECT_FALSE(photo.front().header("Authorization"));
    // Counts all requests on that host, so a stray profile or provider request would show here as
    // well.
    EXPECT_EQ(photo_host->requests().size(), 1u) << "nothing else went to the photo's host";
}

}  // namespace
}  // namespace workspace::account
