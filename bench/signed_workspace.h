#pragma once

// A writer signed in to the stand-in on this machine, and a workspace over it in a window of the
// test platform with the tests' faces, for the benchmarks that measure the workspace's own steps.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "api/bridge/on_main.h"
#include "api/call.h"
#include "api/http_client.h"
#include "auth/firebase.h"
#include "bench/paths.h"
#include "bench/wait_for.h"
#include "editor/init.h"
#include "api/websocket.h"
#include "realtime/endpoint.h"
#include "testing/service/identity_area.h"
#include "testing/service/realtime_area.h"
#include "testing/service/realtime_features.h"
#include "testing/service/service.h"
#include "theme/theme.h"
#include "ui/init.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/window/window.h"
#include "vorn_linux/text/fontconfig_fonts.h"
#include "vorn_linux/text/linux_text_system.h"
#include "connection/connection.h"
#include "workspace/library/library.h"
#include "workspace/local/local_store.h"
#include "workspace/workspace.h"

namespace bench {

// A folder of its own for the store file, removed afterwards.
struct Folder {
    Folder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "orlith-bench-XXXXXX").string();
        path = ::mkdtemp(name.data()) ? name : std::string();
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// The stand-in, with what `seed` adds to it under its lock; the writer signed in; a workspace over
// them in a window of `size`, with the library read; with `live_channel`, the workspace reaches
// the stand-in's realtime socket too, its features answering.
struct SignedWorkspace {
    // `prepare` runs on the application before the workspace is made, for the globals it reads.
    explicit SignedWorkspace(std::function<void(standin::Service&)> const& seed = {},
                             vorn::Size<vorn::Pixels> size = {vorn::px(1200), vorn::px(800)},
                             std::function<void(vorn::App&)> const& prepare = {}, bool live_channel = false)
        : service(standin::Service::start()),
          runtime(api::IoRuntime::start(1)),
          http(api::http_client_builder().value().build(*runtime).value()),
          cx(std::make_shared<vorn_linux::LinuxTextSystem>(*vorn_linux::FontconfigFonts::from_file(bench::test_fonts_conf()))),
          platform(std::make_shared<vorn::TestPlatformWindow>())
    {
        auto const& identity = service->area<standin::IdentityArea>();
        auto firebase = auth::Firebase::with_endpoints(
                            *http, identity.web_key, *api::Url::parse(service->https_origin() + standin::IdentityArea::identity_path),
                            *api::Url::parse(service->https_origin() + standin::IdentityArea::token_path))
                            .value();
        {
            auto lock = service->lock();
            service->area<standin::IdentityArea>().accounts["writer@example.com"] = {"user_1", "correct horse 1", true, "Ada", std::nullopt};
            if (seed) {
                seed(*service);
            }
        }
        auto session = api::wait(firebase.sign_in_with_password("writer@example.com", "correct horse 1")).value();
        auto client = api::Client::create(*http, *api::Url::parse(service->https_base())).value();
        std::optional<realtime::Endpoint> channel;
        if (live_channel) {
            features.emplace(*service);
            features->install(service->area<standin::RealtimeArea>().endpoint());
            sockets = api::websocket_client_builder().value().build(*runtime).value();
            std::string const origin = service->https_origin();
            channel = realtime::Endpoint::create(client, *sockets, "wss" + origin.substr(origin.find(':')) + standin::realtime_path).value();
        }
        connection::Connection connection(std::move(client), auth::SignedIn::create(firebase, std::move(session)), std::nullopt,
                                                     std::move(channel));
        store.emplace(*storage::Store::open(folder.path / "orlith.sqlite"));

        platform->size = size;
        handle = cx.update([&](vorn::App& app) {
            app.set_global(api::GlobalRuntime{*runtime});
            theme::init(theme::ThemePreference::Light, app);
            ui::init(app);
            editor::init(app);
            if (prepare) {
                prepare(app);
            }
            return vorn::add_test_window(app, platform);
        });
        with_window([&](vorn::Window& window, vorn::App& app) {
            entity = app.new_entity<workspace::Workspace>([&](vorn::Context<workspace::Workspace>& c) {
                return workspace::Workspace::create(std::move(connection), workspace::local::LocalStore::open(*store), window, c);
            });
        });
        bench::wait_for(cx, "the writer's projects to be listed", [&] { return library_known(); });
    }
    ~SignedWorkspace()
    {
        entity.reset();
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
        // The worker may hold the last copies of the client; it lets go before the runtime goes.
        std::promise<void> idle;
        runtime->post([&] { idle.set_value(); });
        idle.get_future().wait();
    }

    template <typename F>
    void with_window(F&& f)
    {
        cx.update_window(*handle, f);
    }
    template <typename F>
    void update(F&& f)
    {
        with_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(*entity, [&](workspace::Workspace& w, vorn::Context<workspace::Workspace>& c) { f(w, window, c); });
        });
    }
    bool library_known()
    {
        return cx.read_entity(*entity, [](workspace::Workspace const& w, vorn::App& app) {
            return app.read_entity(w.library()).projects().known() != nullptr;
        });
    }

    std::unique_ptr<standin::Service> service;
    std::optional<api::IoRuntime> runtime;
    std::optional<api::HttpClient> http;
    std::optional<standin::RealtimeFeatures> features;
    std::optional<api::WebSocketClient> sockets;
    Folder folder;
    std::optional<storage::Store> store;
    vorn::TestAppContext cx;
    std::shared_ptr<vorn::TestPlatformWindow> platform;
    std::optional<vorn::AnyWindowHandle> handle;
    std::optional<vorn::Entity<workspace::Workspace>> entity;
};

}  // namespace bench
