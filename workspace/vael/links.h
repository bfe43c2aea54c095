#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vorn/app/app.h"
#include "workspace/vael/kept_settings.h"

namespace api::vael {
struct OpenApp;
}  // namespace api::vael
namespace computer::open {
struct OpenApp;
}  // namespace computer::open
namespace realtime {
class Realtime;
}  // namespace realtime
namespace ui::text_area {
class TextArea;
}  // namespace ui::text_area
namespace connection {
class Connection;
}  // namespace connection
namespace workspace::local {
class LocalStore;
}  // namespace workspace::local
namespace workspace::vael {
class Host;
struct VaelTestView;
}  // namespace workspace::vael

// What the companion is made with and keeps to its end: the service's connection and channel, the
// store of this computer, its host, its message field, the main window it was made in and the
// queue its settings are written through. None of it changes after the companion is made.
namespace workspace::vael {

class Links {
public:
    Links(connection::Connection connection, local::LocalStore store, std::optional<realtime::Realtime> realtime,
          std::shared_ptr<Host> host, vorn::Entity<ui::text_area::TextArea> message_field, vorn::AnyWindowHandle app_window);
    Links(Links&&) noexcept;
    Links& operator=(Links&&) noexcept;
    ~Links();

    [[nodiscard]] connection::Connection const& connection() const { return *connection_; }
    [[nodiscard]] local::LocalStore const& store() const { return *store_; }
    // None while the deployment links no realtime channel.
    [[nodiscard]] std::optional<realtime::Realtime> const& realtime() const;
    // What the companion asks of the workspace it belongs to.
    [[nodiscard]] std::shared_ptr<Host> const& host() const { return host_; }
    [[nodiscard]] vorn::Entity<ui::text_area::TextArea> const& message_field() const { return message_field_; }
    // The main window the companion was made in, for its whole life.
    [[nodiscard]] vorn::AnyWindowHandle const& app_window() const { return app_window_; }
    // The companion's settings go through one queue, so that they land in the order asked.
    [[nodiscard]] kept_settings::Writes& setting_writes() const { return *setting_writes_; }
    // This computer's settings as they are kept now; each read blocks on the file.
    [[nodiscard]] kept_settings::Read settings() const;
    // Keeps the text under the key at once; why, when it could not be kept. Blocks on the file.
    [[nodiscard]] std::expected<void, std::string> keep_setting(std::string const& key, std::string const& value) const;
    // What is open on this computer for a request, as `listing` finds it and the writer lets Vael
    // see it; blocks, so it runs on the background executor.
    [[nodiscard]] std::function<std::vector<api::vael::OpenApp>()> open_on_computer(
        std::function<std::vector<::computer::open::OpenApp>()> listing) const;

private:
    friend struct VaelTestView;

    // Held apart, so that a file that only reads the host or the field does not read their headers.
    std::unique_ptr<connection::Connection> connection_;
    std::unique_ptr<local::LocalStore> store_;
    std::unique_ptr<std::optional<realtime::Realtime>> realtime_;
    std::shared_ptr<Host> host_;
    vorn::Entity<ui::text_area::TextArea> message_field_;
    vorn::AnyWindowHandle app_window_;
    std::shared_ptr<kept_settings::Writes> setting_writes_;
};

}  // namespace workspace::vael
