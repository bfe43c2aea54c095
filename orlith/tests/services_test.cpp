// Building the main window's services.

#include <gtest/gtest.h>

#include <future>

#include "orlith/main_window/services.h"
#include "orlith/tests/temporary_folder.h"
#include "storage/store.h"
#include "testing/service/identity_area.h"
#include "testing/service/service.h"

namespace orlith::main_window {
namespace {

using deployment::configuration::Configuration;

class ServicesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The clients' last copies may be released on the runtime's worker.
        std::promise<void> idle;
        // The promise is a local captured by reference, so the wait below also keeps it alive
        // until the worker has set it.
        runtime.post([&] { idle.set_value(); });
        idle.get_future().wait();
    }

    // Only the realtime scheme can be varied; the collab address stays on ws, so a test passing
    // another scheme breaks one address alone.
    Configuration against_standin(std::string_view realtime_scheme = "ws") const
    {
        Configuration configuration;
        configuration.api_url = *util::url::Url::parse(service->http_base());
        std::string const socket_origin = std::string(realtime_scheme) + "://" + service->http_origin().substr(7);
        configuration.realtime_url = *util::url::Url::parse(socket_origin + "/realtime/v1");
        configuration.collab_url = *util::url::Url::parse("ws://" + service->http_origin().substr(7) + "/collab");
        configuration.sign_in_url = *util::url::Url::parse(service->http_origin() + "/auth/desktop?protocol=orlith");
        configuration.firebase_api_key = "key";
        configuration.data_dir = folder.path();
        return configuration;
    }

    // Members are destroyed in reverse order, so the runtime goes before the service its clients
    // talk to.
    std::unique_ptr<standin::Service> service = standin::Service::start();
    api::IoRuntime runtime = api::IoRuntime::start(1);
    TemporaryFolder folder;
};

TEST_F(ServicesTest, TheStoreLivesInAFolderNamedAfterTheServicesHostAndPort)
{
    // The identity base is given with a trailing slash, while the endpoints expected below are
    // built from the origin without it.
    auto started = build_services(against_standin(), service->http_origin() + "/", runtime, {});
    ASSERT_TRUE(started.services) << fmt::format("{:#}", started.services.error());
    // The last colon is the one before the port; the first belongs to the scheme.
    auto const port = service->http_origin().substr(service->http_origin().rfind(':') + 1);
    ASSERT_NE(started.services->store.store(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / ("127.0.0.1-" + port) / "orlith.sqlite"));
    EXPECT_EQ(started.services->keychain_server, service->http_base());
    EXPECT_FALSE(started.services->access) << "an unguarded deployment has no access pass";
    // The identity service is the stand-in's, under the base the environment named.
    EXPECT_EQ(started.services->identity.identity_endpoint("accounts:lookup").text(),
              service->http_origin() + standin::IdentityArea::identity_path + "/accounts:lookup");
    EXPECT_EQ(started.services->identity.token_endpoint().text(), service->http_origin() + standin::IdentityArea::token_path);
    // A fresh store: every kept setting at its default.
    EXPECT_EQ(started.kept.zoom, default_zoom_index);
    EXPECT_EQ(started.kept.theme, theme::ThemePreference::System);
}

TEST_F(ServicesTest, AStoreThatCannotOpenLeavesTheServicesWithoutOne)
{
    auto configuration = against_standin();
    // A regular file stands where the data folder should be, so no store folder can be made
    // beneath it.
    configuration.data_dir = folder.write("a-file", "not a folder");
    auto started = build_services(configuration, std::nullopt, runtime, {});
    // A store that fails to open is not fatal: the services still come back, carrying the reason.
    ASSERT_TRUE(started.services);
    EXPECT_EQ(started.services->store.store(), nullptr);
    EXPECT_TRUE(started.services->store.reason().str().starts_with(configuration.data_dir.string())) << started.services->store.reason().str();
    EXPECT_NE(started.services->store.reason().str().find(" could not be opened: "), std::string::npos);
    // Zoom is empty here, whereas a fresh store yields the default index.
    EXPECT_FALSE(started.kept.zoom) << "nothing kept without a store";
}

TEST_F(ServicesTest, ARealtimeAddressThatIsNoSocketStopsTheServices)
{
    // An ftp address still parses as a URL, so the refusal comes from build_services and not from
    // the configuration helper.
    auto started = build_services(against_standin("ftp"), std::nullopt, runtime, {});
    ASSERT_FALSE(started.services);
    EXPECT_NE(fmt::format("{:#}", started.services.error()).find("is not a WebSocket URL"), std::string::npos)
        << fmt::format("{:#}", started.services.error());
    ASSERT_TRUE(started.spell_checker) << "the spell checker starts even when the services fail";
    auto const misspelt = started.spell_checker->misspellings("the harbuor wall");
    ASSERT_TRUE(misspelt);
    // Only "harbuor" counts as misspelt among the three words.
    EXPECT_EQ(misspelt->size(), 1u);
}

TEST_F(ServicesTest, AGuardedDeploymentCarriesAnAccessPassAtTheHostsRoot)
{
    auto configuration = against_standin();
    configuration.cloudflare_access = true;
    auto started = build_services(configuration, std::nullopt, runtime, {});
    ASSERT_TRUE(started.services);
    ASSERT_TRUE(started.services->access);
    // The expected address hangs off the origin, not the API's base URL.
    EXPECT_EQ(started.services->access->keychain_url(), service->http_origin() + "/cdn-cgi/access");
}

}  // namespace
}  // namespace orlith::main_window
