#include "api/document_transfers.h"

#include <array>

#include "api/decode_impl.h"
#include "util/try.h"

namespace api::document_transfers {
namespace {

constexpr std::array<std::pair<std::string_view, TransferFormat>, 4> formats{{
    {"docx", TransferFormat::Docx},
    {"pdf", TransferFormat::Pdf},
    {"md", TransferFormat::Md},
    {"txt", TransferFormat::Txt},
}};

}  // namespace

std::string_view name(TransferFormat format) { return formats[static_cast<std::size_t>(format)].first; }

}  // namespace api::document_transfers

namespace api::json {

template <>
struct Read<document_transfers::TransferFormat> {
    [[nodiscard]] static std::expected<document_transfers::TransferFormat, DecodeError> read(Node const& node)
    {
        return read_word(node, Words<document_transfers::TransferFormat>(document_transfers::formats));
    }
};

template <>
struct Read<document_transfers::TransferLimits> {
    [[nodiscard]] static std::expected<document_transfers::TransferLimits, DecodeError> read(Node const& node)
    {
        Fields fields(node, "struct TransferLimits");
        document_transfers::TransferLimits limits;
        limits.upload_bytes = fields.required<std::uint64_t>("upload_bytes");
        limits.pages = fields.required<std::uint32_t>("pages");
        limits.expiry_hours = fields.required<std::uint32_t>("expiry_hours");
        limits.ready_imports = fields.required<std::uint32_t>("ready_imports");
        limits.ready_exports = fields.required<std::uint32_t>("ready_exports");
        return fields.finish(limits);
    }
};

template <>
struct Read<document_transfers::TransferCapabilities> {
    [[nodiscard]] static std::expected<document_transfers::TransferCapabilities, DecodeError> read(Node const& node)
    {
        using document_transfers::TransferFormat;
        Fields fields(node, "struct TransferCapabilities");
        document_transfers::TransferCapabilities capabilities;
        capabilities.import_formats = fields.defaulted<std::vector<TransferFormat>>("import_formats", {});
        capabilities.export_formats = fields.defaulted<std::vector<TransferFormat>>("export_formats", {});
        capabilities.limits = fields.required<document_transfers::TransferLimits>("limits");
        return fields.finish(std::move(capabilities));
    }
};

}  // namespace api::json

namespace api {

template ApiResult<document_transfers::TransferCapabilities> decode<document_transfers::TransferCapabilities>(
    std::uint16_t, std::string_view);

ApiCall<document_transfers::TransferCapabilities> Client::document_transfer_capabilities(std::string_view token) const
{
    Request request(Method::Get, endpoint({"document-transfers", "capabilities"}));
    return send<document_transfers::TransferCapabilities>(std::move(request), token);
}

}  // namespace api
