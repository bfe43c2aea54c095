// Whether imports and exports can start, as the menus label it.

#include "workspace/menus/transfers_lock.h"

#include <fmt/format.h>

namespace workspace::menus {

TransfersLock transfers_lock(TransferAvailability const& availability, runtime::Instant now)
{
    TransfersLock lock;
    lock.read = !availability.reading && (!availability.read_at || now - *availability.read_at >= availability_age);
    if (availability.available != true) {
        lock.notice = transfers_notice;
    }
    return lock;
}

std::optional<bool> availability_of(connection::RequestResult<api::document_transfers::TransferCapabilities> const& answer)
{
    if (answer) {
        return true;
    }
    if (auto const* api = answer.error().api_error()) {
        if (auto const* rejection = api->rejection(); rejection && rejection->status == 503) {
            return false;
        }
    }
    return std::nullopt;
}

std::string transfer_label(std::string_view label, std::optional<std::string_view> notice)
{
    if (!notice) {
        return std::string(label);
    }
    return fmt::format("{} — {}", label, *notice);
}

}  // namespace workspace::menus
