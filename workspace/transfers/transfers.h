#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "runtime/instant.h"
#include "vorn/app/app.h"
#include "vorn/base/focus.h"
#include "workspace/commands/transfer_guard.h"
#include "connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/menus/transfers_lock.h"
#include "workspace/transfers/recovery/recovery.h"

// What the workspace knows of document transfers: whether the service offers imports and exports
// now, with its limits; the imports and exports under way where the writer is, listed again every
// 5 seconds; and whether the notice or a transfer dialog is showing. One per workspace.
namespace workspace::transfers {

using commands::transfers::Capabilities;
using recovery::Watched;

// Every 5 seconds, while something is watched.
inline constexpr std::chrono::seconds listing_interval{5};

// Emitted when a listing found the sign-in session ended.
struct SessionEnded {
    bool operator==(SessionEnded const&) const = default;
};

// The capabilities an answer gives: present when the service lists them, present and closed when
// it refuses them as unavailable (503), missing after any other failure.
std::optional<Capabilities> capabilities_of(connection::RequestResult<api::document_transfers::TransferCapabilities> const& answer);

class Transfers {
public:
    Transfers(connection::Connection connection, local::LocalStore local, vorn::FocusHandle notice_focus)
        : notice_focus(std::move(notice_focus)), connection_(std::move(connection)), local_(std::move(local))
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

    // ---- the transfers under way ----
    // Lists what the place asks for; the same value as now changes nothing, another one starts
    // again from empty lists.
    void watch(Watched watched, vorn::Context<Transfers>& cx);
    // (Re)starts the listing at once, or stops it while nothing is watched.
    void read_operations(vorn::Context<Transfers>& cx);
    // Takes one list's reply; whether the held list changed. A failure keeps the list and is logged.
    bool take_list(recovery::Listed listed, connection::RequestResult<std::vector<recovery::TransferOperation>> result,
                   vorn::Context<Transfers>& cx);
    // Puts the shown banner's operation away, in both banners.
    void dismiss(std::string operation_id, vorn::Context<Transfers>& cx);
    recovery::Recovery const& recovery() const { return recovery_; }

    // ---- the exports whose file was saved here ----
    // Reads the kept ones from the local store; until they are read no ready export is shown.
    void read_saved(vorn::Context<Transfers>& cx);
    // The export's file reached the writer's disk: its banner goes, here and after a restart.
    void saved(std::string export_id, vorn::Context<Transfers>& cx);
    recovery::SavedExports const& saved_exports() const { return saved_; }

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
    recovery::Recovery recovery_;
    local::LocalStore local_;
    recovery::SavedExports saved_ = recovery::SavedExports::unread();
};

}  // namespace workspace::transfers
