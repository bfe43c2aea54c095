// Whether a path the companion hands the import dialog lies in its scratch folder.

#include "workspace/transfers/import/scratch.h"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>


namespace workspace::transfers::import_ {

namespace {

// A version 4 UUID as the companion names folders with: lower-case, hyphenated, 36 characters.
bool is_uuid(std::string const& name)
{
    if (name.size() != 36 || name[14] != '4') {
        return false;
    }
    for (std::size_t at = 0; at < name.size(); ++at) {
        char const c = name[at];
        bool const hyphen = at == 8 || at == 13 || at == 18 || at == 23;
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return std::string_view("89ab").find(name[19]) != std::string_view::npos;
}

// Whether `inner` lies strictly below `outer`, component by component (so "/a/bc" is not below "/a/b").
bool strictly_below(std::filesystem::path const& outer, std::filesystem::path const& inner)
{
    auto const [left, right] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return left == outer.end() && right != inner.end();
}

util::Error turned_away(std::filesystem::path const& path, std::string_view why)
{
    return util::Error(fmt::format("the file to import {} is turned away: {}", path.string(), why));
}

}  // namespace

std::filesystem::path scratch_root()
{
    std::error_code error;
    auto temporary = std::filesystem::temp_directory_path(error);
    return (error ? std::filesystem::path("/tmp") : temporary) / "orlith-imports";
}

util::Result<std::filesystem::path> inside_scratch(std::filesystem::path const& scratch_folder,
                                                   std::filesystem::path const& path)
{
    auto folder = scratch_folder.lexically_normal();
    if (folder.filename().empty()) {
        folder = folder.parent_path();  // "a/b/" names "a/b"
    }
    if (folder.parent_path() != scratch_root().lexically_normal() || !is_uuid(folder.filename().string())) {
        return std::unexpected(turned_away(path, "its folder is no import's scratch folder"));
    }
    // A relative path would be read against wherever the program happens to stand.
    if (!path.is_absolute()) {
        return std::unexpected(turned_away(path, "the path is not absolute"));
    }
    std::error_code error;
    auto const real_folder = std::filesystem::canonical(folder, error);
    if (error) {
        return std::unexpected(turned_away(path, "the scratch folder cannot be read"));
    }
    // Every link resolved: a link inside the folder that points out of it ends outside.
    auto const real = std::filesystem::canonical(path, error);
    if (error) {
        return std::unexpected(turned_away(path, "the file cannot be read"));
    }
    if (!strictly_below(real_folder, real)) {
        return std::unexpected(turned_away(path, "it lies outside the import's scratch folder"));
    }
    if (!std::filesystem::is_regular_file(real, error)) {
        return std::unexpected(turned_away(path, "it is not a regular file"));
    }
    return real;
}

}  // namespace workspace::transfers::import_
