#pragma once

#include <optional>

#include "runtime/instant.h"
#include "vorn/app/app.h"
#include "vorn/base/focus.h"
#include "workspace/commands/transfer_guard.h"
#include "workspace/connection/connection.h"
#include "workspace/menus/transfers_lock.h"

// What the workspace knows of document transfers: whether the service offers imports and exports
// now, with its limits, and whether the notice or a transfer dialog is showing. One per workspace.
namespace workspace::transfers {

using commands::transfers::Capabilities;

// The capabilities an answer gives: present when the service lists them, present and closed when
// it refuses them as unavailable (503), missing after any other failure.
std::optional<Capabilities> capabilities_of(connection::RequestResult<api::document_transfers::TransferCapabilities> const& answer);

class Transfers {
public:
    explicit Transfers(connection::Connection connection, vorn::FocusHandle notice_focus)
        : notice_focus(std::move(notice_focus)), connection_(std::move(connection))
    {
    }

    // Starts reading the availability from the service, unless a read is under way; the answer
    // lands here later and notifies.
    void read(vorn::Context<Transfers>& cx);

    // Missing before the first answer, while a first read runs and after a failed read.
    std::optional<Capabilities> const& capabilities() const { return capabilities_; }
    bool reading() const { return reading_; }
    // Whether transfers are known to be open now.
    bool available() const { return capabilities_ && capabilities_->available; }
    // What the menus' transfer notice is decided from.
    menus::TransferAvailability availability() const;

    // The transfer-unavailable notice is shown, and takes the focus here.
    bool notice = false;
    vorn::FocusHandle notice_focus;
    // An import or export dialog is open.
    bool dialog_open = false;

private:
    connection::Connection connection_;
    std::optional<Capabilities> capabilities_;
    std::optional<runtime::Instant> read_at_;
    bool reading_ = false;
    // The latest read; a finished one is replaced by the next.
    std::optional<vorn::Task<void>> read_;
};

}  // namespace workspace::transfers
