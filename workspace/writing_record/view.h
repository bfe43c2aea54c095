#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "api/writing_receipts.h"
#include "api/writing_record.h"
#include "ui/anchors.h"
#include "ui/menu_host.h"
#include "ui/menu_slot.h"
#include "vorn/app/app.h"
#include "vorn/elements/div.h"
#include "vorn/elements/scroll_handle.h"
#include "connection/connection.h"
#include "workspace/reading/reading.h"
#include "workspace/writing_record/actions.h"
#include "workspace/writing_record/evidence.h"
#include "workspace/writing_record/growth.h"

// The writing record screen of one project or one of its pages: it reads the record, then its
// receipts a page at a time, and draws the summary, the growth chart and the evidence log from
// them on every frame. Everything here runs on the main thread inside the view's updates; the
// requests run on the I/O runtime and come back through the view's tasks, so a newer request, or
// the view's end, drops an older one unapplied.
namespace workspace::writing_record {

using evidence::EvidenceSource;

enum class WritingRecordEvent : std::uint8_t {
    BackToEditor,
    // Reading failed because the sign-in has ended.
    SessionEnded,
};

// Names the view's one menu slot.
struct ModelMenu {
    friend bool operator==(ModelMenu const&, ModelMenu const&) = default;
};

enum class LogStatus : std::uint8_t { Loading, Ready, Failed, LoadingMore, MoreFailed };

struct ReceiptLog {
    std::vector<api::writing_record::Receipt> receipts;
    std::optional<std::string> next_cursor;
    std::optional<vorn::Task<void>> task;
    LogStatus status = LogStatus::Loading;
};

// One row of the model filter menu.
struct ModelEntry {
    ModelChoice choice;
    std::string label;
};

class WritingRecordView : public ui::menu_slot::MenuHost<WritingRecordView, ModelMenu> {
public:
    using Record = std::shared_ptr<api::writing_record::WritingRecord const>;

    // The scope stays for the view's life; `page_id` is absent for the project's record.
    WritingRecordView(connection::Connection connection, std::string project_id, std::optional<std::string> page_id,
                      std::string title, bool page_missing, vorn::Context<WritingRecordView>& cx);

    // ---- reading ----
    void read_record(vorn::Context<WritingRecordView>& cx);
    // From the first page, or (`more`) the page after the last one read.
    void read_receipts(bool more, vorn::Context<WritingRecordView>& cx);

    // ---- the writer's choices ----
    void choose_model(ModelChoice const& choice, vorn::Context<WritingRecordView>& cx);
    // Opens the model filter menu at the model control with `entries`; nothing before the control
    // was drawn, or when the press that closed the menu a moment ago is this one.
    void open_model_menu(std::vector<ModelEntry> const& entries, vorn::Window& window, vorn::Context<WritingRecordView>& cx);
    void choose_source(EvidenceSource source, vorn::Context<WritingRecordView>& cx);
    void previous_page(vorn::Context<WritingRecordView>& cx);
    void next_page(vorn::Context<WritingRecordView>& cx);
    void toggle_burst(std::string const& key, vorn::Context<WritingRecordView>& cx);
    void open_receipt(api::writing_record::Receipt receipt, vorn::Window& window, vorn::Context<WritingRecordView>& cx);
    void close_receipt(vorn::Window& window, vorn::Context<WritingRecordView>& cx);
    // Selects the series' day `index` and brings its entries in the log into view.
    void open_day(std::size_t index, vorn::Window& window, vorn::Context<WritingRecordView>& cx);

    // ---- the chart's input ----
    void inspect_at(float x, vorn::Context<WritingRecordView>& cx);
    void leave_chart(vorn::Context<WritingRecordView>& cx);
    void click_chart(float x, vorn::Window& window, vorn::Context<WritingRecordView>& cx);
    // True when the key was the chart's ("left", "home", "enter", ...).
    bool chart_key(std::string_view key, std::size_t drawn_count, vorn::Window& window, vorn::Context<WritingRecordView>& cx);
    void page_scrolled(vorn::Context<WritingRecordView>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<WritingRecordView>& cx);

    // ---- the menu host ----
    ui::menu_slot::MenuSlot<ModelMenu>& menu_slot() { return menu_; }
    ui::menu_slot::MenuSlot<ModelMenu> const& menu_slot() const { return menu_; }
    vorn::FocusHandle menu_opener() const { return focus_; }

    // ---- reading the state ----
    reading::Reading<Record> const& record() const { return record_; }
    ReceiptLog const& receipts() const { return receipts_; }
    std::string const& project_id() const { return project_id_; }
    std::optional<std::string> const& page_id() const { return page_id_; }
    std::string const& title() const { return title_; }
    bool page_missing() const { return page_missing_; }
    std::size_t log_page() const { return log_page_; }
    EvidenceSource source() const { return source_; }
    ModelChoice const& model_filter() const { return model_filter_; }
    std::optional<std::size_t> inspected_day() const { return inspected_day_; }
    std::optional<api::writing_record::Day> selected_day() const { return selected_day_; }
    std::optional<api::writing_record::Receipt> const& inspected_receipt() const { return inspected_receipt_; }
    std::set<std::string> const& expanded() const { return expanded_; }
    ui::anchors::Anchors const& anchors() const { return anchors_; }
    vorn::ScrollHandle const& scroll() const { return scroll_; }
    vorn::FocusHandle const& focus_handle() const { return focus_; }
    vorn::FocusHandle const& chart_focus() const { return chart_focus_; }
    vorn::FocusHandle const& receipt_focus() const { return receipt_focus_; }
    // The log's entries under the current filters; empty before a record is read.
    std::vector<evidence::Entry> log_entries() const;

private:
    // ---- the frame (render.cpp) ----
    vorn::AnyElement render_header(vorn::Window& window, vorn::Context<WritingRecordView>& cx);
    std::vector<vorn::AnyElement> render_states(vorn::Window& window, vorn::Context<WritingRecordView>& cx);
    vorn::AnyElement state_card(std::string_view id, bool alert, bool emphasised, std::string_view text,
                                std::optional<vorn::AnyElement> action, vorn::App& app);
    vorn::AnyElement render_back(vorn::Window& window, vorn::Context<WritingRecordView>& cx);

    // ---- the body (summary_render.cpp, growth_render.cpp) ----
    vorn::AnyElement render_record(api::writing_record::WritingRecord const& record, vorn::Window& window,
                                   vorn::Context<WritingRecordView>& cx);
    vorn::AnyElement render_growth(api::writing_record::WritingRecord const& record, vorn::Window& window,
                                   vorn::Context<WritingRecordView>& cx);
    vorn::AnyElement render_plot(std::vector<growth::GrowthPoint> series, std::uint64_t top, vorn::Window& window,
                                 vorn::Context<WritingRecordView>& cx);
    vorn::AnyElement render_tooltip(growth::GrowthPoint const& point, vorn::App& app);

    // ---- the log (log_render.cpp, receipt_render.cpp) ----
    vorn::AnyElement render_log(api::writing_record::WritingRecord const& record, vorn::Window& window,
                                vorn::Context<WritingRecordView>& cx);
    vorn::AnyElement render_model_filter(api::writing_record::WritingRecord const& record, vorn::Window& window,
                                         vorn::Context<WritingRecordView>& cx);
    vorn::AnyElement render_day(std::size_t index, std::vector<evidence::Entry const*> const& entries, vorn::Window& window,
                                vorn::Context<WritingRecordView>& cx);
    vorn::AnyElement render_receipt_row(api::writing_record::Receipt const& receipt, bool nested, vorn::Window& window,
                                        vorn::Context<WritingRecordView>& cx);
    vorn::AnyElement render_footer(evidence::Paging const& paging, vorn::Window& window, vorn::Context<WritingRecordView>& cx);
    vorn::AnyElement render_receipt(api::writing_record::Receipt const& receipt, vorn::Window& window,
                                    vorn::Context<WritingRecordView>& cx);

    connection::Connection connection_;
    std::string project_id_;
    std::optional<std::string> page_id_;
    std::string title_;
    bool page_missing_ = false;

    reading::Reading<Record> record_;
    std::optional<vorn::Task<void>> loading_;
    ReceiptLog receipts_;
    std::size_t log_page_ = 0;
    EvidenceSource source_ = EvidenceSource::All;
    ModelChoice model_filter_;
    std::set<std::string> expanded_;
    std::optional<api::writing_record::Receipt> inspected_receipt_;
    std::optional<std::size_t> inspected_day_;
    std::optional<api::writing_record::Day> selected_day_;

    ui::menu_slot::MenuSlot<ModelMenu> menu_;
    ui::anchors::Anchors anchors_;
    vorn::ScrollHandle scroll_;
    vorn::FocusHandle focus_;
    vorn::FocusHandle chart_focus_;
    vorn::FocusHandle receipt_focus_;
};

}  // namespace workspace::writing_record
