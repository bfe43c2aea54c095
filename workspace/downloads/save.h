#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "vorn/app/app.h"

// Files the writer downloads: offered in the save panel in the download folder, then written
// whole, so that a file that could not be written leaves nothing half-written behind.
namespace workspace::downloads {

// Why a save failed: the save panel failed (its error with its causes), or the chosen file could
// not be written (the file system's error).
struct DownloadError {
    enum class Kind : std::uint8_t { Panel, Write };
    Kind kind = Kind::Write;
    std::string detail;

    static DownloadError panel(std::string text) { return {Kind::Panel, std::move(text)}; }
    static DownloadError write(std::string text) { return {Kind::Write, std::move(text)}; }
    // "the save panel failed: …", "the file could not be written: …".
    std::string display() const;
    bool operator==(DownloadError const&) const = default;
};

// The chosen path, none when the writer cancelled.
using Saved = std::expected<std::optional<std::filesystem::path>, DownloadError>;

// The XDG download folder: XDG_DOWNLOAD_DIR from the user's folders file, else ~/Downloads.
std::filesystem::path download_folder();

// Writes `bytes` to `path` through a temporary file beside it, renamed into place.
[[nodiscard]] std::expected<void, DownloadError> write_whole(std::filesystem::path const& path, std::string const& bytes);

// Opens the save panel in the download folder with `name` filled in and writes the bytes to the
// chosen path on the background executor.
vorn::Task<Saved> save(std::string name, std::string bytes, vorn::App& app);

}  // namespace workspace::downloads
