// The import and export requests and the records of their progress.

#include "api/document_transfers/operations.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

#include <openssl/evp.h>

#include "api/addressed.h"
#include "api/decode_impl.h"
#include "api/json/record.h"
#include "api/uuid.h"
#include "util/fatal.h"
#include "util/try.h"
#include "util/utf8.h"

namespace api::document_transfers::operations {
namespace {

// In the order of `TransferKind`.
constexpr std::array<std::string_view, 2> kind_names{"import", "export"};

// One row holds both spellings of a status, so a status added to the table gets its wire name and
// its log name together.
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

// Copies the wire column into a plain array of strings, the shape the other name lists have, at
// compile time. Positions are kept, so index 4 is "commit_queued" here and CommitQueued in the
// enum. Because it is derived from status_names, it needs no edit when a row is added.
constexpr auto status_wire_names = [] {
    std::array<std::string_view, status_names.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = status_names[i].wire;
    }
    return names;
}();

// Position ties a name to its TransferScope enumerator: All is 0, CurrentPage is 1, SelectedPages
// is 2. Reordering one without the other would send the wrong scope.
constexpr std::array<std::string_view, 3> scope_names{"all", "current_page", "selected_pages"};

}  // namespace

// Uses the enumerator's value as the row number without a check, so the status must be a declared
// enumerator.
std::string_view debug_name(TransferStatus status) { return status_names[static_cast<std::size_t>(status)].debug; }

// Ten fields are compared directly and the three timestamps of the operation through same_instant.
// A new member has to be added here by hand, since this operator is not defaulted. The expiry
// inside export_result is compared by ExportResult's own operator, not by same_instant.
bool operator==(TransferOperation const& a, TransferOperation const& b)
{
    // std::tie makes a tuple of references, so comparing two operations copies no strings or page
    // lists.
    auto const fields = [](TransferOperation const& o) {
        return std::tie(o.id, o.kind, o.status, o.stage, o.source_filename, o.output_filename, o.import_result,
                        o.export_result, o.error, o.poll_after_ms);
    };
    return fields(a) == fields(b) && util::same_instant(a.created_at, b.created_at) &&
           util::same_instant(a.updated_at, b.updated_at) && util::same_instant(a.expires_at, b.expires_at);
}

// Chooses the delay by the operation's age first and looks at the service's advice only from 30 s
// on. An operation 12 s old waits 2 s even when poll_after_ms is 60000; at 45 s old the same
// advice gives 60 s.
std::chrono::milliseconds following_delay(TransferOperation const& operation, std::chrono::system_clock::time_point now)
{
    using namespace std::chrono_literals;
    // A century: far past any advice the service means, and still inside every timer's range.
    constexpr std::chrono::milliseconds longest = std::chrono::hours(24 * 365 * 100);
    // The whole seconds and the nanosecond part are added separately. The cast is needed because
    // the system clock may tick more coarsely than a nanosecond, and chrono does not convert to a
    // coarser integer duration implicitly.
    auto const created = std::chrono::system_clock::time_point(operation.created_at.seconds) +
                         std::chrono::duration_cast<std::chrono::system_clock::duration>(
                             std::chrono::nanoseconds(operation.created_at.nanosecond));
    auto const age = std::max(now - created, std::chrono::system_clock::duration::zero());
    // The bounds are exclusive: an age of exactly 10 s falls into the 2 s band, and exactly 30 s
    // already goes on to the service's advice.
    if (age < 10s) {
        return 1s;
    }
    if (age < 30s) {
        return 2s;
    }
    // Zero, the value poll_after_ms starts with, also ends here, so an operation without advice is
    // read again after 5 s. Advice of 5001 is the first to be used as given.
    if (operation.poll_after_ms <= 5000) {
        return 5s;
    }
    // The comparison is made on the unsigned value, before any conversion. The limit is
    // 3,153,600,000,000 ms; a value above the signed 64-bit range would otherwise turn negative in
    // the cast below and give a wait in the past.
    if (operation.poll_after_ms >= static_cast<std::uint64_t>(longest.count())) {
        return longest;
    }
    // The value is now between 5001 and just under the limit, so it fits the signed type
    // unchanged.
    return std::chrono::milliseconds(static_cast<std::int64_t>(operation.poll_after_ms));
}

}  // namespace api::document_transfers::operations

namespace util::json {

namespace operations = api::document_transfers::operations;

template <>
struct Names<operations::TransferKind> {
    static constexpr auto const& list = operations::kind_names;
};
// Uses the derived array, because a row of status_names holds two strings and not one.
template <>
struct Names<operations::TransferStatus> {
    static constexpr auto const& list = operations::status_wire_names;
};

// Kinds and statuses are named by strings only.
template <>
struct Codec<operations::TransferKind> : Word<operations::TransferKind> {};
template <>
struct Codec<operations::TransferStatus> : Word<operations::TransferStatus> {};

// The scope is a field of the export body alone; none of the records read from replies in these
// schemas holds one.
template <>
struct Names<operations::TransferScope> {
    static constexpr auto const& list = operations::scope_names;
};

namespace transfers_wire {

// A format as its name, for the bodies the client sends.
struct FormatName {
    // The unqualified call finds name() through the namespace of its argument,
    // api::document_transfers, although this struct lives in util::json.
    static void write(Writer& writer, api::document_transfers::TransferFormat format) { writer.string(name(format)); }
};

// The body of an export: it always names its pages, none for the whole project.
struct Export {
    // export_body fills this struct by position, so the order of the members must stay format,
    // scope, page_ids.
    api::document_transfers::TransferFormat format{};
    operations::TransferScope scope{};
    std::vector<api::pages::PageId> page_ids;
};

}  // namespace transfers_wire

template <>
struct Schema<transfers_wire::Export> {
    using R = transfers_wire::Export;
    static constexpr std::string_view name = "Export";
    // The format names its writer explicitly: the Names and Codec specializations for
    // TransferFormat stand in api/document_transfers.cpp and are not visible here. The fields are
    // listed in the order the body is documented with.
    static constexpr auto fields = std::tuple{required<transfers_wire::FormatName>("format", &R::format),
                                              required("scope", &R::scope), required("page_ids", &R::page_ids)};
};

// The schemas of the nested records come before that of TransferOperation, which holds them, so
// each is declared before a use that could instantiate it.
template <>
struct Schema<operations::ImportedPage> {
    using R = operations::ImportedPage;
    static constexpr std::string_view name = "ImportedPage";
    static constexpr auto fields =
        std::tuple{required("id", &R::id), required("page_number", &R::page_number), required("title", &R::title)};
};

template <>
struct Schema<operations::ImportResult> {
    using R = operations::ImportResult;
    static constexpr std::string_view name = "ImportResult";
    static constexpr auto fields = std::tuple{required("project_id", &R::project_id),
                                              required("project_slug", &R::project_slug), required("pages", &R::pages)};
};

template <>
struct Schema<operations::ExportResult> {
    using R = operations::ExportResult;
    static constexpr std::string_view name = "ExportResult";
    static constexpr auto fields = std::tuple{required("filename", &R::filename), required("size_bytes", &R::size_bytes),
                                              required("expires_at", &R::expires_at)};
};

template <>
struct Schema<operations::OperationError> {
    using R = operations::OperationError;
    static constexpr std::string_view name = "OperationError";
    // Only the message is required. The struct's own defaults for the other two are an empty code
    // and an error that is not retryable.
    static constexpr auto fields =
        std::tuple{defaulted("code", &R::code), required("message", &R::message), defaulted("retryable", &R::retryable)};
};

template <>
struct Schema<operations::TransferOperation> {
    using R = operations::TransferOperation;
    static constexpr std::string_view name = "TransferOperation";
    // Identity, kind, status and the three timestamps are required. The optional entries match the
    // std::optional members, whose absence a caller can tell apart from an empty value. The stage
    // and poll_after_ms are plain members with defaults; a poll_after_ms of 0 leads
    // following_delay to its 5 s floor.
    static constexpr auto fields = std::tuple{required("id", &R::id),
                                              required("kind", &R::kind),
                                              required("status", &R::status),
                                              defaulted("stage", &R::stage),
                                              optional("source_filename", &R::source_filename),
                                              optional("output_filename", &R::output_filename),
                                              optional("import_result", &R::import_result),
                                              optional("export_result", &R::export_result),
                                              optional("error", &R::error),
                                              defaulted("poll_after_ms", &R::poll_after_ms),
                                              required("created_at", &R::created_at),
                                              required("updated_at", &R::updated_at),
                                              required("expires_at", &R::expires_at)};
};

template <>
struct Schema<operations::Listed> {
    static constexpr std::string_view name = "Listed";
    static constexpr auto fields = std::tuple{defaulted("operations", &operations::Listed::operations)};
};

}  // namespace util::json

namespace api {

// The two reply types of the calls below: those that concern one operation read a
// TransferOperation, and the two list calls read a Listed, which listed() then unwraps.
template ApiResult<document_transfers::operations::TransferOperation>
decode<document_transfers::operations::TransferOperation>(std::uint16_t, std::string_view);
template ApiResult<document_transfers::operations::Listed> decode<document_transfers::operations::Listed>(
    std::uint16_t, std::string_view);

namespace document_transfers::operations {

// Copies the pages and leaves the results untouched. Nothing is merged or sorted: a page that
// occurs in two results appears twice, and an empty span gives an empty list.
std::vector<ImportedPage> imported_pages(std::span<ImportResult const> results)
{
    std::vector<ImportedPage> pages;
    for (auto const& result : results) {
        pages.insert(pages.end(), result.pages.begin(), result.pages.end());
    }
    return pages;
}

// Takes the bytes by value so that a caller can move a large file in; they are then moved on into
// the result without another copy.
UploadFile upload_file(std::filesystem::path const& path, std::vector<std::uint8_t> bytes)
{
    // The buffer has room for the largest digest OpenSSL knows. SHA-256 fills only 32 bytes of it
    // and reports that count in length, so the loop below must stop at length and not at the end
    // of the array.
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // EVP_Digest returns 1 on success. Any other result goes to util::fatal, so no upload is built
    // around an unfilled digest.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        util::fatal("SHA-256 could not be computed");
    }
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // Two digits with a leading zero for each byte: 0x0a becomes "0a". Without the padding the
        // text could fall short of 64 digits and no longer name one digest.
        fmt::format_to(std::back_inserter(hex), "{:02x}", digest[i]);
    }
    // The bytes may be moved only here, after the digest has been taken from them. Only the last
    // path component is kept, so the local directory is not sent.
    return UploadFile{util::utf8::lossy(path.filename().native()), std::move(bytes), std::move(hex)};
}

// Works in two passes over the name, one to count and one to write. Both must escape the same
// three characters, or the reserved size no longer matches the body. The boundary is written as
// given and must not occur in the file's bytes.
std::string multipart_body(std::string_view boundary, std::string_view file_name, std::span<std::uint8_t const> bytes)
{
    constexpr std::string_view disposition = "Content-Disposition: form-data; name=\"file\"; filename=\"";
    constexpr std::string_view part_type = "Content-Type: application/octet-stream\r\n\r\n";
    // An escaped character takes three bytes in place of one, so the three-character name a"b
    // counts as 5.
    auto const escaped_length = [&] {
        std::size_t length = 0;
        for (char c : file_name) {
            length += (c == '"' || c == '\r' || c == '\n') ? 3 : 1;
        }
        return length;
    }();
    // The terms follow the order of the appends below: the 3 is the closing quote with CRLF, and
    // the run 2 + 2 after the bytes is the CRLF and the two dashes before the last boundary. A
    // change to the layout has to be made in both places.
    std::size_t const size = 2 + boundary.size() + 2 + disposition.size() + escaped_length + 3 + part_type.size() +
                             bytes.size() + 2 + 2 + boundary.size() + 2 + 2;
    std::string body;
    body.reserve(size);
    body += "--";
    body += boundary;
    body += "\r\n";
    body += disposition;
    // A raw quote would end the filename early, and a raw CR or LF would end the header line, so
    // the rest of the name would be read as something else. Other characters, non-ASCII bytes and
    // the percent sign included, pass unchanged.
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
    // Appended with an explicit length, so zero bytes and line breaks within the file do not cut
    // it short.
    body.append(reinterpret_cast<char const*>(bytes.data()), bytes.size());
    // This CRLF belongs to the delimiter and not to the file, so a reader of the form gets back
    // exactly the given bytes. The two dashes after the boundary mark the end of the whole body.
    body += "\r\n--";
    body += boundary;
    body += "--\r\n";
    return body;
}

json::Body export_body(TransferFormat format, TransferScope scope, std::span<pages::PageId const> page_ids)
{
    // The ids are copied into a vector the body struct owns; an empty span becomes an empty
    // vector, which is still a value for the required field.
    return json::write_json(json::transfers_wire::Export{format, scope, {page_ids.begin(), page_ids.end()}});
}

}  // namespace document_transfers::operations

namespace {

using document_transfers::operations::Listed;
using document_transfers::operations::TransferOperation;
using projects::ProjectId;

// Turns the reply wrapper into the bare list the callers return. An error leaves through
// ORLITH_TRY before the record is touched; otherwise the operations are moved out, which is fine
// because the reply is this function's own copy.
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
    // An import into an existing project is posted beneath that project; one that makes a new
    // project has no project id yet and goes to the top-level path.
    Request request = std::holds_alternative<ExistingProject>(destination)
                          ? addressed(*this, Method::Post, {"projects", std::get<ExistingProject>(destination).id, "document-imports"})
                          : addressed(*this, Method::Post, {"document-imports"});
    // Both conditions are needed: get_if gives null for an existing project, and a new project
    // without a folder sends no folder_id at all.
    if (auto const* fresh = std::get_if<NewProject>(&destination); fresh && fresh->folder_id) {
        request.query("folder_id", *fresh->folder_id);
    }
    // Every call is a new upload: a new key, and a boundary of its own.
    std::string boundary = new_uuid();
    // A UUID in its usual form has 36 characters and loses four dashes, so with the
    // seven-character prefix the boundary has 39, within the 70 that multipart allows.
    std::erase(boundary, '-');
    boundary.insert(0, "orlith-");
    request.header("Idempotency-Key", new_uuid());
    // The digest is sent as stored in the file and not computed again, so name, bytes and digest
    // should come together from upload_file.
    request.header("X-File-SHA256", file.sha256);
    // The boundary announced here must be the very string passed to multipart_body, or the
    // receiver cannot find the part. Request::body sets no Content-Type, so it has to be given by
    // hand.
    request.header("Content-Type", "multipart/form-data; boundary=" + boundary);
    request.body(multipart_body(boundary, file.name, file.bytes));
    return send<TransferOperation>(std::move(request), token);
}

// Carries no body: the file went with create_import, and this call only names the import by the id
// from that reply.
ApiCall<TransferOperation> Client::start_import(std::string_view token, std::string_view import_id) const
{
    return send<TransferOperation>(addressed(*this, Method::Post, {"document-imports", import_id, "start"}), token);
}

// The reply to the DELETE is read as an operation too, so the caller should take the new status
// from it and not assume that the import has already ended.
ApiCall<TransferOperation> Client::cancel_import(std::string_view token, std::string_view import_id) const
{
    return send<TransferOperation>(addressed(*this, Method::Delete, {"document-imports", import_id}), token);
}

// Reads one import again; following_delay gives the wait between two such reads.
ApiCall<TransferOperation> Client::document_import(std::string_view token, std::string_view import_id) const
{
    return send<TransferOperation>(addressed(*this, Method::Get, {"document-imports", import_id}), token);
}

ApiCall<std::vector<TransferOperation>> Client::document_imports(std::string_view token,
                                                                 std::optional<ProjectId> const& project) const
{
    // At most 50: there is no asking for more.
    Request request = addressed(*this, Method::Get, {"document-imports"});
    request.query("limit", "50");
    // The two parameters go together, to narrow the list to imports into that one project. Without
    // a project neither is sent.
    if (project) {
        request.query("destination", "existing_project").query("project_id", *project);
    }
    // The wrapper is decoded first and listed() is applied to the outcome, so a failed call passes
    // its error through unchanged.
    return send<Listed>(std::move(request), token).map(&listed);
}

ApiCall<TransferOperation> Client::create_export(std::string_view token, ProjectId const& project,
                                                 document_transfers::TransferFormat format,
                                                 document_transfers::operations::TransferScope scope,
                                                 std::span<pages::PageId const> page_ids,
                                                 std::string_view idempotency_key) const
{
    Request request = addressed(*this, Method::Post, {"projects", project, "document-exports"});
    // Unlike create_import, the key comes from the caller, who can therefore repeat the same
    // export request under the same key.
    request.header("Idempotency-Key", std::string(idempotency_key));
    with_body(request, document_transfers::operations::export_body(format, scope, page_ids));
    return send<TransferOperation>(std::move(request), token);
}

// Exports are addressed beneath their project, so the project id is needed along with the export
// id; an import is found by its id alone.
ApiCall<TransferOperation> Client::document_export(std::string_view token, ProjectId const& project,
                                                   std::string_view export_id) const
{
    return send<TransferOperation>(
        addressed(*this, Method::Get, {"projects", project, "document-exports", export_id}), token);
}

ApiCall<TransferOperation> Client::cancel_export(std::string_view token, ProjectId const& project,
                                                 std::string_view export_id) const
{
    return send<TransferOperation>(
        addressed(*this, Method::Delete, {"projects", project, "document-exports", export_id}), token);
}

// No limit is sent here, unlike in document_imports.
ApiCall<std::vector<TransferOperation>> Client::document_exports(std::string_view token,
                                                                 ProjectId const& project) const
{
    return send<Listed>(addressed(*this, Method::Get, {"projects", project, "document-exports"}), token).map(&listed);
}

// Goes through exchange and not send, because a successful reply is the file itself and not a JSON
// record. The check of the status, which comes before the bytes are used, is therefore made here.
ApiCall<std::vector<std::uint8_t>> Client::download_export(std::string_view token, ProjectId const& project,
                                                           std::string_view export_id,
                                                           std::optional<std::uint64_t> size_bytes) const
{
    Request request = addressed(*this, Method::Get, {"projects", project, "document-exports", export_id, "download"});
    Exchange options;
    // The expected size, such as size_bytes of the ExportResult, becomes the most that is read; a
    // longer body ends as a TooLarge error. Without a size the default of Exchange stays in force.
    if (size_bytes) {
        options.body_limit = static_cast<std::size_t>(*size_bytes);
    }
    // exchange is given no token, so the Authorization header has to be added to the request
    // first.
    return exchange(std::move(request.bearer(token)), options).map([](ApiResult<Response> reply) -> ApiResult<std::vector<std::uint8_t>> {
        ORLITH_TRY(reply);
        // One unsigned comparison covers both ends of the 2xx range: 204 gives 4 and passes, 404
        // gives 204 and is rejected, and 199 wraps round from -1 to 65535 and is rejected as well.
        if (static_cast<std::uint16_t>(reply->status - 200) >= 100) {
            return std::unexpected(ApiError::rejected(Rejection::from_response(reply->status, reply->body)));
        }
        // The file as it came, never read as JSON; an empty file is zero bytes.
        return std::vector<std::uint8_t>(reply->body.begin(), reply->body.end());
    });
}

}  // namespace api
