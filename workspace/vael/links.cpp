// The companion's links, taken from what the workspace makes it with.
#include "workspace/vael/links.h"

#include "realtime/realtime.h"
#include "ui/text_area/text_area.h"
#include "connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/vael/computer/open_on_computer.h"
#include "workspace/vael/host/host.h"
#include "workspace/vael/kept_settings.h"

namespace workspace::vael {

// Takes ownership of what the companion is made with and hands it out by reference, or as
// functions that carry their own copy of the store. The write queue is built from `*store_`, which
// works because `store_` is declared before `setting_writes_` and so is initialised first.
Links::Links(connection::Connection connection, local::LocalStore store, std::optional<realtime::Realtime> realtime,
             std::shared_ptr<Host> host, vorn::Entity<ui::text_area::TextArea> message_field, vorn::AnyWindowHandle app_window)
    : connection_(std::make_unique<connection::Connection>(std::move(connection))),
      store_(std::make_unique<local::LocalStore>(std::move(store))),
      realtime_(std::make_unique<std::optional<realtime::Realtime>>(std::move(realtime))),
      host_(std::move(host)),
      message_field_(std::move(message_field)),
      app_window_(std::move(app_window)),
      setting_writes_(kept_settings::make(*store_))
{
}

// Defaulted here, where the held types are complete, as unique_ptr needs to delete them. A
// moved-from object holds null pointers, so its accessors must not be called.
Links::Links(Links&&) noexcept = default;
Links& Links::operator=(Links&&) noexcept = default;
Links::~Links() = default;

std::optional<realtime::Realtime> const& Links::realtime() const { return *realtime_; }

kept_settings::Read Links::settings() const { return kept_settings::reading(*store_); }

// Writes straight to the store and bypasses the queue, so it has no fixed order with writes still
// waiting in `setting_writes`.
std::expected<void, std::string> Links::keep_setting(std::string const& key, std::string const& value) const
{
    auto kept = store_->keep_setting(key, value);
    if (!kept) {
        return std::unexpected(kept.error().message());
    }
    return {};
}

std::function<std::vector<api::vael::OpenApp>()> Links::open_on_computer(std::function<std::vector<::computer::open::OpenApp>()> listing) const
{
    // The function holds its own copy of the store, so it can run on another thread without
    // reaching back into this object.
    return [local = *store_, listing = std::move(listing)] { return computer::open_on_computer(local, listing); };
}

}  // namespace workspace::vael
