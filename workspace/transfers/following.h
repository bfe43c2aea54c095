#pragma once

#include "api/document_transfers/operations.h"

namespace workspace::transfers {

// An operation in one of these statuses is not read again: it waits for the writer, or it is over.
inline bool following_ends(api::document_transfers::operations::TransferStatus status)
{
    using api::document_transfers::operations::TransferStatus;
    switch (status) {
    case TransferStatus::Ready:
    case TransferStatus::Succeeded:
    case TransferStatus::Expired:
    case TransferStatus::Cancelled:
    case TransferStatus::Failed:
        return true;
    default:
        return false;
    }
}

}  // namespace workspace::transfers
