#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "computer/desktop/open_app.h"
#include "vorn_linux/desktop_files/key_file.h"

// The installed applications as the desktop knows them: the desktop entries of the XDG data
// folders, which name an application to the writer and tie its windows to it.
namespace computer::apps {

struct DesktopEntry {
    std::string id;  // the file's path under "applications" with "/" as "-", without ".desktop"
    std::optional<std::string> startup_wm_class;
    std::string name;  // in the writer's language
};

// The "applications" folders in the order the XDG rules look in them: $XDG_DATA_HOME, then each of
// $XDG_DATA_DIRS (by default /usr/local/share and /usr/share).
std::vector<std::filesystem::path> application_folders();

// Every readable application entry of those folders that is not Hidden; an id found in an
// earlier folder hides the same id in a later one.
std::vector<DesktopEntry> desktop_entries();

// The writer's language as the entries' keys write it: LC_ALL, LC_MESSAGES or LANG, the first set,
// without its encoding ("de_AT@euro" from "de_AT.UTF-8@euro"); empty for C and POSIX.
std::string entry_locale();

// The entry's Name in `locale` by the desktop entry rules (lang_COUNTRY@MODIFIER, lang_COUNTRY,
// lang@MODIFIER, lang, then the plain key); none when it has no Name.
std::optional<std::string> localized_name(vorn_linux::KeyFile const& entry, std::string_view locale);

// Which entry a window's WM_CLASS belongs to: the first whose StartupWMClass is the class or the
// instance, else the first whose id is one of them (letter case aside); none otherwise.
DesktopEntry const* entry_of(std::vector<DesktopEntry> const& entries, std::string_view instance, std::string_view app_class);

// A desktop entry's keys: a key file whose first group is [Desktop Entry]; none for other text.
std::optional<vorn_linux::KeyFile> entry_keys(std::string_view text);

// The readable entry `<bundle_id>.desktop` the XDG folders hold first, with its file; none for an
// identifier that is not a desktop id (so nothing outside the folders is read) or no such entry.
struct InstalledEntry {
    std::filesystem::path file;
    vorn_linux::KeyFile keys;
};
std::optional<InstalledEntry> installed_entry(std::string_view bundle_id);

// The installed application `<bundle_id>.desktop`, named as the writer's desktop names it; none
// for an identifier that is not a desktop id or has no entry.
std::optional<App> installed(std::string_view bundle_id);

}  // namespace computer::apps
