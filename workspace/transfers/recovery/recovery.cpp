// The transfers under way on the service, for the place the writer is in.

#include "workspace/transfers/recovery/recovery.h"

namespace workspace::transfers::recovery {

namespace {

using api::document_transfers::operations::TransferKind;
using api::document_transfers::operations::TransferStatus;

bool later(util::DateTime const& a, util::DateTime const& b)
{
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.nanosecond > b.nanosecond;
}

}  // namespace

std::string_view name(Listed listed) { return listed == Listed::Imports ? "Imports" : "Exports"; }

bool under_way(TransferOperation const& operation)
{
    bool const import = operation.kind == TransferKind::Import;
    switch (operation.status) {
    case TransferStatus::Queued:
    case TransferStatus::Ready:
    case TransferStatus::CancelRequested:
        return true;
    case TransferStatus::Receiving:
    case TransferStatus::Converting:
    case TransferStatus::CommitQueued:
    case TransferStatus::Committing:
        return import;
    case TransferStatus::Rendering:
        return !import;
    default:
        return false;
    }
}

TransferOperation const* shown(Recovery const& recovery)
{
    TransferOperation const* latest = nullptr;
    for (auto const* list : {&recovery.imports, &recovery.exports}) {
        for (auto const& operation : *list) {
            if (under_way(operation) && (latest == nullptr || !later(latest->updated_at, operation.updated_at))) {
                latest = &operation;
            }
        }
    }
    if (latest != nullptr && recovery.dismissed == latest->id) {
        return nullptr;  // older operations stay hidden with it
    }
    return latest;
}

std::string_view sentence(TransferOperation const& operation)
{
    if (operation.kind == TransferKind::Export) {
        return operation.status == TransferStatus::Ready ? "Export ready to download" : "Export processing";
    }
    switch (operation.status) {
    case TransferStatus::CommitQueued:
    case TransferStatus::Committing:
        return "Import is being added to your project";
    case TransferStatus::Ready:
        return operation.stage == "uploaded" ? "Upload ready to import" : "Import processing";
    default:
        return "Import processing";
    }
}

}  // namespace workspace::transfers::recovery
