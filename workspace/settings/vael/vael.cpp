#include "workspace/settings/vael/vael.h"

#include "util/log.h"

namespace workspace::settings::vael {

VaelSettings::VaelSettings(local::LocalStore local, connection::Connection connection, vorn::Context<VaelSettings>& cx)
    : local_(std::move(local)), connection_(std::move(connection)), focus_handle_(cx.focus_handle())
{
}

void VaelSettings::refresh(vorn::Context<VaelSettings>& cx)
{
    auto const now = cx.background_executor().now();
    if (refreshed_at_ && (now < *refreshed_at_ || now - *refreshed_at_ < refresh_gap)) {
        return;
    }
    refreshed_at_ = now;
    read_learns(cx);
    read_computer_use(cx);
}

void VaelSettings::retry(vorn::Context<VaelSettings>& cx)
{
    if (learns_ == Learns::Failed) {
        learns_ = Learns::Loading;
        read_learns(cx);
    }
    cx.notify();
}

void VaelSettings::failed(std::string_view what, connection::RequestError const& error, vorn::Context<VaelSettings>& cx)
{
    util::log::warn(target, "Vael's settings could not reach {}: {}", what, error);
    if (error.session_ended()) {
        cx.emit(SettingsEvent::SessionEnded);
    }
}

}  // namespace workspace::settings::vael
