#include "workspace/vael/computer/open_on_computer.h"

#include <future>
#include <memory>
#include <thread>

#include "util/log.h"
#include "workspace/vael/apps/uses_apps.h"
#include "workspace/vael/computer/reads_files.h"

namespace workspace::vael::computer {

std::vector<api::vael::OpenApp> open_on_computer(local::LocalStore const& local,
                                                 std::function<std::vector<api::vael::OpenApp>()> const& list,
                                                 std::chrono::milliseconds limit)
{
    if (!list || (!reads_files(local) && !apps::uses_apps(local))) {
        return {};
    }
    // The listing runs on a thread of its own that the request does not wait for past the limit;
    // a late answer is dropped with the promise.
    auto listed = std::make_shared<std::promise<std::vector<api::vael::OpenApp>>>();
    auto answer = listed->get_future();
    std::thread([listed, list] { listed->set_value(list()); }).detach();
    if (answer.wait_for(limit) != std::future_status::ready) {
        util::log::info("workspace::vael::computer", "what is open on this computer took too long to learn; Vael is asked without it");
        return {};
    }
    return answer.get();
}

}  // namespace workspace::vael::computer
