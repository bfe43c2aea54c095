#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/document_transfers.h"
#include "api/ids.h"
#include "util/json_writer.h"
#include "util/date_time.h"

// Imports and exports as the service reports them, and what the client sends to start them.
namespace api::document_transfers::operations {

enum class TransferKind { Import, Export };

enum class TransferStatus {
    Receiving,
    Queued,
    Converting,
    Ready,
    CommitQueued,
    Committing,
    Rendering,
    Succeeded,
    Expired,
    CancelRequested,
    Cancelled,
    Failed,
};

// The status in upper camel case ("CommitQueued"), for log lines.
std::string_view debug_name(TransferStatus status);

struct ImportedPage {
    std::string id;
    std::uint32_t page_number = 0;
    std::string title;

    bool operator==(ImportedPage const&) const = default;
};

struct ImportResult {
    std::string project_id;
    std::string project_slug;
    std::vector<ImportedPage> pages;

    bool operator==(ImportResult const&) const = default;
};

struct ExportResult {
    std::string filename;
    std::uint64_t size_bytes = 0;
    util::DateTime expires_at;

    bool operator==(ExportResult const&) const = default;
};

struct OperationError {
    std::string code;
    std::string message;
    bool retryable = false;

    bool operator==(OperationError const&) const = default;
};

struct TransferOperation {
    std::string id;
    TransferKind kind = TransferKind::Import;
    TransferStatus status = TransferStatus::Receiving;
    // The service's name for the step within the status; an import that waits to be started
    // reports "uploaded".
    std::string stage;
    std::optional<std::string> source_filename;
    std::optional<std::string> output_filename;
    std::optional<ImportResult> import_result;
    std::optional<ExportResult> export_result;
    std::optional<OperationError> error;
    // The service's suggested wait before the operation is read again.
    std::uint64_t poll_after_ms = 0;
    util::DateTime created_at;
    util::DateTime updated_at;
    util::DateTime expires_at;

    // Field by field; the three timestamps as instants, so one moment written with two offsets
    // is one record.
    friend bool operator==(TransferOperation const& a, TransferOperation const& b);
};

// How long to wait before `operation` is read again at the wall-clock time `now`: 1 s while it is
// younger than 10 s, 2 s until 30 s, then the service's advice but never under 5 s. A creation
// time ahead of `now` counts as age zero; advice too large for a timer is held at the longest wait.
std::chrono::milliseconds following_delay(TransferOperation const& operation, std::chrono::system_clock::time_point now);

struct Listed {
    std::vector<TransferOperation> operations;
};

// Every page of every result, results in order and each result's pages in theirs.
std::vector<ImportedPage> imported_pages(std::span<ImportResult const> results);

// Which pages an export covers.
enum class TransferScope { All, CurrentPage, SelectedPages };

// Where an import's pages go: into a project that exists, or into a new one, in a folder or not.
struct ExistingProject {
    projects::ProjectId id;
};
struct NewProject {
    std::optional<std::string> folder_id;
};
using ImportDestination = std::variant<ExistingProject, NewProject>;

// The file of an upload: its name, its bytes and the SHA-256 of exactly those bytes (64 lower-case
// hexadecimal digits).
struct UploadFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string sha256;
};

// The file at `path` as an upload: the last component of the path as text (invalid UTF-8
// replaced), the bytes as given and their digest.
UploadFile upload_file(std::filesystem::path const& path, std::vector<std::uint8_t> bytes);

// A multipart/form-data body of one part named "file": the name escaped (" as %22, CR as %0D, LF
// as %0A), the bytes unchanged. The body is allocated once, at its final size.
std::string multipart_body(std::string_view boundary, std::string_view file_name, std::span<std::uint8_t const> bytes);

// {"format":…,"scope":…,"page_ids":[…]}; the page ids are sent even when there are none.
[[nodiscard]] util::json::Body export_body(TransferFormat format, TransferScope scope, std::span<pages::PageId const> page_ids);

}  // namespace api::document_transfers::operations
