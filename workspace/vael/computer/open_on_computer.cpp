// What is open on this computer, for a request.

#include "workspace/vael/computer/open_on_computer.h"

#include <future>
#include <memory>
#include <thread>

#include "computer/paths.h"
#include "util/log.h"
#include "util/overloaded.h"
#include "workspace/vael/apps/uses_apps.h"
#include "workspace/vael/computer/reads_files.h"

namespace workspace::vael::computer {

namespace {

// Gathers the open applications and rewrites them in the request's own types. open_on_computer
// checks consent, runs the given listing on a detached thread and waits up to the limit;
// for_request then converts each application, writing file paths relative to the home folder. Each
// early way out gives an empty list rather than an error, so the caller needs no failure path.
api::vael::OpenApp for_request(::computer::open::OpenApp const& open, std::filesystem::path const& home)
{
    api::vael::OpenApp app{open.name, open.bundle_id, open.pid, open.frontmost, {}};
    for (auto const& window : open.windows) {
        api::vael::OpenWindow& sent = app.windows.emplace_back();
        if (window.id) {
            sent.window_id = *window.id;
        }
        sent.title = window.title;
        // A window gets a file or a url, never both; one with no known document leaves both unset.
        std::visit(util::Overloaded{[](std::monostate) {}, [&](::computer::open::File const& file) { sent.file = ::computer::shown(file.path, home); },
                                    [&](::computer::open::Web const& web) { sent.url = web.url; }},
                   window.document);
    }
    return app;
}

}  // namespace

std::vector<api::vael::OpenApp> open_on_computer(local::LocalStore const& local,
                                                 std::function<std::vector<::computer::open::OpenApp>()> const& list,
                                                 std::chrono::milliseconds limit)
{
    // Either switch is enough. This comes before the thread starts, so without consent the listing
    // is never called, and an empty function is never invoked.
    if (!list || (!reads_files(local) && !apps::uses_apps(local))) {
        return {};
    }
    // The listing runs on a thread of its own that the request does not wait for past the limit;
    // a late answer is dropped with the promise.
    auto listed = std::make_shared<std::promise<std::vector<::computer::open::OpenApp>>>();
    auto answer = listed->get_future();
    // The thread holds its own copies of the promise pointer and the function, so both outlive
    // this call if it returns early. A future taken from a promise doesn't block when destroyed;
    // one from std::async would wait for the listing and defeat the limit.
    std::thread([listed, list] { listed->set_value(list()); }).detach();
    if (answer.wait_for(limit) != std::future_status::ready) {
        util::log::info("workspace::vael::computer", "what is open on this computer took too long to learn; Vael is asked without it");
        return {};
    }
    // Without a home folder the applications are still sent.
    auto const home = ::computer::home_folder().value_or(std::filesystem::path());
    std::vector<api::vael::OpenApp> open;
    for (auto const& app : answer.get()) {
        open.push_back(for_request(app, home));
    }
    return open;
}

}  // namespace workspace::vael::computer
