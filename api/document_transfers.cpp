// Reading the service's transfer formats and limits.

#include "api/document_transfers.h"

#include <array>
#include <tuple>

#include "api/addressed.h"
#include "api/decode_impl.h"
#include "api/json/record.h"

namespace api::document_transfers {
namespace {

// In the order of `TransferFormat`.
constexpr std::array<std::string_view, 4> format_names{"docx", "pdf", "md", "txt"};

}  // namespace

// The enumerator's value is the index into format_names, so the enum and the array must change
// together: Md is 2 and gives "md". The index is not checked, so the value passed must be one of
// the four enumerators.
std::string_view name(TransferFormat format) { return format_names[static_cast<std::size_t>(format)]; }

}  // namespace api::document_transfers

namespace util::json {

// Binds by reference to the array that name() indexes, so each spelling is kept in one place.
template <>
struct Names<api::document_transfers::TransferFormat> {
    static constexpr auto const& list = api::document_transfers::format_names;
};

// A format is named by a string only.
template <>
struct Codec<api::document_transfers::TransferFormat> : Word<api::document_transfers::TransferFormat> {};

template <>
struct Schema<api::document_transfers::TransferLimits> {
    using R = api::document_transfers::TransferLimits;
    static constexpr std::string_view name = "TransferLimits";
    // All five limits are marked required, even though the struct initializes each of them to
    // zero.
    static constexpr auto fields =
        std::tuple{required("upload_bytes", &R::upload_bytes), required("pages", &R::pages),
                   required("expiry_hours", &R::expiry_hours), required("ready_imports", &R::ready_imports),
                   required("ready_exports", &R::ready_exports)};
};

template <>
struct Schema<api::document_transfers::TransferCapabilities> {
    using R = api::document_transfers::TransferCapabilities;
    static constexpr std::string_view name = "TransferCapabilities";
    // The two format lists are defaulted while the limits are required, so the limits are the part
    // a reply has to carry.
    static constexpr auto fields = std::tuple{defaulted("import_formats", &R::import_formats),
                                              defaulted("export_formats", &R::export_formats), required("limits", &R::limits)};
};

}  // namespace util::json

namespace api {

// This explicit instantiation has to follow the specializations above: C++ wants a specialization
// declared before the first use that would instantiate the template.
template ApiResult<document_transfers::TransferCapabilities> decode<document_transfers::TransferCapabilities>(
    std::uint16_t, std::string_view);

ApiCall<document_transfers::TransferCapabilities> Client::document_transfer_capabilities(std::string_view token) const
{
    Request request = addressed(*this, Method::Get, {"document-transfers", "capabilities"});
    return send<document_transfers::TransferCapabilities>(std::move(request), token);
}

}  // namespace api
