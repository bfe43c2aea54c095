// The companion's settings pane.

#include "workspace/settings/vael/vael.h"

#include <algorithm>

#include "util/log.h"

namespace workspace::settings::vael {

// Starts the pane's reads and tells failures apart. The constructor only stores the services;
// refresh starts four reads and retry repeats those that failed. An ended session is emitted to
// the settings as an event. show_memories sets a flag that reveal clears once the memories' header
// has a position.
VaelSettings::VaelSettings(Services services, vorn::Context<VaelSettings>& cx)
    : local_(std::move(services.local)),
      connection_(std::move(services.connection)),
      realtime_(std::move(services.realtime)),
      workspace_(std::move(services.workspace)),
      library_(std::move(services.library)),
      scroll_(std::move(services.scroll)),
      focus_handle_(cx.focus_handle())
{
}

bool refresh_due(std::optional<runtime::Instant> read_at, runtime::Instant now)
{
    return !read_at || (now >= *read_at && now - *read_at >= refresh_gap);
}

void VaelSettings::refresh(vorn::Context<VaelSettings>& cx)
{
    auto const now = cx.background_executor().now();
    if (!refresh_due(refreshed_at_, now)) {
        return;
    }
    // Set before the reads start, so a failed read also counts towards the gap; retry does not
    // look at it.
    refreshed_at_ = now;
    read_asked(cx);
    read_learned(cx);
    read_learns(cx);
    read_computer_use(cx);
}

void VaelSettings::retry(vorn::Context<VaelSettings>& cx)
{
    if (asked_.failed()) {
        // Back to Loading first, so the redraw asked for below swaps the failure line for the
        // loading one.
        asked_.state = Listed<api::vael::memory::Memory>::State::Loading;
        read_asked(cx);
    }
    if (learned_.failed()) {
        learned_.state = Listed<realtime::vael::reading::StoryNote>::State::Loading;
        read_learned(cx);
    }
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

std::string VaelSettings::realtime_failed(realtime::RealtimeError const& error, vorn::Context<VaelSettings>& cx)
{
    util::log::warn(target, "Vael's story notes could not be reached: {}", error.text());
    using Kind = realtime::RealtimeError::Kind;
    if (error.kind() == Kind::SessionEnded) {
        cx.emit(SettingsEvent::SessionEnded);
        return std::string(error.text());
    }
    // Only the service's own wording and an ended session's reach the writer; other kinds get the
    // general sentence.
    if (error.kind() == Kind::Service) {
        return std::string(error.text());
    }
    return std::string(memory_unreachable);
}

void VaelSettings::show_memories(vorn::Context<VaelSettings>& cx)
{
    reveal_memories_ = true;
    cx.notify();
}

void VaelSettings::reveal(vorn::Context<VaelSettings>& cx)
{
    auto const header = anchors_.get("vael-memories");
    // Not laid out yet: the flag stays set and another draw is asked for.
    if (!header) {
        cx.notify();
        return;
    }
    reveal_memories_ = false;
    auto offset = scroll_.offset();
    float const top = scroll_.bounds().origin.y.value;
    // Offsets run from 0 down to minus the maximum. At offset -100, with the header at 340 and the
    // container's top at 40, this gives -400; a maximum of 300 then holds it at -300.
    float const wanted = offset.y.value - (header->origin.y.value - top);
    offset.y = vorn::px(std::clamp(wanted, -scroll_.max_offset().height.value, 0.0f));
    scroll_.set_offset(offset);
    cx.notify();
}

}  // namespace workspace::settings::vael
