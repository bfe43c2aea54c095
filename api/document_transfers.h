#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The formats and limits of the service's document transfers.
namespace api::document_transfers {

enum class TransferFormat { Docx, Pdf, Md, Txt };

// "docx", "pdf", "md", "txt".
std::string_view name(TransferFormat format);

struct TransferLimits {
    // The largest file one upload may carry, in bytes.
    std::uint64_t upload_bytes = 0;
    std::uint32_t pages = 0;
    std::uint32_t expiry_hours = 0;
    // How many uploaded imports may wait ready at once.
    std::uint32_t ready_imports = 0;
    std::uint32_t ready_exports = 0;

    bool operator==(TransferLimits const&) const = default;
};

struct TransferCapabilities {
    std::vector<TransferFormat> import_formats;
    std::vector<TransferFormat> export_formats;
    TransferLimits limits;

    bool operator==(TransferCapabilities const&) const = default;
};

}  // namespace api::document_transfers
