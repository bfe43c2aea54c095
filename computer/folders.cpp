// Whether the writer's own folders can be read.

#include "computer/folders.h"

#include <array>
#include <future>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "vorn_linux/xdg/xdg_dirs.h"

namespace computer::folders {

// Tests whether three user folders can be listed, without letting a stalled disk hold the caller.
// `ask` settles the paths on the calling thread and gives the probe its own copy of them;
// `ask_within` runs that probe on a detached thread and waits for a limited time.
std::vector<std::filesystem::path> writer_folders(std::filesystem::path const& home)
{
    constexpr std::array<std::pair<std::string_view, std::string_view>, 3> folders{
        {{"DESKTOP", "Desktop"}, {"DOCUMENTS", "Documents"}, {"DOWNLOAD", "Downloads"}}};
    std::vector<std::filesystem::path> paths;
    for (auto const& [key, name] : folders) {
        paths.push_back(vorn_linux::xdg_user_dir(key).value_or(home / name));
    }
    return paths;
}

std::optional<Answer> ask(std::filesystem::path const& home, std::chrono::milliseconds limit)
{
    return ask_within(
        [folders = writer_folders(home)] {
            for (auto const& folder : folders) {
                std::error_code error;
                // A missing folder is skipped and does not count as a refusal.
                if (!std::filesystem::is_directory(folder, error)) {
                    continue;
                }
                // Opening is the whole test; no entry's name is used.
                std::filesystem::directory_iterator listing(folder, error);
                if (error) {
                    return Answer::NotAllowed;
                }
            }
            return Answer::Allowed;
        },
        limit);
}

std::optional<Answer> ask_within(std::function<Answer()> work, std::chrono::milliseconds limit)
{
    // The promise goes with the thread, so an answer that comes late has somewhere to go.
    std::promise<Answer> promise;
    // The future must be taken before the promise moves into the thread.
    auto answered = promise.get_future();
    // Detaching lets this function return while `work` still runs; a joinable thread destroyed
    // here would end the program.
    std::thread([work = std::move(work), promise = std::move(promise)]() mutable { promise.set_value(work()); }).detach();
    if (answered.wait_for(limit) != std::future_status::ready) {
        return std::nullopt;
    }
    return answered.get();
}

}  // namespace computer::folders
