// One page of a local service open in the writing view.
//
//   writing_page --api URL --identity ORIGIN --key WEB_KEY --email ADDRESS --password PASSWORD
//                --store FILE --project ID --page ID [--title TEXT] [--collab WS_URL] [--left PIXELS]
//
// Signs in with the password, keeps local drafts in the store file, and prints the header's save
// status on its own line once the page is open for writing and each time it changes
// ("status: Saved"), so a script can follow it. With --collab the page joins its live room at that
// collaboration address, and the page's text is printed each time it changes ("text: ...", blocks
// joined by " | "). --left places the window, so that two can stand side by side. The service's certificate is trusted the way the
// system trusts one (SSL_CERT_FILE).

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "api/bridge/on_main.h"
#include "api/call.h"
#include "api/websocket.h"
#include "collab/session/endpoint.h"
#include "collab/session/runtime_clock.h"
#include "auth/firebase.h"
#include "examples/writing_page/host.h"
#include "storage/store.h"
#include "util/fatal.h"
#include "util/log.h"
#include "vorn/application/application.h"
#include "vorn_linux/linux_platform.h"
#include "connection/session_tokens.h"

int main(int argc, char** argv)
{
    util::log::init();
    std::map<std::string, std::string, std::less<>> args;
    for (int i = 1; i + 1 < argc; i += 2) {
        args[std::string(argv[i])] = argv[i + 1];
    }
    auto arg = [&](std::string_view name) -> std::string {
        auto found = args.find(name);
        if (found == args.end()) {
            util::fatal(fmt::format("writing_page needs {}", name));
        }
        return found->second;
    };

    auto runtime = api::IoRuntime::start(2);
    auto http = api::http_client_builder().value().build(runtime).value();
    auto url = [](std::string const& text) {
        auto parsed = api::Url::parse(text);
        if (!parsed) {
            util::fatal(fmt::format("{} is not a usable address", text));
        }
        return *parsed;
    };
    auto identity = arg("--identity");
    auto firebase = auth::Firebase::with_endpoints(http, arg("--key"), url(identity + "/identity/v1"), url(identity + "/securetoken/v1/token"));
    if (!firebase) {
        util::fatal("the identity service's address is not usable");
    }
    auto session = api::wait(firebase->sign_in_with_password(arg("--email"), arg("--password")));
    if (!session) {
        util::fatal(fmt::format("signing in failed: {}", session.error()));
    }
    auto client = api::Client::create(http, url(arg("--api")));
    if (!client) {
        util::fatal("the service's address is not usable");
    }
    auto const user_id = session->user_id;
    auto signed_in = auth::SignedIn::create(*firebase, std::move(*session));
    std::optional<collab::session::Session> live;
    if (args.contains("--collab")) {
        auto sockets = api::websocket_client_builder().value().build(runtime);
        if (!sockets) {
            util::fatal("the collaboration sockets cannot be made");
        }
        auto endpoint = collab::session::Endpoint::create(*client, *sockets, url(args["--collab"]));
        if (!endpoint) {
            util::fatal("the collaboration address is not usable");
        }
        auto [made, task] = collab::session::Session::create(*endpoint, std::make_shared<connection::SessionTokens>(signed_in),
                                                             arg("--project"));
        std::move(task).start(collab::session::runtime_clock(runtime));
        live = std::move(made);
    }
    connection::Connection connection(std::move(*client), std::move(signed_in), std::nullopt);

    auto store = storage::Store::open(arg("--store"));
    auto local = store ? workspace::local::LocalStore::open(*store) : workspace::local::LocalStore::closed("the store did not open");
    api::pages::Page page{arg("--page"), arg("--project"), 0, args.contains("--title") ? args["--title"] : "Untitled", 0, {}};
    workspace::local::PageBackup backup(local, user_id, page.id, page.project_id);

    auto platform = std::make_shared<vorn_linux::LinuxPlatform>();
    if (!platform->connection()) {
        return 1;
    }
    vorn::Application::with_platform(platform).run([&](vorn::App& app) {
        app.set_global(api::GlobalRuntime{runtime});
        auto const left = args.contains("--left") ? std::stof(args["--left"]) : 0.0F;
        auto print = [](char const* kind) {
            return [kind](std::string const& line) {
                std::printf("%s: %s\n", kind, line.c_str());
                std::fflush(stdout);
            };
        };
        auto opened = writing_page::open(app, {{vorn::px(left), vorn::px(0)}, {vorn::px(900), vorn::px(640)}}, page, connection, backup,
                                         print("status"), live, live ? writing_page::TextShown(print("text")) : writing_page::TextShown());
        if (!opened) {
            util::fatal(fmt::format("the page did not open: {}", opened.error().chain_text()));
        }
        app.set_quit_on_last_window_closed(true);
    });
    return 0;
}
