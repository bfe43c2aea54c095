// Building the main window's services off the main thread.

#include "orlith/main_window/services.h"

#include <cstdlib>
#include <memory>

#include <fmt/format.h>

#include "api/http_client.h"
#include "api/websocket.h"
#include "spelling/dictionary.h"
#include "storage/kept_at_start.h"
#include "util/log.h"

namespace orlith::main_window {

namespace {

// Without a base the client uses its built-in endpoints. With one, both endpoints are derived from
// it, and a base that doesn't work is an error rather than a quiet return to the published
// service.
util::Result<auth::Firebase> identity_client(api::HttpClient http, std::string web_key, IdentityBase const& base)
{
    if (!base) {
        return auth::Firebase::create(std::move(http), std::move(web_key));
    }
    auto root = util::url::Url::parse(*base);
    if (!root) {
        return std::unexpected(std::move(root.error()).context("ORLITH_IDENTITY_URL is not a URL"));
    }
    // Both paths are relative, so the base's last slash matters. A base path of "/local/" gives
    // "/local/identity/v1/", while "/local" loses its last segment and gives "/identity/v1/".
    auto identity = util::url::Url::parse("identity/v1/", &*root);
    auto token = util::url::Url::parse("securetoken/v1/token", &*root);
    // Some URLs parse on their own and still cannot carry a relative path, as those of the mailto
    // kind; they are caught here.
    if (!identity || !token) {
        return util::fail("ORLITH_IDENTITY_URL cannot be a base");
    }
    // The scheme is checked only at this point, on the finished endpoints, and the error names the
    // one refused.
    auto made = auth::Firebase::with_endpoints(std::move(http), std::move(web_key), std::move(*identity), std::move(*token));
    if (!made) {
        return util::fail(fmt::format("ORLITH_IDENTITY_URL gives an endpoint that is not http or https: {}", made.error().url));
    }
    return std::move(*made);
}

// Never fails towards its caller: an error on the way becomes a closed store that carries the
// reason as text, and start-up goes on.
workspace::local::LocalStore open_store(deployment::configuration::Configuration const& configuration)
{
    auto const& api = configuration.api_url;
    auto opened = [&]() -> util::Result<storage::Store> {
        // The API's host and port go into the choice of file, so deployments on different hosts do
        // not share one. A URL without a host passes an empty name.
        auto file = storage::store_file(configuration.data_dir, api.has_host() ? api.host() : "", api.port());
        if (!file) {
            return std::unexpected(std::move(file.error()));
        }
        auto store = storage::Store::open(*file);
        if (!store) {
            // The path is put in front of the cause as context, and the `{:#}` below prints the
            // whole chain on one line.
            return std::unexpected(util::Error(fmt::format("{}", store.error())).context(fmt::format("{} could not be opened", file->string())));
        }
        return std::move(*store);
    }();
    if (!opened) {
        util::log::error("orlith::deployment", "nothing will be kept on this computer: {:#}", opened.error());
        return workspace::local::LocalStore::closed(util::SharedString(fmt::format("{:#}", opened.error())));
    }
    return workspace::local::LocalStore::open(std::move(*opened));
}

// Each step returns at its first error, and whatever was built before it is released on the way
// out. The order follows the dependencies: cookies before clients, clients before endpoints.
util::Result<Services> build(deployment::configuration::Configuration const& configuration, IdentityBase const& identity_base,
                             api::IoRuntime const& runtime, access_proxy::KeeperPlatform keeper_platform)
{
    // Resolving "/" keeps the scheme, host and port and drops the path: an API path of "/api/v2/"
    // becomes "/". The gate is made for this root.
    auto root = util::url::Url::parse("/", &configuration.api_url);
    if (!root) {
        return std::unexpected(std::move(root.error()));
    }
    auto http_builder = api::http_client_builder();
    if (!http_builder) {
        return std::unexpected(http_builder.error().to_error().context("HTTPS could not be set up"));
    }
    auto socket_builder = api::websocket_client_builder();
    if (!socket_builder) {
        return std::unexpected(socket_builder.error().to_error().context("WebSocket TLS could not be set up"));
    }
    // Stays null for a deployment without the access proxy; both the cookie wiring here and the
    // pass further down hang on it.
    std::shared_ptr<access_proxy::Gate> gate;
    if (configuration.cloudflare_access) {
        gate = std::make_shared<access_proxy::Gate>(*root);
        // One gate serves both builders, so HTTP requests and WebSocket handshakes draw their
        // cookies from the same place. It has to be attached before `build`, which fixes the
        // client's settings.
        http_builder->cookie_provider(gate);
        socket_builder->cookie_provider(gate);
    }
    auto http = http_builder->build(runtime);
    if (!http) {
        return std::unexpected(util::Error(http.error().message).context("HTTPS could not be set up"));
    }
    auto sockets = socket_builder->build(runtime);
    if (!sockets) {
        return std::unexpected(sockets.error().to_error().context("WebSocket TLS could not be set up"));
    }
    // Made only after the HTTP client, which it takes along with the gate. Without a gate it stays
    // empty and `keeper_platform` goes unused.
    std::optional<access_proxy::AccessPass> access;
    if (gate) {
        access.emplace(gate, *http, std::move(keeper_platform));
    }
    auto store = open_store(configuration);
    // The HTTP client is passed as a copy here, since the identity client below needs it too.
    auto client = api::Client::create(*http, configuration.api_url);
    if (!client) {
        return util::fail(client.error().message());
    }
    // Both endpoints are made from the client while it is still in place; it is moved out only in
    // the return.
    auto realtime = realtime::Endpoint::create(*client, *sockets, configuration.realtime_url.text());
    if (!realtime) {
        return util::fail(realtime.error().message());
    }
    auto collab = collab::session::Endpoint::create(*client, *sockets, configuration.collab_url);
    if (!collab) {
        return util::fail(collab.error().message());
    }
    auto identity = identity_client(*http, configuration.firebase_api_key, identity_base);
    if (!identity) {
        return std::unexpected(std::move(identity.error()));
    }
    // The values are matched to the fields of `Services` by position, so a field added or moved
    // there has to be followed here.
    return Services{std::move(store),
                    std::move(*client),
                    std::move(*identity),
                    configuration.sign_in_url,
                    std::string(configuration.api_url.text()),
                    std::move(*realtime),
                    std::move(*collab),
                    std::move(access)};
}

}  // namespace

// `kept` begins at its defaults and is filled only when the services were built and their store is
// open. With either missing, the window starts with default settings and placement.
Started build_services(deployment::configuration::Configuration const& configuration, IdentityBase const& identity_base,
                       api::IoRuntime runtime, access_proxy::KeeperPlatform keeper_platform)
{
    Started started{build(configuration, identity_base, runtime, std::move(keeper_platform)), Kept{}};
    if (started.services) {
        if (auto const* store = started.services->store.store()) {
            auto read = storage::read_kept_at_start(*store);
            // The reader logs a table it could not read and hands it on empty: every setting at its
            // default, as on a fresh computer.
            started.kept = read_kept(std::move(read.settings), std::move(read.placement));
        }
    }
    // Outside the condition above, so a failed build still yields a spell checker or the reason
    // there is none.
    started.spell_checker = spelling::Spelling::start(spelling::options_for_locale());
    return started;
}

IdentityBase identity_base_from_environment()
{
    // An unset variable and an empty one both count as no base. The value is copied into a string
    // at once, because the pointer belongs to the environment and a later change to it may
    // invalidate the text.
    char const* set = std::getenv("ORLITH_IDENTITY_URL");
    if (!set || !*set) {
        return std::nullopt;
    }
    return std::string(set);
}

}  // namespace orlith::main_window
