// The companion's links, taken from what the workspace makes it with.
#include "companion/links.h"

#include "connection/connection.h"
#include "realtime/realtime.h"
#include "ui/text_area/text_area.h"
#include "companion/host/host.h"
#include "companion/kept_settings.h"

namespace workspace::vael {

Links::Links(connection::Connection connection, kept_settings::OnComputer kept, std::optional<realtime::Realtime> realtime,
             std::shared_ptr<Host> host, vorn::Entity<ui::text_area::TextArea> message_field, vorn::AnyWindowHandle app_window)
    : connection_(std::make_unique<connection::Connection>(std::move(connection))),
      kept_(std::move(kept)),
      realtime_(std::make_unique<std::optional<realtime::Realtime>>(std::move(realtime))),
      host_(std::move(host)),
      message_field_(std::move(message_field)),
      app_window_(std::move(app_window)),
      setting_writes_(kept_settings::make(kept_.keep))
{
}

Links::Links(Links&&) noexcept = default;
Links& Links::operator=(Links&&) noexcept = default;
Links::~Links() = default;

std::optional<realtime::Realtime> const& Links::realtime() const { return *realtime_; }

std::expected<void, std::string> Links::keep_setting(std::string const& key, std::string const& value) const
{
    return kept_.keep(key, value);
}

}  // namespace workspace::vael
