#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "api/document_transfers/operations.h"
#include "ui/anchors.h"
#include "ui/menu_host.h"
#include "ui/menu_slot.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "vorn/elements/scroll_handle.h"
#include "vorn/input/action.h"
#include "workspace/commands/transfer_guard.h"
#include "connection/connection.h"

namespace workspace::writing_view {
class WritingView;
}  // namespace workspace::writing_view

// The export dialog of one project: what the writer exports (format and pages), the export the
// service runs for it, and the requests that start, follow, cancel, take up again and download
// it. The export runs on the service: closing the dialog stops only the dialog's own waiting.
//
// Each kind of waiting has one slot (`starting_`, `following_`, `request_`); a new task in a slot
// drops the old one, which aborts its request, so no answer of an abandoned request is applied.
namespace workspace::transfers::export_ {

using api::document_transfers::TransferFormat;
using api::document_transfers::operations::TransferOperation;
using api::document_transfers::operations::TransferScope;
using commands::transfers::ExportPage;

inline constexpr std::string_view target = "workspace::transfers::export";

// The page the writing view showed when the dialog was made, when it belongs to the project.
struct OpenPage {
    api::pages::PageId page_id;
    vorn::WeakEntity<writing_view::WritingView> view;
};

// What the workspace hands the dialog.
struct ExportSubject {
    api::projects::ProjectId project_id;
    // The project's pages when the library already holds them.
    std::optional<std::vector<ExportPage>> pages;
    std::optional<OpenPage> open_page;
    // An export started earlier, to take up.
    std::optional<std::string> resume;
};

enum class Request : std::uint8_t { Cancel, Download };
enum class ExportEvent : std::uint8_t { Closed, SessionEnded };
// The export's file was written where the writer chose: the export is done on this computer.
struct ExportSaved {
    std::string export_id;
    bool operator==(ExportSaved const&) const = default;
};
// The popup menus of the choice form.
enum class ExportMenu : std::uint8_t { Format, Pages };

struct PagesLoading {
    bool operator==(PagesLoading const&) const = default;
};
struct PagesFailed {
    bool operator==(PagesFailed const&) const = default;
};
using PageList = std::variant<PagesLoading, std::vector<ExportPage>, PagesFailed>;

inline constexpr std::string_view page_not_saved = "The current page could not be saved. Resolve the save error before exporting.";
inline constexpr std::string_view not_saved = "The export could not be saved.";

// The menus' choices, dispatched into the dialog through its focus.
struct ChooseFormat : vorn::TypedAction<ChooseFormat> {
    static constexpr std::string_view action_name = "transfers::ChooseFormat";
    static constexpr std::string_view documentation = "Chooses an export's format.";
    static constexpr bool json_buildable = false;
    TransferFormat format = TransferFormat::Docx;

    ChooseFormat() = default;
    explicit ChooseFormat(TransferFormat format) : format(format) {}
    friend bool operator==(ChooseFormat const& a, ChooseFormat const& b) { return a.format == b.format; }
};
struct ChooseScope : vorn::TypedAction<ChooseScope> {
    static constexpr std::string_view action_name = "transfers::ChooseScope";
    static constexpr std::string_view documentation = "Chooses which pages an export renders.";
    static constexpr bool json_buildable = false;
    TransferScope scope = TransferScope::All;

    ChooseScope() = default;
    explicit ChooseScope(TransferScope scope) : scope(scope) {}
    friend bool operator==(ChooseScope const& a, ChooseScope const& b) { return a.scope == b.scope; }
};

// The suggested name of an export's file: the result's file name, else the operation's output
// name, else "manuscript"; a present empty name stays empty. Only the name's last component, and
// without control characters.
std::string suggested_name(TransferOperation const& operation);

class ExportDialog : public ui::menu_slot::MenuHost<ExportDialog, ExportMenu> {
public:
    // The current page when one is open, else the whole manuscript; Word; the subject's pages, or
    // loading them. The workspace then calls `read_pages` (without pages) and `resume` (with an id).
    ExportDialog(ExportSubject subject, connection::Connection connection, vorn::Context<ExportDialog>& cx);

    // ---- operations (export.cpp, download.cpp) ----
    void read_pages(vorn::Context<ExportDialog>& cx);
    // Saves the open page, then asks the service for the export; refused while one is starting or
    // while the scope has nothing to export.
    void start_export(vorn::Context<ExportDialog>& cx);
    // Holds the record and reads it again after the following delay until it has ended.
    void follow(TransferOperation operation, vorn::Context<ExportDialog>& cx);
    void cancel(vorn::Context<ExportDialog>& cx);
    void resume(std::string export_id, vorn::Context<ExportDialog>& cx);
    // Fetches the file while the save panel opens in the download folder, then writes it there.
    void download(vorn::Context<ExportDialog>& cx);
    // Back to the choice form with the same choices, for another export.
    void reset(vorn::Context<ExportDialog>& cx);
    void choose_format(TransferFormat format, vorn::Context<ExportDialog>& cx);
    void choose_scope(TransferScope scope, vorn::Context<ExportDialog>& cx);
    // Ticks or unticks a page of the page choice.
    void toggle_page(api::pages::PageId const& page, vorn::Context<ExportDialog>& cx);
    // The ids the export sends: none for the whole manuscript, the open page, or the ticked pages
    // in project order.
    std::vector<api::pages::PageId> page_ids() const;
    // Whether the Export control may start an export now.
    bool can_export() const;

    // ---- view (view.cpp, choice.cpp) ----
    vorn::AnyElement render(vorn::Window& window, vorn::Context<ExportDialog>& cx);
    void open_select(ExportMenu menu, vorn::Window& window, vorn::Context<ExportDialog>& cx);

    // ---- state ----
    api::projects::ProjectId const& project_id() const { return project_id_; }
    std::optional<TransferOperation> const& operation() const { return operation_; }
    PageList const& pages() const { return pages_; }
    std::vector<api::pages::PageId> const& selected() const { return selected_; }
    std::optional<OpenPage> const& open_page() const { return open_page_; }
    std::optional<Request> request() const { return request_ ? std::optional(request_->first) : std::nullopt; }
    bool starting() const { return starting_.has_value(); }
    bool following() const { return following_.has_value(); }
    bool resuming() const { return resuming_; }
    std::optional<util::SharedString> const& problem() const { return problem_; }
    TransferScope scope() const { return scope_; }
    TransferFormat format() const { return format_; }
    vorn::FocusHandle const& focus_handle() const { return focus_; }

    ui::menu_slot::MenuSlot<ExportMenu>& menu_slot() { return menus_; }
    ui::menu_slot::MenuSlot<ExportMenu> const& menu_slot() const { return menus_; }
    vorn::FocusHandle menu_opener() const { return focus_; }

private:
    // A record answered follows; a failure shows its sentence. Whether a record came.
    [[nodiscard]] bool take_answer(connection::RequestResult<TransferOperation> answer, vorn::Context<ExportDialog>& cx);
    // A failed request: its sentence, and the session's end when it ended.
    void failed(connection::RequestError const& error, vorn::Context<ExportDialog>& cx);
    void poll(std::string export_id, std::chrono::milliseconds delay, vorn::Context<ExportDialog>& cx);

    vorn::AnyElement render_progress(vorn::Window& window, vorn::Context<ExportDialog>& cx);
    vorn::AnyElement render_ready(vorn::Window& window, vorn::Context<ExportDialog>& cx);
    vorn::AnyElement render_ended(vorn::Window& window, vorn::Context<ExportDialog>& cx);
    std::optional<vorn::AnyElement> render_problem(std::string_view id, vorn::App& app) const;
    // The choice form's body, and its footer's Export button (choice.cpp).
    vorn::AnyElement render_choice(vorn::Window& window, vorn::Context<ExportDialog>& cx);
    vorn::AnyElement render_export_button(vorn::Window& window, vorn::Context<ExportDialog>& cx);
    vorn::AnyElement render_select(ExportMenu menu, vorn::Window& window, vorn::Context<ExportDialog>& cx);
    vorn::AnyElement render_page_choices(vorn::Window& window, vorn::Context<ExportDialog>& cx);

    connection::Connection connection_;
    api::projects::ProjectId project_id_;
    std::vector<api::pages::PageId> selected_;
    std::optional<OpenPage> open_page_;
    std::optional<TransferOperation> operation_;
    PageList pages_;
    ui::menu_slot::MenuSlot<ExportMenu> menus_;
    vorn::FocusHandle focus_;
    ui::anchors::Anchors anchors_;
    vorn::ScrollHandle pages_scroll_;
    std::optional<std::pair<Request, vorn::Task<void>>> request_;
    std::optional<vorn::Task<void>> starting_;
    std::optional<vorn::Task<void>> following_;
    std::optional<util::SharedString> problem_;
    bool resuming_ = false;
    TransferScope scope_ = TransferScope::All;
    TransferFormat format_ = TransferFormat::Docx;
};

}  // namespace workspace::transfers::export_
