// Reading the installed applications' desktop entries.

#include "computer/desktop/desktop_entries.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "util/ascii.h"
#include "vorn_linux/xdg/xdg_dirs.h"

namespace computer::apps {

namespace {

// Finds the installed applications in the XDG folders and ties windows to them.
// application_folders sets the search order; desktop_entries walks those folders into a list for
// entry_of to match a window against, while installed_entry looks up a single identifier by file
// name. Both read files through read_entry and entry_keys and name applications through
// localized_name. Nothing is cached: each search reads the environment and the files again.
constexpr std::string_view entry_group = "Desktop Entry";

std::optional<vorn_linux::KeyFile> read_entry(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string const text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return entry_keys(text);
}

bool usable(vorn_linux::KeyFile const& entry)
{
    // A missing Type fails the first test, while a missing Hidden passes the second, so only an
    // explicit "true" hides an entry.
    return entry.value(entry_group, "Type") == "Application" && entry.value(entry_group, "Hidden") != "true";
}

DesktopEntry entry_record(std::string id, vorn_linux::KeyFile const& entry, std::string_view locale)
{
    DesktopEntry made;
    if (auto const wm_class = entry.value(entry_group, "StartupWMClass"); wm_class && !wm_class->empty()) {
        made.startup_wm_class = std::string(*wm_class);
    }
    // The name must be settled before the next line moves `id` away, as `id` is its fallback.
    made.name = localized_name(entry, locale).value_or(id);
    made.id = std::move(id);
    return made;
}

// Desktop ids are what the entry rules allow in a file name: nothing that could leave the folder.
bool desktop_id(std::string_view id)
{
    // The identifier becomes part of a path in installed_entry, so "/" is refused and so is a
    // leading dot: "org.example.Maps" passes, "../x" and ".x" don't.
    return !id.empty() && id.front() != '.' && std::ranges::all_of(id, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    });
}

}  // namespace

std::optional<vorn_linux::KeyFile> entry_keys(std::string_view text)
{
    auto entry = vorn_linux::KeyFile::read(text);
    // The first group is checked because a key file may hold the right group further down and
    // still not be a desktop entry.
    if (!entry || entry->first_group() != entry_group) {
        return std::nullopt;
    }
    return std::move(*entry);
}

std::vector<std::filesystem::path> application_folders()
{
    std::vector<std::filesystem::path> folders;
    if (auto home = vorn_linux::xdg_data_home()) {
        folders.push_back(*home / "applications");
    }
    std::string_view dirs = "/usr/local/share:/usr/share";
    // A variable set to nothing counts as unset and keeps the default folders.
    if (char const* set = std::getenv("XDG_DATA_DIRS"); set != nullptr && *set != '\0') {
        dirs = set;
    }
    while (!dirs.empty()) {
        auto const colon = dirs.find(':');
        auto const dir = dirs.substr(0, colon);
        // Relative folders are ignored, as the base directory rules say.
        if (dir.starts_with('/')) {
            folders.push_back(std::filesystem::path(dir) / "applications");
        }
        // The last part has no colon, so the rest is cleared to end the loop. "/a:b:/c" gives
        // /a/applications and /c/applications.
        dirs.remove_prefix(colon == std::string_view::npos ? dirs.size() : colon + 1);
    }
    return folders;
}

std::string entry_locale()
{
    std::string locale;
    for (char const* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (char const* value = std::getenv(name); value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    auto const at = locale.find('@');
    std::string const modifier = at == std::string::npos ? "" : locale.substr(at);
    // Cuts at the encoding or the modifier, whichever comes first. In "de_AT.UTF-8@euro" the dot
    // is at 5 and "@" at 11, so "de_AT" is left and "@euro" is put back at the end. The cut comes
    // before the test for C, so "C.UTF-8" counts as C too.
    locale = locale.substr(0, std::min(locale.find('.'), at));
    if (locale == "C" || locale == "POSIX") {
        return {};
    }
    return locale.empty() ? std::string() : locale + modifier;
}

std::optional<std::string> localized_name(vorn_linux::KeyFile const& entry, std::string_view locale)
{
    auto const at = locale.find('@');
    std::string_view const modifier = at == std::string_view::npos ? std::string_view() : locale.substr(at);
    std::string_view const lang_country = locale.substr(0, at);
    std::string_view const lang = lang_country.substr(0, lang_country.find('_'));
    // Keys from the most to the least exact: "de_AT@euro" gives de_AT@euro, de_AT, de@euro, de. A
    // locale without a country lists its language twice, which costs a second lookup and changes
    // nothing.
    std::vector<std::string> keys;
    if (!modifier.empty()) {
        keys.push_back(std::string(lang_country) + std::string(modifier));
    }
    keys.emplace_back(lang_country);
    if (!modifier.empty()) {
        keys.push_back(std::string(lang) + std::string(modifier));
    }
    keys.emplace_back(lang);
    for (auto const& key : keys) {
        // An empty locale leaves only empty keys; they are skipped, so the plain Name decides.
        if (key.empty()) {
            continue;
        }
        if (auto const name = entry.value(entry_group, "Name[" + key + "]"); name && !name->empty()) {
            return std::string(*name);
        }
    }
    if (auto const name = entry.value(entry_group, "Name"); name && !name->empty()) {
        return std::string(*name);
    }
    return std::nullopt;
}

std::vector<DesktopEntry> desktop_entries()
{
    std::vector<DesktopEntry> entries;
    std::set<std::string> seen;
    auto const locale = entry_locale();
    for (auto const& folder : application_folders()) {
        std::error_code error;
        std::filesystem::recursive_directory_iterator walk(folder, std::filesystem::directory_options::skip_permission_denied, error);
        // A folder that doesn't exist sets `error` at once and the walk ends before it starts; the
        // next folder is still read.
        for (; !error && walk != std::filesystem::recursive_directory_iterator(); walk.increment(error)) {
            // Entries lie a folder or two deep at most; a deeper tree is not the desktop's.
            if (walk.depth() > 2) {
                walk.disable_recursion_pending();
                continue;
            }
            auto const& path = walk->path();
            if (path.extension() != ".desktop" || !walk->is_regular_file(error)) {
                continue;
            }
            // "tools/mail.desktop" becomes "tools/mail" and then "tools-mail". Only the last
            // extension goes, so "org.example.Maps.desktop" keeps its inner dots.
            auto relative = path.lexically_relative(folder).replace_extension().generic_string();
            std::ranges::replace(relative, '/', '-');
            // An id's first entry hides the later ones, usable or not.
            if (!seen.insert(relative).second) {
                continue;
            }
            if (auto entry = read_entry(path); entry && usable(*entry)) {
                entries.push_back(entry_record(std::move(relative), *entry, locale));
            }
        }
    }
    return entries;
}

DesktopEntry const* entry_of(std::vector<DesktopEntry> const& entries, std::string_view instance, std::string_view app_class)
{
    // This pass runs over all entries before any id is compared, so a StartupWMClass late in the
    // list beats a matching id early in it. The pointer returned points into `entries` and holds
    // only while that vector is alive and unchanged.
    for (auto const& entry : entries) {
        if (entry.startup_wm_class && (*entry.startup_wm_class == app_class || *entry.startup_wm_class == instance)) {
            return &entry;
        }
    }
    auto const lowered_instance = util::ascii::lowered(instance);
    auto const lowered_class = util::ascii::lowered(app_class);
    for (auto const& entry : entries) {
        auto const id = util::ascii::lowered(entry.id);
        if (id == lowered_class || id == lowered_instance) {
            return &entry;
        }
    }
    return nullptr;
}

std::optional<InstalledEntry> installed_entry(std::string_view bundle_id)
{
    if (!desktop_id(bundle_id)) {
        return std::nullopt;
    }
    for (auto const& folder : application_folders()) {
        auto path = folder / (std::string(bundle_id) + ".desktop");
        // A file that can't be read or isn't a desktop entry doesn't end the search; the next
        // folder gets its turn.
        if (auto entry = read_entry(path)) {
            return InstalledEntry{std::move(path), std::move(*entry)};
        }
    }
    return std::nullopt;
}

std::optional<App> installed(std::string_view bundle_id)
{
    auto const entry = installed_entry(bundle_id);
    // The test comes after the search, so a Hidden entry found first means not installed, even if
    // a later folder has a visible one.
    if (!entry || !usable(entry->keys)) {
        return std::nullopt;
    }
    return App{std::string(bundle_id), localized_name(entry->keys, entry_locale()).value_or(std::string(bundle_id))};
}

}  // namespace computer::apps
