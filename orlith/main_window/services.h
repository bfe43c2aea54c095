#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "access/keeper.h"
#include "api/client.h"
#include "api/runtime.h"
#include "auth/firebase.h"
#include "collab/session/endpoint.h"
#include "orlith/deployment/configuration.h"
#include "orlith/kept.h"
#include "realtime/endpoint.h"
#include "spelling/spelling.h"
#include "util/error.h"
#include "util/url.h"
#include "workspace/local/local_store.h"

// What the main window needs from outside the interface, built once at start-up off the main
// thread: the clients of the service, the local store and what it keeps.
namespace orlith::main_window {

struct Services {
    workspace::local::LocalStore store;
    api::Client api;
    auth::Firebase identity;
    util::url::Url sign_in_url;
    // The API address as text: the name of the session's keychain item.
    std::string keychain_server;
    realtime::Endpoint realtime;
    collab::session::Endpoint collab;
    // Present only for a deployment behind the access proxy.
    std::optional<access_proxy::AccessPass> access;
};

struct Started {
    util::Result<Services> services;
    Kept kept;
    // Started whatever became of the services.
    std::expected<spelling::Spelling, spelling::Unavailable> spell_checker =
        std::unexpected(spelling::Unavailable{spelling::Unavailable::Kind::Thread, {}});
};

// Where the identity service lives when it is not the published one: a base under which
// "identity/v1/" and "securetoken/v1/token" answer (the local stand-in). None for the published
// endpoints.
using IdentityBase = std::optional<std::string>;

// Builds the services in their order, then reads what the store keeps. A client or endpoint that
// cannot be built is the result's error; a store that cannot be opened is not (the run keeps
// nothing on this computer).
Started build_services(deployment::configuration::Configuration const& configuration, IdentityBase const& identity_base,
                       api::IoRuntime runtime, access_proxy::KeeperPlatform keeper_platform);

// The identity base from the environment's ORLITH_IDENTITY_URL, when set.
IdentityBase identity_base_from_environment();

}  // namespace orlith::main_window
