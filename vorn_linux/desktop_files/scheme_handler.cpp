// Making the application the user's handler of its link schemes.

#include "vorn_linux/desktop_files/scheme_handler.h"

#include <sys/stat.h>

#include <fmt/format.h>

#include "util/try.h"
#include "vorn_linux/xdg/atomic_file.h"
#include "vorn_linux/desktop_files/desktop_entry.h"
#include "vorn_linux/desktop_files/mime_apps.h"
#include "vorn_linux/xdg/xdg_dirs.h"
#include "vorn_linux/desktop_files/process.h"

namespace vorn_linux {
namespace {

// Entries and association lists are a few lines; anything far larger is not one.
constexpr std::size_t largest_key_file = 1 << 20;

// The mask keeps the permission bits and drops the file type that `st_mode` also holds. When the
// file cannot be examined, as before its first writing, `otherwise` applies.
mode_t mode_of(std::filesystem::path const& path, mode_t otherwise)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : otherwise;
}

util::Result<void> make_folder(std::filesystem::path const& folder)
{
    std::error_code error;
    // Creates missing parents as well; a folder that already exists is no error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        return util::fail(fmt::format("creating {}: {}", folder.string(), error.message()));
    }
    return {};
}

// Runs a desktop tool by argv; a status other than 0 is the step's failure.
util::Result<void> run_tool(std::vector<std::string> const& argv)
{
    auto run = run_program(argv);
    ORLITH_TRY(run);
    // The tool's standard output was captured and is not reported; what it wrote to standard error
    // has already gone to ours.
    if (run->status != 0) {
        return util::fail(fmt::format("{} ended with status {}", fmt::join(argv, " "), run->status));
    }
    return {};
}

util::Result<void> write_entry(std::filesystem::path const& entry, std::filesystem::path const& executable,
                               std::vector<std::string> const& schemes)
{
    // Two layers: the outer result says whether reading failed, the inner optional whether there
    // is an entry. Only an absent one leads to a new entry; a failure ends the step.
    auto existing = read_file(entry, largest_key_file);
    ORLITH_TRY(existing);
    // The view points into `existing`, which therefore has to stay alive and unchanged until the
    // text is built.
    auto text = desktop_entry_text(existing->has_value() ? std::optional<std::string_view>(**existing) : std::nullopt,
                                   executable, schemes);
    ORLITH_TRY(text);
    // Made only once the text is ready, so a refused entry or path does not leave a new folder
    // behind.
    auto made = make_folder(entry.parent_path());
    ORLITH_TRY(made);
    // The mode is looked up before the replacement, so an entry keeps the permissions the user
    // gave it and a new one gets 0644.
    return replace_file(entry, *text, mode_of(entry, 0644));
}

// Takes the same steps as `write_entry`: read, compute the whole new text, make the folder,
// replace. A list that cannot be parsed thus stays as it is.
util::Result<void> edit_mime_apps(std::string const& mime_type)
{
    auto config = xdg_config_home();
    ORLITH_TRY(config);
    auto list = *config / "mimeapps.list";
    auto existing = read_file(list, largest_key_file);
    ORLITH_TRY(existing);
    auto text = with_default_application(
        existing->has_value() ? std::optional<std::string_view>(**existing) : std::nullopt, mime_type,
        desktop_entry_id);
    if (!text) {
        return std::unexpected(std::move(text.error()).context(list.string()));
    }
    auto made = make_folder(*config);
    ORLITH_TRY(made);
    return replace_file(list, *text, mode_of(list, 0644));
}

// xdg-mime knows where each desktop keeps its own choices; without it, the shared list serves.
util::Result<void> make_default(std::string const& mime_type)
{
    if (find_on_path("xdg-mime")) {
        // The type is passed as one argument of its own, with no shell to split or expand it.
        return run_tool({"xdg-mime", "default", std::string(desktop_entry_id), mime_type});
    }
    return edit_mime_apps(mime_type);
}

}  // namespace

util::Result<std::filesystem::path> register_scheme_handler(std::filesystem::path const& executable,
                                                            std::vector<std::string> const& schemes)
{
    // A separate pass over all schemes before the first write: with a good and a bad scheme,
    // nothing is registered for either. The later steps use the lower-case forms collected here.
    std::vector<std::string> checked;
    for (auto const& scheme : schemes) {
        auto one = checked_url_scheme(scheme);
        ORLITH_TRY(one);
        checked.push_back(std::move(*one));
    }
    auto data = xdg_data_home();
    ORLITH_TRY(data);
    auto applications = *data / "applications";
    auto entry = applications / desktop_entry_id;

    // The entry comes first because the defaults set below refer to it by its id. Without schemes
    // it is still written, and no default changes.
    auto written = write_entry(entry, executable, checked);
    if (!written) {
        return std::unexpected(std::move(written.error()).context(fmt::format("writing {}", entry.string())));
    }
    // One scheme at a time, with no undoing: when the second fails, the entry and the first
    // scheme's default remain. Repeating the call is possible, as types already listed are not
    // added again.
    for (auto const& scheme : checked) {
        auto made = make_default("x-scheme-handler/" + scheme);
        if (!made) {
            return std::unexpected(
                std::move(made.error()).context(fmt::format("making {} the default for {}:", desktop_entry_id, scheme)));
        }
    }
    // Runs last, so that the tool sees the finished entry. It is given the folder, not the entry
    // itself.
    if (find_on_path("update-desktop-database")) {
        auto refreshed = run_tool({"update-desktop-database", applications.string()});
        if (!refreshed) {
            return std::unexpected(std::move(refreshed.error()).context("refreshing the desktop database"));
        }
    }
    return entry;
}

}  // namespace vorn_linux
