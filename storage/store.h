#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/pages.h"
#include "api/projects.h"
#include "storage/drafts.h"
#include "storage/error.h"
#include "storage/placement.h"

namespace storage {

using Settings = std::map<std::string, std::string>;
using SettingPairs = std::vector<std::pair<std::string, std::string>>;

// The local store: the path of its database file. Every operation opens its own connection, does
// its work and closes it, so a store is cheap to copy into background jobs and no connection is
// ever shared between threads. Operations block on file access: run them off the main thread.
//
// The connection `open` used stays open, idle, for as long as a copy of the store lives. No
// statement ever runs on it; it only keeps the file's write-ahead-log index alive between
// operations. Without it each operation would be the file's only connection, and opening would
// rebuild that index by reading the whole log, and closing would checkpoint it with disk flushes.
class Store {
public:
    // Creates the folder, switches the file to WAL journaling and brings the schema up to date.
    [[nodiscard]] static StorageResult<Store> open(std::filesystem::path path);
    // One connection to `path` with the 5-second busy time-out.
    [[nodiscard]] static StorageResult<sqlite::Connection> connect(std::filesystem::path const& path);

    std::filesystem::path const& path() const { return path_; }

    // Cached lists: the last project and page lists the service gave, kept in the form of its
    // replies and read back by the same reader.
    [[nodiscard]] StorageResult<void> keep_projects(std::string_view user_id, std::span<api::projects::Project const> projects) const;
    [[nodiscard]] StorageResult<std::optional<std::vector<api::projects::Project>>> projects(std::string_view user_id) const;
    [[nodiscard]] StorageResult<void> keep_pages(std::string_view user_id, std::string_view project_id,
                                   std::span<api::pages::Page const> pages) const;
    [[nodiscard]] StorageResult<std::optional<std::vector<api::pages::Page>>> pages(std::string_view user_id,
                                                                      std::string_view project_id) const;
    // Removes the project's drafts and its page list together.
    [[nodiscard]] StorageResult<void> forget_project(std::string_view user_id, std::string_view project_id) const;
    // Removes only the project's page list; its drafts stay (a project in the trash can come back).
    [[nodiscard]] StorageResult<void> forget_pages(std::string_view user_id, std::string_view project_id) const;

    // Kept drafts.
    [[nodiscard]] StorageResult<drafts::DraftWrite> keep_draft(std::string_view user_id, drafts::Draft const& draft) const;
    [[nodiscard]] StorageResult<void> confirm_draft(std::string_view user_id, std::string_view page_id,
                                      drafts::DraftWrite write) const;
    [[nodiscard]] StorageResult<void> discard_draft(std::string_view user_id, std::string_view page_id) const;
    [[nodiscard]] StorageResult<std::optional<drafts::Draft>> draft(std::string_view user_id, std::string_view page_id) const;
    // Oldest first; drafts kept in the same second in page id order.
    [[nodiscard]] StorageResult<std::vector<drafts::Draft>> project_drafts(std::string_view user_id,
                                                             std::string_view project_id) const;

    // This computer's settings and the main window's place.
    [[nodiscard]] StorageResult<Settings> settings() const;
    // All pairs in one transaction: none is kept unless all are.
    [[nodiscard]] StorageResult<void> keep_settings(SettingPairs const& pairs) const;
    [[nodiscard]] StorageResult<void> forget_setting(std::string_view key) const;
    [[nodiscard]] StorageResult<std::optional<WindowPlacement>> window_placement() const;
    [[nodiscard]] StorageResult<void> keep_window_placement(WindowPlacement const& placement) const;

private:
    Store(std::filesystem::path path, std::shared_ptr<sqlite::Connection const> idle)
        : path_(std::move(path)), idle_(std::move(idle))
    {
    }
    [[nodiscard]] StorageResult<sqlite::Connection> connect() const { return connect(path_); }

    std::filesystem::path path_;
    std::shared_ptr<sqlite::Connection const> idle_;
};

// The store file for a service host: the data folder, a folder named after the host ("host-port"
// when the API address names a port, "local" without a host), then "orlith.sqlite". A host that
// could not name a single folder ("." or "..", or one holding "/") is refused.
util::Result<std::filesystem::path> store_file(std::filesystem::path const& data_folder, std::string_view host,
                                               std::optional<std::uint16_t> port);

}  // namespace storage
