// The sign-in window against a stand-in of its own, as a program that a test drives from outside:
// through the X server, reading where to click from the window's accessibility tree, as a
// screen reader would.
//
//   sign_in_probe --folder DIR [--guarded]
//   sign_in_probe --folder DIR LINK...
//
// The first form owns DIR's single-instance lock and serves callback links handed to it; the
// second is a later launch, which hands its links to that owner as the application's own launch
// does, and exits 0 once they were taken. With --guarded the stand-in's e-mail sign-in sits behind
// the access proxy and both clients carry a pass the proxy issued.
//
// Lines on standard input ask the stand-in and the window, answers go to standard output:
//   account EMAIL PASSWORD       an account the identity service signs in with that password
//   refuse METHOD PATH STATUS R  the next such request is refused with status and reason R
//   bodies METHOD PATH           "body: TEXT" for each such request received, then "end"
//   texture                      "texture: moving|still SCENE-TIME" of the texture behind the screens
// and the program says "ready: CA-BUNDLE ORIGIN", "signed in: EMAIL" and "set-up: finished" as they
// come.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "access/gate.h"
#include "api/bridge/on_main.h"
#include "api/http_client.h"
#include "auth/firebase.h"
#include "examples/sign_in/sign_in_window.h"
#include "orlith/deep_link.h"
#include "orlith/instance/instance.h"
#include "orlith/launch_arguments.h"
#include "runtime/channel.h"
#include "testing/service/access_area.h"
#include "testing/service/account_area.h"
#include "testing/service/identity_area.h"
#include "testing/service/service.h"
#include "util/fatal.h"
#include "util/log.h"
#include "vorn/application/application.h"
#include "vorn/window/window.h"
#include "vorn_linux/linux_platform.h"

namespace {

constexpr auto protocol = orlith::deep_link::Protocol::orlith;

void say(std::string const& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// One line of standard input, answered on the main thread, where the window's state may be read.
void answer(std::string const& line, standin::Service& service, sign_in_window::Opened const& opened, vorn::App& app)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    auto lock = service.lock();
    if (command == "account") {
        std::string email;
        std::string password;
        words >> email >> password;
        auto& identity = service.area<standin::IdentityArea>();
        identity.accounts[email] = {fmt::format("user_{}", identity.accounts.size() + 1), password, true, std::nullopt, std::nullopt};
    } else if (command == "refuse") {
        std::string method;
        std::string path;
        int status = 0;
        std::string reason;
        words >> method >> path >> status >> reason;
        service.script(method, path, standin::Script::respond(standin::Reply::refusal(std::uint16_t(status), reason, "Refused.")));
    } else if (command == "bodies") {
        std::string method;
        std::string path;
        words >> method >> path;
        for (auto const& request : service.requests_to(method, path)) {
            say("body: " + request.body);
        }
        say("end");
    } else if (command == "texture") {
        auto const& texture = app.read_entity(app.read_entity(app.read_entity(opened.host).view).texture());
        say(fmt::format("texture: {} {:.3f}", texture.animating() ? "moving" : "still", texture.scene().time));
    } else {
        say("unknown: " + command);
    }
}

// Reads standard input on a thread of its own and answers each line on the main thread.
vorn::Task<void> serve_commands(standin::Service& service, sign_in_window::Opened opened, vorn::AsyncApp cx)
{
    auto channel = runtime::unbounded<std::string>();
    std::thread([send = std::move(channel.first)]() mutable {
        for (std::string line; std::getline(std::cin, line);) {
            send.send(line);
        }
        send.close();
    }).detach();
    for (;;) {
        auto line = co_await channel.second.recv();
        if (!line) {
            break;
        }
        (void)cx.update([&](vorn::App& app) { answer(*line, service, opened, app); });
    }
}

// Serves the activations later launches hand over: callback links go to the sign-in view.
vorn::Task<void> serve_links(orlith::instance::ActivationReceiver receiver, sign_in_window::Opened opened, vorn::AsyncApp cx)
{
    auto [wake, woken] = runtime::unbounded<bool>();
    receiver.set_waker([wake] { wake.send(true); });
    for (;;) {
        (void)cx.update([&](vorn::App& app) {
            while (auto activation = receiver.try_receive()) {
                if (activation->kind != orlith::instance::Activation::Kind::open_url) {
                    continue;
                }
                auto link = orlith::deep_link::parse_callback(activation->url, protocol);
                if (!link) {
                    continue;
                }
                (void)app.update_window_id<vorn::Window>(opened.window.window_id(), [&](vorn::Window& window, vorn::App& app) {
                    auto view = app.read_entity(opened.host).view;
                    view.update(app, [&](onboarding::SignIn& sign_in, vorn::Context<onboarding::SignIn>& vcx) {
                        sign_in.sign_in_with_ticket(std::move(link->ticket), link->state, window, vcx);
                    });
                });
            }
        });
        auto const woke = co_await woken.recv();
        if (!woke || !*woke) {
            break;
        }
    }
    receiver.set_waker(nullptr);
}

int hand_over(std::filesystem::path const& folder, std::vector<std::string> const& links)
{
    auto activations = orlith::read_launch_arguments(links, protocol);
    if (activations.empty()) {
        say("refused: no callback link");
        return 2;
    }
    auto queue = orlith::instance::activation_queue();
    auto launched = orlith::instance::launch(folder, protocol, queue.first, std::move(activations));
    if (!launched) {
        say("failed: " + launched.error().chain_text());
        return 1;
    }
    if (!std::holds_alternative<orlith::instance::HandedOff>(*launched)) {
        say("failed: no running owner");
        return 1;
    }
    say("handed over");
    return 0;
}

api::Url url(std::string const& text)
{
    auto parsed = api::Url::parse(text);
    if (!parsed) {
        util::fatal(fmt::format("{} is not a usable address", text));
    }
    return *parsed;
}

}  // namespace

int main(int argc, char** argv)
{
    util::log::init();
    std::optional<std::filesystem::path> folder;
    bool guarded = false;
    std::vector<std::string> links;
    for (int i = 1; i < argc; ++i) {
        std::string_view const arg = argv[i];
        if (arg == "--folder" && i + 1 < argc) {
            folder = argv[++i];
        } else if (arg == "--guarded") {
            guarded = true;
        } else {
            links.emplace_back(arg);
        }
    }
    if (!folder) {
        util::fatal("sign_in_probe needs --folder");
    }
    if (!links.empty()) {
        return hand_over(*folder, links);
    }

    auto service = standin::Service::start();
    auto runtime = api::IoRuntime::start(2);
    auto builder = api::http_client_builder().value();
    if (guarded) {
        auto gate = std::make_shared<access_proxy::Gate>(url(service->https_origin()));
        std::string token;
        {
            auto lock = service->lock();
            service->area<standin::AccountArea>().behind_access_proxy = true;
            token = service->area<standin::AccessArea>().issue_pass(std::int64_t(::time(nullptr)) + 3600);
        }
        auto pass = access_proxy::pass::Pass::create(token);
        if (!pass) {
            util::fatal("the access area's pass did not read");
        }
        gate->admit(std::move(*pass));
        builder.cookie_provider(gate);
    }
    auto http = builder.build(runtime).value();
    auto client = api::Client::create(http, url(service->https_base())).value();
    auto const& identity = service->area<standin::IdentityArea>();
    auto firebase = auth::Firebase::with_endpoints(http, identity.web_key, url(service->https_origin() + standin::IdentityArea::identity_path),
                                                   url(service->https_origin() + standin::IdentityArea::token_path))
                        .value();

    auto queue = orlith::instance::activation_queue();
    auto owner = orlith::instance::launch(*folder, protocol, queue.first, {orlith::instance::Activation::activate()});
    if (!owner || !std::holds_alternative<orlith::instance::Instance>(*owner)) {
        util::fatal("sign_in_probe could not own its folder");
    }

    auto platform = std::make_shared<vorn_linux::LinuxPlatform>();
    if (!platform->connection()) {
        return 1;
    }
    vorn::Application::with_platform(platform).run([&](vorn::App& app) {
        app.set_global(api::GlobalRuntime{runtime});
        auto opened = sign_in_window::open(app, {{vorn::px(0), vorn::px(0)}, {vorn::px(1000), vorn::px(760)}}, firebase, client,
                                           *util::url::Url::parse(service->https_origin() + "/auth/desktop"));
        if (!opened) {
            util::fatal(fmt::format("the window did not open: {}", opened.error().chain_text()));
        }
        app.observe(opened->host, [said_in = std::size_t(0), said_setup = false](vorn::Entity<sign_in_window::Host> host, vorn::App& app) mutable {
               auto const& shown = app.read_entity(host);
               for (; said_in < shown.signed_in.size(); ++said_in) {
                   say("signed in: " + shown.signed_in[said_in].session.email.value_or(""));
               }
               if (!said_setup && !shown.setup_events.empty() && shown.setup_events.front() == onboarding::setup::SetupEvent::Finished) {
                   said_setup = true;
                   say("set-up: finished");
               }
           })
            .detach();
        app.spawn([receiver = std::move(queue.second), opened = *opened](vorn::AsyncApp cx) mutable {
               return serve_links(std::move(receiver), opened, std::move(cx));
           })
            .detach();
        app.spawn([&service, opened = *opened](vorn::AsyncApp cx) { return serve_commands(*service, opened, std::move(cx)); }).detach();
        app.set_quit_on_last_window_closed(true);
        char const* bundle = std::getenv("SSL_CERT_FILE");
        say(fmt::format("ready: {} {}", bundle ? bundle : "", service->https_origin()));
    });
    return 0;
}
