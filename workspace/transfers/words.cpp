// How the transfer dialogs word failures and byte counts.

#include "workspace/transfers/words.h"

#include <array>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

namespace workspace::transfers::words {

namespace {

struct CodeSentence {
    std::string_view code;
    std::string_view sentence;
};

constexpr std::array<CodeSentence, 17> sentences{{
    {"unsafe_document", "The selected document contains unsupported active content."},
    {"invalid_document", "The selected document is invalid or damaged."},
    {"conversion_failed", "The document could not be converted safely."},
    {"document_too_large", "The selected document exceeds the upload limit."},
    {"encrypted_document", "Password-protected documents cannot be imported."},
    {"document_too_complex", "The selected document exceeds the safe conversion limits."},
    {"conversion_timed_out", "Document conversion took too long. Please try again."},
    {"too_many_import_pages", "The manuscript would create more than 200 pages."},
    {"import_page_too_large", "At least one imported page exceeds the storage limit."},
    {"stored_content_invalid", "The manuscript contains stored content that cannot be exported safely."},
    {"export_output_too_large", "The generated file exceeds the export limit."},
    {"document_checksum_mismatch", "The upload could not be verified. Please select the file again."},
    {"unsupported_document_format", "That document format is not supported."},
    {"destination_project_not_found", "The destination project is no longer available."},
    {"document_transfers_unavailable", "Document transfers are temporarily unavailable. Please try again later."},
    {"document_transfer_limit_reached", "You have reached the document-transfer limit. Try again later."},
    {"document_transfer_state_conflict", "This operation changed state. Refresh it and try again."},
}};

constexpr std::string_view general = "The document operation could not be completed. Please try again.";

}  // namespace

util::SharedString failure(connection::RequestError const& error)
{
    auto const* api = error.api_error();
    auto const* rejection = api ? api->rejection() : nullptr;
    if (rejection == nullptr || !rejection->code) {
        return util::SharedString::from_static(general);
    }
    for (auto const& known : sentences) {
        if (known.code == *rejection->code) {
            return util::SharedString::from_static(known.sentence);
        }
    }
    return util::SharedString(error.display());
}

std::string bytes(std::uint64_t count)
{
    if (count < 1024) {
        return fmt::format("{} bytes", count);
    }
    constexpr std::array<std::string_view, 3> units{"KiB", "MiB", "GiB"};
    double quotient = static_cast<double>(count) / 1024.0;
    std::size_t unit = 0;
    while (quotient >= 1024.0 && unit + 1 < units.size()) {
        quotient /= 1024.0;
        ++unit;
    }
    // Decimals are chosen on the unrounded quotient; rounding is to the nearest, halves to even.
    if (quotient < 10.0) {
        return fmt::format("{:.1f} {}", std::nearbyint(quotient * 10.0) / 10.0, units[unit]);
    }
    return fmt::format("{:.0f} {}", std::nearbyint(quotient), units[unit]);
}

}  // namespace workspace::transfers::words
