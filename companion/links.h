#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vorn/app/app.h"
#include "companion/kept_settings.h"

namespace realtime {
class Realtime;
}  // namespace realtime
namespace ui::text_area {
class TextArea;
}  // namespace ui::text_area
namespace connection {
class Connection;
}  // namespace connection
namespace workspace::vael {
class Host;
struct VaelTestView;
}  // namespace workspace::vael

// What the companion is made with and keeps to its end: the service's connection and channel, its
// read and write of this computer's settings, its host, its message field, the main window it was made in and the
// queue its settings are written through. None of it changes after the companion is made.
namespace workspace::vael {

class Links {
public:
    Links(connection::Connection connection, kept_settings::OnComputer kept, std::optional<realtime::Realtime> realtime,
          std::shared_ptr<Host> host, vorn::Entity<ui::text_area::TextArea> message_field, vorn::AnyWindowHandle app_window);
    Links(Links&&) noexcept;
    Links& operator=(Links&&) noexcept;
    ~Links();

    [[nodiscard]] connection::Connection const& connection() const { return *connection_; }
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
    [[nodiscard]] kept_settings::Read const& settings() const { return kept_.read; }
    // Keeps the text under the key at once; why, when it could not be kept. Blocks on the file.
    [[nodiscard]] std::expected<void, std::string> keep_setting(std::string const& key, std::string const& value) const;

private:
    friend struct VaelTestView;

    // Held apart, so that a file that only reads the host or the field does not read their headers.
    std::unique_ptr<connection::Connection> connection_;
    kept_settings::OnComputer kept_;
    std::unique_ptr<std::optional<realtime::Realtime>> realtime_;
    std::shared_ptr<Host> host_;
    vorn::Entity<ui::text_area::TextArea> message_field_;
    vorn::AnyWindowHandle app_window_;
    std::shared_ptr<kept_settings::Writes> setting_writes_;
};

}  // namespace workspace::vael
