// The writing record screen.

#include "workspace/writing_record/view.h"

#include <algorithm>

#include "ui/context_menu.h"
#include "ui/popup_opening.h"
#include "util/log.h"
#include "vorn/window/window.h"
#include "connection/on_main.h"

namespace workspace::writing_record {

namespace {

constexpr std::string_view view_log = "workspace::writing_record";


}  // namespace

WritingRecordView::WritingRecordView(connection::Connection connection, std::string project_id, std::optional<std::string> page_id,
                                     std::string title, bool page_missing, vorn::Context<WritingRecordView>& cx)
    : connection_(std::move(connection)),
      project_id_(std::move(project_id)),
      page_id_(std::move(page_id)),
      title_(std::move(title)),
      page_missing_(page_missing),
      focus_(cx.focus_handle()),
      chart_focus_(cx.focus_handle()),
      receipt_focus_(cx.focus_handle())
{
    // The chart is a stop of the window's tab order, so that Tab reaches it and its keys.
    chart_focus_.set_tab_stop(true);
    read_record(cx);
}

// Starts a fresh read of the record and, when it succeeds, goes on to the first page of receipts.
// Until the answer comes the record counts as not read, so log_entries gives nothing and
// read_receipts returns at once.
void WritingRecordView::read_record(vorn::Context<WritingRecordView>& cx)
{
    auto call = connection::run(cx, connection_,
                                [project = project_id_, page = page_id_](api::Client const& client, std::string const& token) {
                                    return client.writing_record(token, project, page ? std::optional<std::string_view>(*page)
                                                                                      : std::nullopt);
                                });
    record_ = reading::Reading<Record>::not_read();
    loading_ = cx.spawn([call = std::move(call)](vorn::WeakEntity<WritingRecordView> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(call);
        auto alive = self.update(cx, [&](WritingRecordView& view, vorn::Context<WritingRecordView>& cx) {
            view.loading_.reset();
            if (result) {
                auto record = std::make_shared<api::writing_record::WritingRecord const>(std::move(*result));
                view.selected_day_.reset();
                // Takes the latest day by comparing dates, so the order of daily does not matter:
                // 3 May, 9 May, 6 May selects 9 May. An empty list leaves no day selected.
                for (auto const& day : record->daily) {
                    if (!view.selected_day_ || std::chrono::sys_days(day.day) > std::chrono::sys_days(*view.selected_day_)) {
                        view.selected_day_ = day.day;
                    }
                }
                view.record_ = reading::Reading<Record>::read(std::move(record));
                // Must follow the assignment of record_, because read_receipts takes the
                // measurement from it and returns at once when there is no record.
                view.read_receipts(false, cx);
            } else {
                if (result.error().session_ended()) {
                    cx.emit(WritingRecordEvent::SessionEnded);
                }
                reading::warn_unread("writing record", result.error().display());
                view.record_ = reading::Reading<Record>::failed();
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(view_log, "the writing record closed while it loaded");
        }
    });
    cx.notify();
}

// Both kinds of read share one task and one status. A first read empties the log and drops the
// cursor, so asking for more meanwhile finds no cursor and does nothing.
void WritingRecordView::read_receipts(bool more, vorn::Context<WritingRecordView>& cx)
{
    Record const* record = record_.value();
    if (!record || (more && !receipts_.next_cursor)) {
        return;
    }
    std::optional<api::writing_record::ModelFilter> model;
    if (std::holds_alternative<ModelChoice::NotRecorded>(model_filter_.value)) {
        model = api::writing_record::model_filter::NotRecorded{};
    } else if (auto const* chosen = std::get_if<ModelChoice::Model>(&model_filter_.value)) {
        model = api::writing_record::model_filter::Model{chosen->key};
    }
    std::optional<std::string> cursor = more ? receipts_.next_cursor : std::nullopt;
    auto call = connection::run(cx, connection_,
                                [project = project_id_, page = page_id_, measurement = (*record)->measurement, cursor,
                                 model = std::move(model)](api::Client const& client, std::string const& token) {
                                    auto view_of = [](std::optional<std::string> const& s) {
                                        return s ? std::optional<std::string_view>(*s) : std::nullopt;
                                    };
                                    return client.writing_receipts(token, project, measurement, view_of(cursor), view_of(page), model);
                                });
    if (more) {
        receipts_.status = LogStatus::LoadingMore;
    } else {
        receipts_.receipts.clear();
        receipts_.next_cursor.reset();
        receipts_.status = LogStatus::Loading;
    }
    receipts_.task = cx.spawn([call = std::move(call), more](vorn::WeakEntity<WritingRecordView> self,
                                                             vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(call);
        auto alive = self.update(cx, [&](WritingRecordView& view, vorn::Context<WritingRecordView>& cx) {
            ReceiptLog& log = view.receipts_;
            log.task.reset();
            if (result) {
                std::move(result->events.begin(), result->events.end(), std::back_inserter(log.receipts));
                log.next_cursor = std::move(result->next_cursor);
                log.status = LogStatus::Ready;
            } else {
                if (result.error().session_ended()) {
                    cx.emit(WritingRecordEvent::SessionEnded);
                }
                util::log::warn(view_log, "the writing record's receipts could not be read: {}", result.error().display());
                // next_cursor is left as it was on failure. After MoreFailed it still names the
                // page that failed, so read_receipts(true) asks for that page again; after Failed
                // it is empty and a first read is needed.
                log.status = more ? LogStatus::MoreFailed : LogStatus::Failed;
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(view_log, "the writing record closed while its receipts loaded");
        }
    });
    cx.notify();
}

// Keeps the source and the model filter consistent, together with choose_source: a particular
// model goes with the Orlith source, so choosing one switches to it. Choosing all models leaves
// the source alone.
void WritingRecordView::choose_model(ModelChoice const& choice, vorn::Context<WritingRecordView>& cx)
{
    if (!choice.is_all()) {
        source_ = EvidenceSource::Orlith;
    }
    // Done even when the choice is unchanged: the log returns to its first page and an open
    // receipt closes, while the request below is made just for a real change.
    log_page_ = 0;
    inspected_receipt_.reset();
    if (choice != model_filter_) {
        model_filter_ = choice;
        read_receipts(false, cx);
    }
    cx.notify();
}

void WritingRecordView::open_model_menu(std::vector<ModelEntry> const& entries, vorn::Window& window,
                                        vorn::Context<WritingRecordView>& cx)
{
    auto const control = anchors_.get("writing-record-model");
    if (!control) {
        return;
    }
    ModelChoice const current = model_filter_;
    open_menu(ModelMenu{}, ui::menu_slot::Placement::below_end(*control),
              [entries, current](ui::context_menu::ContextMenu menu, vorn::Window&, vorn::App&) {
                  menu = std::move(menu).label(util::SharedString::from_static("Filter evidence by model"));
                  for (auto const& entry : entries) {
                      menu = std::move(menu).icon_option(util::SharedString(entry.label), ui::icon::IconName::Check,
                                                         entry.choice == current, ChooseModel(entry.choice));
                  }
                  return menu;
              },
              window, cx);
}

// The other half of the rule in choose_model: leaving Orlith with a model chosen resets the
// filter, and the receipts are read again because those held were requested for that model.
// Otherwise no request is made, as log_entries applies the source to what is already held.
void WritingRecordView::choose_source(EvidenceSource source, vorn::Context<WritingRecordView>& cx)
{
    source_ = source;
    log_page_ = 0;
    if (source != EvidenceSource::Orlith && !model_filter_.is_all()) {
        model_filter_ = ModelChoice{};
        read_receipts(false, cx);
    }
    cx.notify();
}

// Builds the list anew on each call from the record's daily figures and the receipts read so far.
// Positions in it can shift when a filter or the receipts change, so an index must not be kept
// across such a change.
std::vector<evidence::Entry> WritingRecordView::log_entries() const
{
    Record const* record = record_.value();
    if (!record) {
        return {};
    }
    return evidence::entries((*record)->daily, receipts_.receipts, source_, !model_filter_.is_all());
}

void WritingRecordView::previous_page(vorn::Context<WritingRecordView>& cx)
{
    // Steps from the page that paging reports as shown, not from log_page_, which next_page may
    // have moved on before the receipts for it arrived.
    auto const paging = evidence::paging(log_entries().size(), log_page_, receipts_.next_cursor.has_value());
    if (paging.shown_page == 0) {
        return;
    }
    log_page_ = paging.shown_page - 1;
    cx.notify();
}

void WritingRecordView::next_page(vorn::Context<WritingRecordView>& cx)
{
    auto const paging = evidence::paging(log_entries().size(), log_page_, receipts_.next_cursor.has_value());
    if (!paging.can_move_on || receipts_.status == LogStatus::LoadingMore) {
        return;
    }
    // Rounds up so that a part-filled page counts, and treats an empty log as one page. With a
    // page size of 10, 21 entries would give (21 + 9) / 10 = 3.
    std::size_t const pages = std::max<std::size_t>(1, (paging.total + evidence::page_size - 1) / evidence::page_size);
    // On the last page held, more receipts are requested first. The page number moves on without
    // waiting for them; the LoadingMore test above keeps a second press from sending the same
    // cursor twice.
    if (paging.shown_page + 1 >= pages) {
        read_receipts(true, cx);
    }
    log_page_ = paging.shown_page + 1;
    cx.notify();
}

void WritingRecordView::toggle_burst(std::string const& key, vorn::Context<WritingRecordView>& cx)
{
    if (!expanded_.erase(key)) {
        expanded_.insert(key);
    }
    cx.notify();
}

void WritingRecordView::open_receipt(api::writing_record::Receipt receipt, vorn::Window& window,
                                     vorn::Context<WritingRecordView>& cx)
{
    inspected_receipt_ = std::move(receipt);
    if (vorn::WindowInput* input = window.input()) {
        input->focus(receipt_focus_, cx);
    }
    cx.notify();
}

void WritingRecordView::close_receipt(vorn::Window& window, vorn::Context<WritingRecordView>& cx)
{
    inspected_receipt_.reset();
    if (vorn::WindowInput* input = window.input()) {
        input->focus(focus_, cx);
    }
    cx.notify();
}

void WritingRecordView::open_day(std::size_t index, vorn::Window& window, vorn::Context<WritingRecordView>& cx)
{
    Record const* record = record_.value();
    if (!record) {
        return;
    }
    // index counts days of the growth series, not of daily, so the series is rebuilt here. The
    // bounds test covers an empty series and an index taken from an earlier frame.
    auto const series = growth::growth((*record)->daily);
    if (index >= series.size()) {
        return;
    }
    selected_day_ = series[index].day;
    auto const entries = log_entries();
    auto const first = std::find_if(entries.begin(), entries.end(),
                                    [&](evidence::Entry const& e) { return evidence::day_of(e) == *selected_day_; });
    // Turns the position into a zero-based page: with 10 entries to a page, position 23 is on page
    // 2. A day without entries leaves the page where it was.
    if (first != entries.end()) {
        log_page_ = static_cast<std::size_t>(first - entries.begin()) / evidence::page_size;
    }
    if (auto const log = anchors_.get("writing-record-log")) {
        // The log's top 1.25 rem below the top of the scrolled viewport.
        vorn::Point<vorn::Pixels> offset = scroll_.offset();
        // Offsets run from 0 at the top down to minus the scrollable height. With a rem of 16, a
        // log at 500, a viewport at 100 and offset 0, gap is 500 - 100 - 20 = 380, giving -380; if
        // 300 is the furthest scroll, the clamp stops at -300.
        float const gap = log->top().value - scroll_.bounds().top().value - 1.25f * window.rem_size().value;
        float const lowest = -scroll_.max_offset().height.value;
        offset.y = vorn::px(std::clamp(offset.y.value - gap, lowest, 0.0f));
        scroll_.set_offset(offset);
    }
    cx.notify();
}

void WritingRecordView::inspect_at(float x, vorn::Context<WritingRecordView>& cx)
{
    Record const* record = record_.value();
    std::size_t const count = record ? growth::growth((*record)->daily).size() : 0;
    auto const day = growth::day_at(anchors_.get("writing-record-plot"), x, count);
    if (day != inspected_day_) {
        inspected_day_ = day;
        cx.notify();
    }
}

void WritingRecordView::leave_chart(vorn::Context<WritingRecordView>& cx)
{
    if (inspected_day_) {
        inspected_day_.reset();
        cx.notify();
    }
}

void WritingRecordView::click_chart(float x, vorn::Window& window, vorn::Context<WritingRecordView>& cx)
{
    Record const* record = record_.value();
    std::size_t const count = record ? growth::growth((*record)->daily).size() : 0;
    if (auto const day = growth::day_at(anchors_.get("writing-record-plot"), x, count)) {
        open_day(*day, window, cx);
    }
}

// Moves the inspected day by key, or opens it. A chart key returns true even when it changes
// nothing, as with left on day 0, so the caller can tell it from a key the chart does not use.
bool WritingRecordView::chart_key(std::string_view key, std::size_t drawn_count, vorn::Window& window,
                                  vorn::Context<WritingRecordView>& cx)
{
    Record const* record = record_.value();
    if (!record) {
        return false;
    }
    // Both ends are guarded because the values are unsigned: 0 - 1 would wrap to a huge index.
    // With 5 days drawn last is 4, and right on day 4 gives min(5, 4) = 4.
    std::size_t const last = drawn_count == 0 ? 0 : drawn_count - 1;
    std::size_t const current = growth::current_day(growth::growth((*record)->daily), inspected_day_, selected_day_);
    std::optional<std::size_t> target;
    if (key == "left" || key == "down") {
        target = current == 0 ? 0 : current - 1;
    } else if (key == "right" || key == "up") {
        target = std::min(current + 1, last);
    } else if (key == "home") {
        target = 0;
    } else if (key == "end") {
        target = last;
    } else if (key == "enter" || key == "space") {
        open_day(current, window, cx);
        return true;
    } else {
        return false;
    }
    if (inspected_day_ != target) {
        inspected_day_ = target;
        cx.notify();
    }
    return true;
}

void WritingRecordView::page_scrolled(vorn::Context<WritingRecordView>& cx)
{
    // Scrolling moves the plot under a still pointer, so the inspected day may no longer be the
    // one beneath it.
    inspected_day_.reset();
    cx.notify();
}

}  // namespace workspace::writing_record
