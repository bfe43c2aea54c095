#include "computer/folders.h"

#include <array>
#include <string_view>
#include <system_error>
#include <utility>

#include "vorn_linux/xdg/xdg_dirs.h"

namespace computer::folders {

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

Answer ask(std::filesystem::path const& home)
{
    for (auto const& folder : writer_folders(home)) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            continue;
        }
        std::filesystem::directory_iterator listing(folder, error);
        if (error) {
            return Answer::NotAllowed;
        }
    }
    return Answer::Allowed;
}

}  // namespace computer::folders
