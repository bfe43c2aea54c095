// Setting a default application in mimeapps.list.

#include "vorn_linux/desktop_files/mime_apps.h"

#include <fmt/format.h>

#include "vorn_linux/desktop_files/key_file.h"

namespace vorn_linux {

// Parses the list, sets the one key and returns the new text; reading and writing the file is left
// to the caller. Empty text is a valid list here and gives the same result as none.
util::Result<std::string> with_default_application(std::optional<std::string_view> existing,
                                                   std::string_view mime_type, std::string_view desktop_id)
{
    auto list = KeyFile::read(existing.value_or(""));
    if (!list) {
        return std::unexpected(std::move(list.error()).context("mimeapps.list cannot be read"));
    }
    // Replaces the type's whole value: "a.desktop;b.desktop;" becomes the one given entry.
    list->set("Default Applications", mime_type, fmt::format("{};", desktop_id));
    return list->text();
}

}  // namespace vorn_linux
