// orlith-standin: the stand-in of the product's service as a program, so that Orlith can be tried
// on this computer. It serves on a fixed loopback port (the application keeps its local store in a
// folder named after the service's host and port, so a moving port would lose it at every start)
// and holds one demo account whose projects and pages outlive the program, as do the sessions of
// every writer signed in to it and the collaboration rooms of live pages.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "testing/service/account_area.h"
#include "testing/service/collab_room.h"
#include "testing/service/companion_area.h"
#include "testing/service/demo.h"
#include "testing/service/demo_covers.h"
#include "testing/service/identity_area.h"
#include "testing/service/json_replies.h"
#include "testing/service/realtime_area.h"
#include "testing/service/realtime_features.h"
#include "testing/service/scripted_failure.h"
#include "testing/service/service.h"
#include "testing/service/story_notes.h"
#include "util/whole_number.h"

namespace {

constexpr std::uint16_t default_port = 47130;
// The time between the frames of a paced stream: a few words at a time read as typing.
constexpr std::chrono::milliseconds pace_delay{60};

// The application's data folder, found as the application finds it.
std::filesystem::path data_folder()
{
    if (char const* set = std::getenv("ORLITH_DATA_DIR"); set && *set) {
        return set;
    }
    if (char const* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "orlith";
    }
    char const* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local/share/orlith";
}

struct Arguments {
    std::uint16_t port = default_port;
    std::filesystem::path data_dir;
    std::vector<standin::ScriptedFailure> failures;
    // Every account, the demo's too, starts its set-up afresh: to try the set-up's questions.
    bool open_setup = false;
    // The demo's pages are live: edited through their collaboration rooms, as on a service whose
    // pages are all live.
    bool live_pages = false;
    // Writers may only read the live pages: grants give the viewer's role and the rooms
    // authenticate with the read-only scope, refusing every change.
    bool read_only = false;
    // Words in each streamed chat delta, a moment apart, so that answers arrive as a service's do;
    // 0 sends every stream at once.
    std::size_t pace = 4;
    // Ways the next streams of a request type go wrong, in order.
    std::vector<std::pair<std::string, standin::RealtimeFeatures::Failure>> stream_failures;
    // Where each request received is written as a line of its method and target, for a test
    // that checks what reached the service; none writes nothing.
    std::optional<std::filesystem::path> request_log;
    // The newest companion contract the service knows; a run offering a newer one is refused, as
    // an older service refuses it.
    std::optional<std::uint32_t> highest_protocol;
};

std::optional<Arguments> read_arguments(int argc, char** argv)
{
    Arguments arguments{default_port, data_folder(), {}, false, false, false, 4, {}, std::nullopt, std::nullopt};
    for (int i = 1; i < argc; ++i) {
        std::string_view const name = argv[i];
        if (name == "--open-setup") {
            arguments.open_setup = true;
            continue;
        }
        if (name == "--live-pages") {
            arguments.live_pages = true;
            continue;
        }
        if (name == "--read-only") {
            arguments.read_only = true;
            continue;
        }
        if (i + 1 >= argc) {
            return std::nullopt;
        }
        std::string_view const value = argv[++i];
        if (name == "--port") {
            int port = 0;
            try {
                port = std::stoi(std::string(value));
            } catch (std::exception const&) {
                return std::nullopt;
            }
            if (port <= 0 || port > 65535) {
                return std::nullopt;
            }
            arguments.port = std::uint16_t(port);
        } else if (name == "--data-dir") {
            arguments.data_dir = value;
        } else if (name == "--request-log") {
            arguments.request_log = value;
        } else if (name == "--pace") {
            auto const words = util::whole_number<std::size_t>(value);
            if (!words || *words > 1000) {
                return std::nullopt;
            }
            arguments.pace = *words;
        } else if (name == "--highest-protocol") {
            auto const version = util::whole_number<std::uint32_t>(value);
            if (!version) {
                return std::nullopt;
            }
            arguments.highest_protocol = *version;
        } else if (name == "--fail-stream") {
            auto failure = standin::parse_stream_failure(value);
            if (!failure) {
                return std::nullopt;
            }
            arguments.stream_failures.push_back(std::move(*failure));
        } else if (name == "--fail") {
            auto failure = standin::parse_scripted_failure(value);
            if (!failure) {
                return std::nullopt;
            }
            arguments.failures.push_back(std::move(*failure));
        } else {
            return std::nullopt;
        }
    }
    return arguments;
}

int fail(std::string_view message)
{
    fmt::print(stderr, "orlith-standin: {}\n", message);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Before the service's thread exists, so that the stop signals arrive only at the wait below.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    auto arguments = read_arguments(argc, argv);
    if (!arguments) {
        return fail("usage: orlith-standin [--port N] [--data-dir FOLDER] [--fail \"METHOD PATH 5xx|drop|garbage|hold\"]... [--open-setup] "
                    "[--live-pages] [--read-only] [--pace WORDS] [--request-log FILE] [--highest-protocol N] [--fail-stream \"TYPE error|unreadable|message_error|run_failed|drop|empty_error|partial|short_run|no_answer|hold|result_pending|hold_until_released|hold_end|delay|recovered|review|unconfirmed|refused|cannot_apply|unsuccessful\"]...");
    }
    auto file = standin::demo::DemoFile::open(arguments->data_dir / "standin" / "service.sqlite");
    if (!file) {
        return fail(file.error());
    }
    auto kept = file->kept_library();
    if (!kept) {
        return fail(kept.error());
    }
    std::unique_ptr<standin::Service> service;
    try {
        service = standin::Service::start({.http_port = arguments->port});
    } catch (std::exception const& error) {
        return fail(fmt::format("port {} on 127.0.0.1 could not be taken: {}", arguments->port, error.what()));
    }
    {
        // Under the lock, which every socket's message waits for: a writer reconnecting at once
        // must find the room it left, not an empty one.
        auto guard = service->lock();
        if (auto restored = file->restore_sessions(service->area<standin::IdentityArea>()); !restored) {
            // The writers sign in again; the file's other records are still good.
            fmt::print(stderr, "orlith-standin: {}\n", restored.error());
        }
        if (auto restored = file->restore_rooms(service->area<standin::CollabRoomArea>()); !restored) {
            fmt::print(stderr, "orlith-standin: {}\n", restored.error());
        }
    }
    // The demo's writing record is seeded once, dated back from the day of the first start; after
    // that it is what the file kept.
    bool const seed_writing = !*kept || ((*kept)->writing.saves.empty() && (*kept)->writing.receipts.empty());
    standin::demo::seat(*service, file->password(), std::move(*kept));
    standin::demo::serve_covers(*service);
    // Kept in memory only: each start begins with the demo's notes again, dated back from today.
    standin::seed_demo_memories(*service);
    {
        auto guard = service->lock();
        auto& library = standin::demo::library_of(*service);
        library.real_time = true;
        if (seed_writing) {
            // Dated back from today, so that the writing record's year holds the demo's history.
            standin::seed_writing_record(library, std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
        }
    }
    if (arguments->live_pages || arguments->read_only) {
        auto guard = service->lock();
        auto& rooms = service->area<standin::CollabRoomArea>();
        if (arguments->live_pages) {
            rooms.open_live_pages(standin::demo::library_of(*service));
        }
        if (arguments->read_only) {
            rooms.set_grant_role(api::collaboration_grants::CollaborationRole::Viewer);
            rooms.set_read_only(true);
        }
    }
    if (arguments->highest_protocol) {
        auto guard = service->lock();
        service->area<standin::CompanionArea>().highest_protocol = arguments->highest_protocol;
    }
    if (arguments->open_setup) {
        auto guard = service->lock();
        service->area<standin::AccountArea>().setup_onboarding.reset();
        service->area<standin::AccountArea>().profile.reset();
    }
    // Every streamed feature answers on the realtime socket, chat from the demo's own library.
    standin::RealtimeFeatures features(*service);
    features.install(service->area<standin::RealtimeArea>().endpoint());
    features.pace(arguments->pace, arguments->pace == 0 ? std::chrono::milliseconds(0) : pace_delay);
    for (auto& [type, failure] : arguments->stream_failures) {
        features.script(std::move(type), failure);
    }
    // A journey lets the streams and requests it held go on when it has seen them wait.
    service->route("POST", "/standin/release", [&features, &service](standin::Exchange const&) {
        features.release();
        service->release_held();
        return standin::ok(standin::Json::object());
    });
    for (auto& failure : arguments->failures) {
        service->script(std::move(failure.method), std::move(failure.path), std::move(failure.script));
    }

    std::unique_ptr<std::FILE, decltype(&std::fclose)> request_log(nullptr, &std::fclose);
    if (arguments->request_log) {
        request_log.reset(std::fopen(arguments->request_log->c_str(), "a"));
        if (!request_log) {
            return fail(fmt::format("the request log {} cannot be written", arguments->request_log->string()));
        }
    }
    std::size_t requests_logged = 0;
    std::size_t frames_logged = 0;
    auto const log_requests = [&] {
        if (!request_log) {
            return;
        }
        for (auto const& request : service->requests_from(requests_logged)) {
            fmt::print(request_log.get(), "{} {}\n", request.method, request.target);
            ++requests_logged;
        }
        // The realtime socket's frames too, each compact JSON on its own line.
        for (auto const& frame : service->area<standin::RealtimeArea>().endpoint().received_from(frames_logged)) {
            fmt::print(request_log.get(), "FRAME {}\n", frame);
            ++frames_logged;
        }
        std::fflush(request_log.get());
    };
    auto const keep = [&] {
        log_requests();
        auto guard = service->lock();
        if (auto kept = file->keep(standin::demo::library_of(*service)); !kept) {
            fmt::print(stderr, "orlith-standin: {}\n", kept.error());
        }
        if (auto kept = file->keep_sessions(service->area<standin::IdentityArea>()); !kept) {
            fmt::print(stderr, "orlith-standin: {}\n", kept.error());
        }
        if (auto kept = file->keep_rooms(service->area<standin::CollabRoomArea>()); !kept) {
            fmt::print(stderr, "orlith-standin: {}\n", kept.error());
        }
    };
    keep();
    fmt::print("Orlith's stand-in service answers at {}\n"
               "Sign in with e-mail \"{}\" and password \"{}\"\n",
               service->http_base(), standin::demo::email, file->password());
    std::fflush(stdout);

    // Writes down what it received twenty times a second, so that a test reading the log just after
    // the application showed an answer finds the request that asked for it; keeps what the writer
    // changed twice a second, and once more on the way out.
    timespec const interval{0, 50'000'000};
    for (int turn = 1;; ++turn) {
        int const signal = sigtimedwait(&stop, nullptr, &interval);
        if (signal == SIGINT || signal == SIGTERM) {
            keep();
            break;
        }
        if (turn % 10 == 0) {
            keep();
        } else {
            log_requests();
        }
    }
    return 0;
}
