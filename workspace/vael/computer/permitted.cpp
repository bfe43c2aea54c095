// The checks every command on the writer's files makes.

#include "workspace/vael/computer/permitted.h"

#include <fmt/format.h>

#include "computer/paths.h"
#include "workspace/vael/computer/reads_files.h"

namespace workspace::vael::computer {

namespace {

// Decides whether a command on files may go ahead and words the refusal when it can't. permitted
// yields the home folder, which the caller passes to resolved to turn the command's text into a
// path. Errors from there, or from a later read or search, go through failed, which joins the
// error's own text to a code chosen here.
std::string_view code_of(::computer::ComputerError const& error)
{
    using Case = ::computer::ComputerError::Case;
    switch (error.which()) {
    case Case::Unsupported: return "unsupported";
    case Case::SearchFailed: return "search_failed";
    case Case::UnreadableKind:
    case Case::RelativePath: return "unreadable_file";
    case Case::TooLarge: return "file_too_large";
    case Case::ReadFailed:
        // Only a missing file and a denied one get codes of their own; other causes of a failed
        // read share "read_failed".
        if (error.system_error() == std::errc::no_such_file_or_directory) {
            return "file_not_found";
        }
        if (error.system_error() == std::errc::permission_denied) {
            return "file_not_permitted";
        }
        return "read_failed";
    case Case::TextFailed: return "read_failed";
    }
    return "read_failed";
}

}  // namespace

Checked permitted(local::LocalStore const& local)
{
    // Consent is checked first, so a switched-off feature is reported as "reading_off" even where
    // there is no home folder.
    if (!reads_files(local)) {
        return std::unexpected(
            actions::refused("The writer turned Files and notes off in Settings › Vael › Computer use.", "reading_off"));
    }
    auto home = ::computer::home_folder();
    if (!home) {
        return std::unexpected(actions::refused("This computer has no home folder to read files in.", "unsupported"));
    }
    return std::move(*home);
}

std::unique_ptr<actions::Refused> failed(::computer::ComputerError const& error)
{
    return actions::refused(fmt::format("Vael couldn't do that: {}.", error.text()), code_of(error));
}

std::expected<std::filesystem::path, ::computer::ComputerError> resolved(std::string_view path,
                                                                         std::filesystem::path const& home)
{
    // A tilde counts only alone or before a slash: "~/x.txt" passes, while "~ada/x.txt",
    // "Documents/x.txt" and an empty text are refused.
    if (!path.starts_with('/') && path != "~" && !path.starts_with("~/")) {
        return std::unexpected(::computer::ComputerError::relative_path());
    }
    return ::computer::resolve(path, home);
}

}  // namespace workspace::vael::computer
