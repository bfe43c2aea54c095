#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "api/document_transfers/operations.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "vorn/elements/div.h"
#include "connection/connection.h"

// The import dialog: the writer's manuscript files, checked as they come in, uploaded one after
// another, then started and followed one at a time until the service has made their pages; or,
// opened for an import still running on the service, that one import followed instead.
//
// Waiting tasks live in slots of their own (`add_task_`, `import_task_`, one removal per file),
// so dropping the dialog drops them all and no answer reaches a dialog that is gone.
namespace workspace::transfers::import_ {

using api::document_transfers::operations::ImportDestination;
using api::document_transfers::operations::ImportResult;
using api::document_transfers::operations::TransferOperation;

inline constexpr std::string_view target = "workspace::transfers::import";
inline constexpr std::string_view upload_target = "workspace::transfers::import::upload";
inline constexpr std::string_view resumed_target = "workspace::transfers::import::resumed";
inline constexpr std::string_view view_target = "workspace::transfers::import::view";
// How long an uploaded file shows its check mark before it can be removed.
inline constexpr std::chrono::milliseconds tick_time{1750};

namespace stage {
struct Preparing {
    bool operator==(Preparing const&) const = default;
};
struct Uploading {
    bool operator==(Uploading const&) const = default;
};
struct Uploaded {
    TransferOperation operation;
    bool ticked = false;
    bool operator==(Uploaded const&) const = default;
};
struct Importing {
    bool operator==(Importing const&) const = default;
};
struct Imported {
    ImportResult result;
    bool operator==(Imported const&) const = default;
};
struct Removing {
    bool operator==(Removing const&) const = default;
};
struct Failed {
    util::SharedString message;
    bool operator==(Failed const&) const = default;
};
}  // namespace stage

using Stage = std::variant<stage::Preparing, stage::Uploading, stage::Uploaded, stage::Importing, stage::Imported,
                           stage::Removing, stage::Failed>;

// Preparing, uploading and removing files keep the dialog from taking more.
bool busy(Stage const& stage);

struct ImportFile {
    Stage stage;
    util::SharedString name;
    std::uint64_t id = 0;
};

struct ImportEvent {
    struct Closed {
        bool operator==(Closed const&) const = default;
    };
    struct SessionEnded {
        bool operator==(SessionEnded const&) const = default;
    };
    struct Imported {
        ImportResult result;
        bool operator==(Imported const&) const = default;
    };
    std::variant<Closed, SessionEnded, Imported> value;
    bool operator==(ImportEvent const&) const = default;
};

// What the companion's importing reads while it waits: about the file added last.
struct Progress {
    struct Waiting {
        bool operator==(Waiting const&) const = default;
    };
    struct Staged {
        std::string operation_id;
        bool operator==(Staged const&) const = default;
    };
    struct Importing {
        bool operator==(Importing const&) const = default;
    };
    struct Imported {
        ImportResult result;
        bool operator==(Imported const&) const = default;
    };
    struct Failed {
        util::SharedString message;
        bool operator==(Failed const&) const = default;
    };
    std::variant<Waiting, Staged, Importing, Imported, Failed> value;
    bool operator==(Progress const&) const = default;
};

// An import that was running on the service when the dialog was opened for it.
struct Resumed {
    std::string id;
    // The service's last answer; none until the first read.
    std::optional<TransferOperation> operation;
    // A start (false) or a cancel (true) in flight.
    std::optional<std::pair<bool, vorn::Task<void>>> request;
    std::optional<vorn::Task<void>> following;
    // The sentence of the last failed read.
    std::optional<util::SharedString> message;

    // Why it cannot go on, when it cannot.
    std::optional<util::SharedString> failure() const;
};

// The sentence for an import that ended without pages.
util::SharedString ended_message(TransferOperation const& operation);

class ImportDialog {
public:
    struct Limits {
        std::uint64_t max_files = 10;
        std::uint64_t max_file_bytes = 20'971'520;
    };

    // With `resumed_id`, the dialog follows that import instead of its own files; the workspace
    // then calls `read_resumed` with no wait.
    ImportDialog(ImportDestination destination, connection::Connection connection, Limits limits,
                 std::optional<std::string> resumed_id, vorn::Context<ImportDialog>& cx);

    // ---- files (import.cpp) ----
    // Checks the paths and takes those that pass, up to the limit, then uploads them in order.
    void add_files(std::vector<std::filesystem::path> paths, vorn::Context<ImportDialog>& cx);
    // The open panel, for files to add.
    void choose_files(vorn::Context<ImportDialog>& cx);
    // Takes a failed file out, or asks the service to forget an uploaded one first.
    void remove(std::uint64_t id, vorn::Context<ImportDialog>& cx);
    // ---- uploading and importing (upload.cpp) ----
    void set_stage(std::uint64_t id, Stage stage, vorn::Context<ImportDialog>& cx);
    void uploaded(std::uint64_t id, TransferOperation operation, vorn::Context<ImportDialog>& cx);
    // The last answer of a started file: imported, failed with the ended message, or back to
    // uploaded when a request failed.
    void settle_import(std::uint64_t id, TransferOperation started, connection::RequestResult<TransferOperation> answer,
                       vorn::Context<ImportDialog>& cx);
    // Starts and follows the uploaded files, one at a time.
    void import(vorn::Context<ImportDialog>& cx);
    bool ready_to_import() const;
    Progress progress() const;
    // ---- a resumed import (resumed.cpp) ----
    void read_resumed(std::chrono::milliseconds wait, vorn::Context<ImportDialog>& cx);
    void follow_resumed(TransferOperation operation, vorn::Context<ImportDialog>& cx);
    // Starts (false) or removes (true) the resumed import.
    void request_resumed(bool cancel, vorn::Context<ImportDialog>& cx);
    // Forgets the resumed import: the dialog takes files again.
    void drop_resumed(vorn::Context<ImportDialog>& cx);

    // ---- view (view.cpp) ----
    vorn::AnyElement render(vorn::Window& window, vorn::Context<ImportDialog>& cx);

    // ---- state ----
    std::vector<ImportFile> const& files() const { return files_; }
    std::optional<Resumed> const& resumed() const { return resumed_; }
    std::optional<util::SharedString> const& notice() const { return notice_; }
    ImportDestination const& destination() const { return destination_; }
    Limits limits() const { return limits_; }
    bool adding() const { return add_task_.has_value(); }
    bool importing() const { return import_task_.has_value(); }
    bool busy() const;
    vorn::FocusHandle const& focus_handle() const { return focus_handle_; }

private:
    ImportFile* file(std::uint64_t id);
    void finish(vorn::Context<ImportDialog>& cx);
    void emit_session_end_if(connection::RequestError const& error, vorn::Context<ImportDialog>& cx);

    vorn::AnyElement render_files(vorn::Window& window, vorn::Context<ImportDialog>& cx);
    vorn::AnyElement render_file(ImportFile const& file, vorn::Window& window, vorn::Context<ImportDialog>& cx);
    vorn::AnyElement render_row(util::SharedString name, vorn::AnyElement trailing, bool highlight, vorn::App& app) const;
    vorn::AnyElement render_dropzone(vorn::Window& window, vorn::Context<ImportDialog>& cx);
    vorn::AnyElement render_import_button(vorn::Window& window, vorn::Context<ImportDialog>& cx);
    vorn::AnyElement render_resumed(vorn::Window& window, vorn::Context<ImportDialog>& cx);
    vorn::AnyElement render_resumed_button(vorn::Window& window, vorn::Context<ImportDialog>& cx);

    ImportDestination destination_;
    connection::Connection connection_;
    std::vector<ImportFile> files_;
    // The tick timers, kept until the dialog closes.
    std::vector<vorn::Task<void>> tasks_;
    std::optional<Resumed> resumed_;
    vorn::FocusHandle focus_handle_;
    std::optional<vorn::Task<void>> add_task_;
    std::optional<vorn::Task<void>> import_task_;
    // One waiting cancel per removed file, so a second removal never strands the first.
    std::vector<std::pair<std::uint64_t, vorn::Task<void>>> removals_;
    std::optional<util::SharedString> notice_;
    Limits limits_;
    std::uint64_t next_file_id_ = 0;
};

}  // namespace workspace::transfers::import_
