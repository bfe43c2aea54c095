#include "api/document_transfers/operations.h"

#include <array>
#include <cstring>

#include <openssl/evp.h>

#include "api/decode_impl.h"
#include "api/uuid.h"
#include "util/fatal.h"
#include "util/try.h"
#include "util/utf8.h"

namespace api::document_transfers::operations {
namespace {

constexpr std::array<std::pair<std::string_view, TransferKind>, 2> kinds{{
    {"import", TransferKind::Import},
    {"export", TransferKind::Export},
}};

struct StatusNames {
    std::string_view wire;
    std::string_view debug;
};

// In the order of `TransferStatus`.
constexpr std::array<StatusNames, 12> status_names{{
    {"receiving", "Receiving"},
    {"queued", "Queued"},
    {"converting", "Converting"},
    {"ready", "Ready"},
    {"commit_queued", "CommitQueued"},
    {"committing", "Committing"},
    {"rendering", "Rendering"},
    {"succeeded", "Succeeded"},
    {"expired", "Expired"},
    {"cancel_requested", "CancelRequested"},
    {"cancelled", "Cancelled"},
    {"failed", "Failed"},
}};

constexpr auto statuses = [] {
    std::array<std::pair<std::string_view, TransferStatus>, status_names.size()> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = {status_names[i].wire, static_cast<TransferStatus>(i)};
    }
    return words;
}();

constexpr std::array<std::string_view, 3> scope_names{"all", "current_page", "selected_pages"};

}  // namespace

std::string_view debug_name(TransferStatus status) { return status_names[static_cast<std::size_t>(status)].debug; }

}  // namespace api::document_transfers::operations

namespace api::json {

namespace operations = document_transfers::operations;

template <>
struct Read<operations::TransferKind> {
    [[nodiscard]] static std::expected<operations::TransferKind, DecodeError> read(Node const& node)
    {
        return read_word(node, Words<operations::TransferKind>(operations::kinds));
    }
};

template <>
struct Read<operations::TransferStatus> {
    [[nodiscard]] static std::expected<operations::TransferStatus, DecodeError> read(Node const& node)
    {
        return read_word(node, Words<operations::TransferStatus>(operations::statuses));
    }
};

template <>
struct Read<operations::ImportedPage> {
    [[nodiscard]] static std::expected<operations::ImportedPage, DecodeError> read(Node const& node)
    {
        Fields fields(node, "struct ImportedPage");
        operations::ImportedPage page;
        page.id = fields.required<std::string>("id");
        page.page_number = fields.required<std::uint32_t>("page_number");
        page.title = fields.required<std::string>("title");
        return fields.finish(std::move(page));
    }
};

template <>
struct Read<operations::ImportResult> {
    [[nodiscard]] static std::expected<operations::ImportResult, DecodeError> read(Node const& node)
    {
        Fields fields(node, "struct ImportResult");
        operations::ImportResult result;
        result.project_id = fields.required<std::string>("project_id");
        result.project_slug = fields.required<std::string>("project_slug");
        result.pages = fields.required<std::vector<operations::ImportedPage>>("pages");
        return fields.finish(std::move(result));
    }
};

template <>
struct Read<operations::ExportResult> {
    [[nodiscard]] static std::expected<operations::ExportResult, DecodeError> read(Node const& node)
    {
        Fields fields(node, "struct ExportResult");
        operations::ExportResult result;
        result.filename = fields.required<std::string>("filename");
        result.size_bytes = fields.required<std::uint64_t>("size_bytes");
        result.expires_at = fields.required<util::DateTime>("expires_at");
        return fields.finish(std::move(result));
    }
};

template <>
struct Read<operations::OperationError> {
    [[nodiscard]] static std::expected<operations::OperationError, DecodeError> read(Node const& node)
    {
        Fields fields(node, "struct OperationError");
        operations::OperationError error;
        error.code = fields.defaulted<std::string>("code", {});
        error.message = fields.required<std::string>("message");
        error.retryable = fields.defaulted<bool>("retryable", false);
        return fields.finish(std::move(error));
    }
};

template <>
struct Read<operations::TransferOperation> {
    [[nodiscard]] static std::expected<operations::TransferOperation, DecodeError> read(Node const& node)
    {
        Fields fields(node, "struct TransferOperation");
        operations::TransferOperation operation;
        operation.id = fields.required<std::string>("id");
        operation.kind = fields.required<operations::TransferKind>("kind");
        operation.status = fields.required<operations::TransferStatus>("status");
        operation.stage = fields.defaulted<std::string>("stage", {});
        operation.source_filename = fields.optional<std::string>("source_filename");
        operation.output_filename = fields.optional<std::string>("output_filename");
        operation.import_result = fields.optional<operations::ImportResult>("import_result");
        operation.export_result = fields.optional<operations::ExportResult>("export_result");
        operation.error = fields.optional<operations::OperationError>("error");
        operation.poll_after_ms = fields.defaulted<std::uint64_t>("poll_after_ms", 0);
        operation.created_at = fields.required<util::DateTime>("created_at");
        operation.updated_at = fields.required<util::DateTime>("updated_at");
        operation.expires_at = fields.required<util::DateTime>("expires_at");
        return fields.finish(std::move(operation));
    }
};

template <>
struct Read<operations::Listed> {
    [[nodiscard]] static std::expected<operations::Listed, DecodeError> read(Node const& node)
    {
        Fields fields(node, "struct Listed");
        operations::Listed listed{
            .operations = fields.defaulted<std::vector<operations::TransferOperation>>("operations", {})};
        return fields.finish(std::move(listed));
    }
};

}  // namespace api::json

namespace api {

template ApiResult<document_transfers::operations::TransferOperation>
decode<document_transfers::operations::TransferOperation>(std::uint16_t, std::string_view);
template ApiResult<document_transfers::operations::Listed> decode<document_transfers::operations::Listed>(
    std::uint16_t, std::string_view);

namespace document_transfers::operations {

std::vector<ImportedPage> imported_pages(std::span<ImportResult const> results)
{
    std::vector<ImportedPage> pages;
    for (auto const& result : results) {
        pages.insert(pages.end(), result.pages.begin(), result.pages.end());
    }
    return pages;
}

UploadFile upload_file(std::filesystem::path const& path, std::vector<std::uint8_t> bytes)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        util::fatal("SHA-256 could not be computed");
    }
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        fmt::format_to(std::back_inserter(hex), "{:02x}", digest[i]);
    }
    return UploadFile{util::utf8::lossy(path.filename().native()), std::move(bytes), std::move(hex)};
}

std::string multipart_body(std::string_view boundary, std::string_view file_name, std::span<std::uint8_t const> bytes)
{
    constexpr std::string_view disposition = "Content-Disposition: form-data; name=\"file\"; filename=\"";
    constexpr std::string_view part_type = "Content-Type: application/octet-stream\r\n\r\n";
    auto const escaped_length = [&] {
        std::size_t length = 0;
        for (char c : file_name) {
            length += (c == '"' || c == '\r' || c == '\n') ? 3 : 1;
        }
        return length;
    }();
    std::size_t const size = 2 + boundary.size() + 2 + disposition.size() + escaped_length + 3 + part_type.size() +
                             bytes.size() + 2 + 2 + boundary.size() + 2 + 2;
    std::string body;
    body.reserve(size);
    body += "--";
    body += boundary;
    body += "\r\n";
    body += disposition;
    for (char c : file_name) {
        switch (c) {
        case '"':
            body += "%22";
            break;
        case '\r':
            body += "%0D";
            break;
        case '\n':
            body += "%0A";
            break;
        default:
            body += c;
        }
    }
    body += "\"\r\n";
    body += part_type;
    body.append(reinterpret_cast<char const*>(bytes.data()), bytes.size());
    body += "\r\n--";
    body += boundary;
    body += "--\r\n";
    return body;
}

json::Body export_body(TransferFormat format, TransferScope scope, std::span<pages::PageId const> page_ids)
{
    json::Writer writer;
    writer.begin_object();
    writer.key("format").string(name(format));
    writer.key("scope").string(scope_names[static_cast<std::size_t>(scope)]);
    writer.key("page_ids").begin_array();
    for (auto const& id : page_ids) {
        writer.string(id);
    }
    writer.end_array();
    writer.end_object();
    return std::move(writer).finish();
}

}  // namespace document_transfers::operations

namespace {

using document_transfers::operations::Listed;
using document_transfers::operations::TransferOperation;
using projects::ProjectId;

[[nodiscard]] ApiResult<std::vector<TransferOperation>> listed(ApiResult<Listed> reply)
{
    ORLITH_TRY(reply);
    return std::move(reply->operations);
}

}  // namespace

ApiCall<TransferOperation> Client::create_import(std::string_view token,
                                                 document_transfers::operations::ImportDestination const& destination,
                                                 document_transfers::operations::UploadFile const& file) const
{
    using namespace document_transfers::operations;
    Request request(Method::Post, std::holds_alternative<ExistingProject>(destination)
                                      ? endpoint({"projects", std::get<ExistingProject>(destination).id, "document-imports"})
                                      : endpoint({"document-imports"}));
    if (auto const* fresh = std::get_if<NewProject>(&destination); fresh && fresh->folder_id) {
        request.query("folder_id", *fresh->folder_id);
    }
    // Every call is a new upload: a new key, and a boundary of its own.
    std::string boundary = new_uuid();
    std::erase(boundary, '-');
    boundary.insert(0, "orlith-");
    request.header("Idempotency-Key", new_uuid());
    request.header("X-File-SHA256", file.sha256);
    request.header("Content-Type", "multipart/form-data; boundary=" + boundary);
    request.body(multipart_body(boundary, file.name, file.bytes));
    return send<TransferOperation>(std::move(request), token);
}

ApiCall<TransferOperation> Client::start_import(std::string_view token, std::string_view import_id) const
{
    return send<TransferOperation>(Request(Method::Post, endpoint({"document-imports", import_id, "start"})), token);
}

ApiCall<TransferOperation> Client::cancel_import(std::string_view token, std::string_view import_id) const
{
    return send<TransferOperation>(Request(Method::Delete, endpoint({"document-imports", import_id})), token);
}

ApiCall<TransferOperation> Client::document_import(std::string_view token, std::string_view import_id) const
{
    return send<TransferOperation>(Request(Method::Get, endpoint({"document-imports", import_id})), token);
}

ApiCall<std::vector<TransferOperation>> Client::document_imports(std::string_view token,
                                                                 std::optional<ProjectId> const& project) const
{
    // At most 50: there is no asking for more.
    Request request(Method::Get, endpoint({"document-imports"}));
    request.query("limit", "50");
    if (project) {
        request.query("destination", "existing_project").query("project_id", *project);
    }
    return send<Listed>(std::move(request), token).map(&listed);
}

ApiCall<TransferOperation> Client::create_export(std::string_view token, ProjectId const& project,
                                                 document_transfers::TransferFormat format,
                                                 document_transfers::operations::TransferScope scope,
                                                 std::span<pages::PageId const> page_ids,
                                                 std::string_view idempotency_key) const
{
    Request request(Method::Post, endpoint({"projects", project, "document-exports"}));
    request.header("Idempotency-Key", std::string(idempotency_key));
    with_body(request, document_transfers::operations::export_body(format, scope, page_ids));
    return send<TransferOperation>(std::move(request), token);
}

ApiCall<TransferOperation> Client::document_export(std::string_view token, ProjectId const& project,
                                                   std::string_view export_id) const
{
    return send<TransferOperation>(
        Request(Method::Get, endpoint({"projects", project, "document-exports", export_id})), token);
}

ApiCall<TransferOperation> Client::cancel_export(std::string_view token, ProjectId const& project,
                                                 std::string_view export_id) const
{
    return send<TransferOperation>(
        Request(Method::Delete, endpoint({"projects", project, "document-exports", export_id})), token);
}

ApiCall<std::vector<TransferOperation>> Client::document_exports(std::string_view token,
                                                                 ProjectId const& project) const
{
    return send<Listed>(Request(Method::Get, endpoint({"projects", project, "document-exports"})), token).map(&listed);
}

ApiCall<std::vector<std::uint8_t>> Client::download_export(std::string_view token, ProjectId const& project,
                                                           std::string_view export_id) const
{
    Request request(Method::Get, endpoint({"projects", project, "document-exports", export_id, "download"}));
    return exchange(std::move(request.bearer(token))).map([](ApiResult<Response> reply) -> ApiResult<std::vector<std::uint8_t>> {
        ORLITH_TRY(reply);
        if (static_cast<std::uint16_t>(reply->status - 200) >= 100) {
            return std::unexpected(ApiError::rejected(Rejection::from_response(reply->status, reply->body)));
        }
        // The file as it came, never read as JSON; an empty file is zero bytes.
        return std::vector<std::uint8_t>(reply->body.begin(), reply->body.end());
    });
}

}  // namespace api
