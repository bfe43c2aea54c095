#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "api/document_transfers.h"
#include "runtime/instant.h"
#include "connection/connection.h"

// Whether imports and exports can start now, as the menus that offer them label their rows. The
// rows stay choosable either way: the transfer command itself tells the writer why it cannot run.
namespace workspace::menus {

inline constexpr std::string_view transfers_notice = "Document transfers temporarily unavailable";
// An answer this old is asked again the next time a menu wants it.
inline constexpr std::chrono::seconds availability_age{60};

// What the workspace last heard from the service.
struct TransferAvailability {
    // None before any answer, and after a read that failed.
    std::optional<bool> available;
    // When the last read ended.
    std::optional<runtime::Instant> read_at;
    bool reading = false;
};

struct TransfersLock {
    std::optional<std::string_view> notice;
    // A new read is due; its answer shows on a later frame.
    bool read = false;
};

TransfersLock transfers_lock(TransferAvailability const& availability, runtime::Instant now);

// The availability an answer to the capabilities request gives: transfers are open when the
// service lists its capabilities, closed when it refuses them as unavailable (503), and unknown
// after any other failure.
std::optional<bool> availability_of(connection::RequestResult<api::document_transfers::TransferCapabilities> const& answer);

// "Export…" or "Import", with the notice after a dash when there is one.
std::string transfer_label(std::string_view label, std::optional<std::string_view> notice);

}  // namespace workspace::menus
