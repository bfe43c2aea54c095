// The companion's commands on the writer's files.

#include "workspace/vael/computer/files.h"

#include <chrono>

#include <fmt/format.h>

#include "computer/paths.h"
#include "computer/find.h"
#include "computer/folders.h"
#include "computer/read.h"
#include "util/log.h"
#include "vorn_linux/recent/recent_entries.h"
#include "workspace/vael/computer/background_row.h"
#include "workspace/vael/computer/permitted.h"

namespace workspace::vael::computer {

namespace {

namespace run = api::vael::run;
using actions::Carried;

// Runs the companion's two commands on the writer's files, finding documents and reading one. Both
// first go through permitted(), which gives either the home folder or a ready refusal. find_files
// then settles whether the writer's folders are open, collects search hits or recent files and
// turns them into result rows; read_file resolves the path, reads the text and cuts one window
// from it. install hands both to background rows. The answer about the folders is kept in the
// local store, so one find's answer decides what later ones do.
constexpr std::string_view target = "workspace::vael::computer";
constexpr std::string_view folders_key = "desktop:vael-folders-allowed";
// How long a find waits for the folders to say whether they open.
constexpr std::chrono::seconds folders_limit{60};
constexpr std::string_view not_searched =
    " Not searched: the Desktop, Documents and Downloads folders, as their permissions haven't let Orlith in; the "
    "writer lets it in by making them readable in the file manager's Properties › Permissions.";

// A stored value decides at once: "on" allows, any other value doesn't, and neither asks the
// folders again. Only a missing value or a failed store read goes on to ask, which can block for
// the whole of folders_limit.
bool folders_allowed(local::LocalStore const& local, std::filesystem::path const& home)
{
    auto const kept = local.setting(folders_key);
    // Two layers: the outer one says whether the store could be read, the inner one whether a
    // value was ever kept.
    if (kept && kept->has_value()) {
        return **kept == "on";
    }
    if (!kept) {
        util::log::warn(target, "whether this computer lets Orlith read the writer's folders could not be read on this computer: {}",
                        kept.error().message());
    }
    // No answer in time is not allowed for this command only: nothing is kept, so the next asks again.
    auto const answer = ::computer::folders::ask(home, folders_limit);
    if (!answer) {
        return false;
    }
    // Any answer but Allowed is kept as "off", so later finds add the note without asking.
    bool const allowed = *answer == ::computer::folders::Answer::Allowed;
    keep_folders_allowed(local, allowed);
    return allowed;
}

[[nodiscard]] std::expected<std::vector<::computer::Found>, ::computer::ComputerError> found_for(
    std::string const& query, std::filesystem::path const& home, std::chrono::system_clock::time_point now)
{
    // An empty query asks for recently used files instead of a search.
    if (!query.empty()) {
        return ::computer::search(query, home);
    }
    auto listed = vorn_linux::recent_files();
    // Rewrapped as a ComputerError so that find_files can pass either source's failure to
    // failed().
    if (!listed) {
        return std::unexpected(::computer::ComputerError::search_failed(listed.error().chain_text()));
    }
    std::vector<::computer::RecentEntry> entries;
    for (auto& entry : *listed) {
        entries.push_back({std::move(entry.path), entry.used});
    }
    return ::computer::recent(std::move(entries), home, now);
}

run::FoundFile found_file(::computer::Found const& found, std::filesystem::path const& home)
{
    // floor rounds down even before 1970, which keeps the nanoseconds between 0 and 999,999,999. A
    // time 0.25 s before the epoch becomes second -1 plus 750,000,000 ns; truncating would give
    // -250,000,000, which the unsigned field can't hold.
    auto const seconds = std::chrono::floor<std::chrono::seconds>(found.modified);
    auto const below = std::chrono::duration_cast<std::chrono::nanoseconds>(found.modified - seconds);
    util::DateTime const modified{.seconds = std::chrono::sys_seconds(seconds.time_since_epoch()),
                                  .nanosecond = static_cast<std::uint32_t>(below.count()),
                                  .offset = std::chrono::seconds(0)};
    // A package's size is already 0.
    return run::found_file(::computer::shown(found.path, home), std::string(found.kind.label()), modified, found.size, false);
}

}  // namespace

void keep_folders_allowed(local::LocalStore const& local, bool allowed)
{
    // Returns nothing because the caller already has its answer. If no value was stored,
    // folders_allowed simply asks again at the next find.
    if (auto kept = local.keep_setting(std::string(folders_key), allowed ? "on" : "off"); !kept) {
        util::log::warn(target, "whether this computer lets Orlith read the writer's folders could not be kept on this computer: {}",
                        kept.error().message());
    }
}

Carried find_files(local::LocalStore const& local, api::vael::command::FindFiles const& asked,
                   std::chrono::system_clock::time_point now)
{
    auto home = permitted(local);
    if (!home) {
        return std::unexpected(std::move(home.error()));
    }
    // A false here doesn't stop the find: the lookup below still runs, and the summary gets the
    // note at the end.
    bool const allowed = folders_allowed(local, *home);
    auto found = found_for(asked.query, *home, now);
    if (!found) {
        return std::unexpected(failed(found.error()));
    }
    run::ActionResult result;
    for (auto const& file : *found) {
        result.files.push_back(found_file(file, *home));
    }
    if (found->size() == 1) {
        result.summary = "Found one file.";
    } else if (!found->empty()) {
        result.summary = fmt::format("Found {} files.", found->size());
    } else if (asked.query.empty()) {
        result.summary = "Found no files opened lately.";
    } else {
        result.summary = fmt::format("Found no files for \u201C{}\u201D.", asked.query);
    }
    // The note starts with a space because it follows a finished sentence, whether or not files
    // were found.
    if (!allowed) {
        result.summary += not_searched;
    }
    return result;
}

Carried read_file(local::LocalStore const& local, api::vael::command::ReadFile const& asked)
{
    auto home = permitted(local);
    if (!home) {
        return std::unexpected(std::move(home.error()));
    }
    auto const path = resolved(asked.path, *home);
    if (!path) {
        return std::unexpected(failed(path.error()));
    }
    auto const text = ::computer::read(*path);
    if (!text) {
        return std::unexpected(failed(text.error()));
    }
    auto window = run::file_window(::computer::shown(*path, *home), *text, asked.offset);
    // Counted in characters, not bytes, and from the window's own offset, which can differ from
    // the one asked for. With 50000 characters, a window of 32000 from 0 ends at 32000 and the
    // summary says so; one of 18000 from 32000 ends at 50000, so the short sentence is used.
    auto const end = window.offset + run::character_count(window.text);
    run::ActionResult result;
    result.summary = end < window.length ? fmt::format("Read {} to character {} of {}.", window.path, end, window.length)
                                         : fmt::format("Read {}.", window.path);
    // Moved only now, since the summary above still reads the window's path and length.
    result.file = std::move(window);
    return result;
}

void install(actions::Executors& rows)
{
    // The row calls its job with the store and the record only, so the lambda supplies the clock,
    // read when the job runs.
    rows.install(api::vael::command::Kind::find_files,
                 background_row<api::vael::command::FindFiles>([](local::LocalStore const& local, api::vael::command::FindFiles const& asked) {
                     return find_files(local, asked, std::chrono::system_clock::now());
                 }));
    rows.install(api::vael::command::Kind::read_file, background_row<api::vael::command::ReadFile>(read_file));
}

}  // namespace workspace::vael::computer
