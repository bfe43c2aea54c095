#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/ids.h"
#include "vorn/base/entity_map.h"
#include "vorn/base/focus.h"
#include "vorn/base/runtime.h"

namespace realtime {
class Realtime;
}  // namespace realtime
namespace connection {
class Connection;
}  // namespace connection
namespace workspace::local {
class LocalStore;
}  // namespace workspace::local
namespace workspace::library {
class Library;
}  // namespace workspace::library
namespace workspace::writing_settings {
class WritingSettings;
}  // namespace workspace::writing_settings
namespace workspace::outline {
struct OutlineParts;
struct OutlineTestView;
}  // namespace workspace::outline

// What the outline is made with and keeps to its end: its focus, the service's connection and
// channel, the store on this computer, the project and the entities it reads (the library, the
// writing settings); and the page open beside it with its live word count, the one link that
// changes.
namespace workspace::outline {

class Links {
public:
    Links(vorn::FocusHandle focus, OutlineParts parts);
    Links(Links&&) noexcept;
    Links& operator=(Links&&) noexcept;
    ~Links();

    [[nodiscard]] vorn::FocusHandle const& focus() const { return focus_; }
    [[nodiscard]] connection::Connection const& connection() const { return *connection_; }
    // The realtime channel; none when the outline was made without one.
    [[nodiscard]] realtime::Realtime const* realtime() const { return realtime_.get(); }
    [[nodiscard]] local::LocalStore const& store() const { return *store_; }
    [[nodiscard]] api::projects::ProjectId const& project_id() const { return project_id_; }
    [[nodiscard]] vorn::Entity<library::Library> const& library() const { return library_; }
    [[nodiscard]] vorn::Entity<writing_settings::WritingSettings> const& writing_settings() const { return writing_settings_; }

    // The page beside the outline: its id and live word count.
    [[nodiscard]] std::optional<std::pair<std::string, std::uint64_t>> const& open_page() const { return open_page_; }
    // Whether `page` is another than the one held, which it now is.
    bool show_page(std::optional<std::pair<std::string, std::uint64_t>> page);

    // Keeps an observation for the outline's life.
    void keep(vorn::Subscription subscription);

private:
    friend struct OutlineTestView;

    vorn::FocusHandle focus_;
    // Held apart, so that a file that only reads the project or the page does not read their headers.
    std::unique_ptr<connection::Connection> connection_;
    std::unique_ptr<realtime::Realtime> realtime_;
    std::unique_ptr<local::LocalStore> store_;
    api::projects::ProjectId project_id_;
    vorn::Entity<library::Library> library_;
    vorn::Entity<writing_settings::WritingSettings> writing_settings_;
    std::optional<std::pair<std::string, std::uint64_t>> open_page_;
    std::vector<vorn::Subscription> subscriptions_;
};

}  // namespace workspace::outline
