// The companion keeps when the writer was last at each project, and recaps the end of the page for
// a writer back after a long time away, or for one who asks.

#include "editor/editor.h"
#include "realtime/realtime.h"
#include "realtime/vael/reading/exchange.h"
#include "realtime/vael/reading/linked.h"
#include "util/log.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "companion/afloat/afloat.h"
#include "companion/dock/dock.h"
#include "companion/follow/reading_along.h"
#include "companion/links.h"
#include "companion/recap/recall.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

namespace reading = realtime::vael::reading;
// Loads and stores the last-seen times through the settings, and takes a recap from the offer to
// the caption and back to the caret. A visit first reads its project's kept time, then notes the
// present one, then weighs the offer. A request leaves in `ask_where_was_i` and returns through
// `recap_arrived`; between calls, `recall_` holds the visit, the request and the recap. Kept times
// use the wall clock because they are compared across runs, while the once-a-minute limit uses the
// executor's clock.
std::uint64_t wall_now() { return recap::epoch_ms(std::chrono::system_clock::now()); }

}  // namespace

namespace recap {

Recap const* WhereWasI::for_visit() const
{
    // A recap of another project is hidden, not deleted: `begin_visit` leaves it stored, so it can
    // show again when its project is visited next, unless it was replaced or dismissed meanwhile.
    if (!recap || !visit || visit->project != recap->project) {
        return nullptr;
    }
    return &*recap;
}

std::map<std::string, std::uint64_t> last_seen(kept_settings::Read const& read)
{
    auto kept = read(last_seen_key);
    if (!kept) {
        util::log::warn(log_target, "When the writer was last at their projects could not be read: {}", kept.error());
        return {};
    }
    // The read succeeded but nothing has been kept yet, which is no failure and so is not logged.
    if (!*kept) {
        return {};
    }
    auto visits = read_visits(**kept);
    if (!visits) {
        util::log::warn(log_target, "The kept last visits are not ones: {}", visits.error());
        return {};
    }
    return std::move(*visits);
}

}  // namespace recap

std::string Vael::followed_text(vorn::App const& app) const
{
    if (!along_->page()) {
        return {};
    }
    // The editor's own document: a page hooked a moment ago has no blocks of its own yet.
    if (auto page = follow::document(along_->page(), app)) {
        return follow::page::page_text(follow::page::collect_textblocks(page->root()));
    }
    return follow::page::page_text(along_->page()->blocks);
}

void Vael::begin_visit(vorn::Context<Vael>& cx)
{
    if (!along_->page()) {
        return;
    }
    std::string const& project = along_->page()->project_id;
    // Calls for the project already being visited keep the visit as it is, with its offer used or
    // not; they only note the time and try the offer again.
    if (!recall_->visiting(project)) {
        // The kept time has to be taken before `note_seen` writes the present over it. Read
        // afterwards, the gap would be about zero and no return would ever be recognised.
        auto const kept = recap::last_seen(links_->settings());
        auto const found = kept.find(project);
        recall_->begin_visit(project, found == kept.end() ? std::nullopt : std::optional(found->second));
    }
    note_seen(cx);
    offer_recap(cx);
}

void Vael::offer_recap(vorn::Context<Vael>& cx)
{
    // This comes before `offer`, because asking for the offer uses it up. Leaving here saves it
    // for a later call in the same visit.
    if (!along_->follows()) {
        return;
    }
    auto const kept = recall_->offer();
    // The offer is spent whatever the gap: after two hours away no recap is asked for, and later
    // calls in this visit get none to weigh.
    if (kept && recap::away(*kept, wall_now())) {
        ask_where_was_i(false, cx);
    }
}

void Vael::note_seen(vorn::Context<Vael>& cx)
{
    // `note` counts the minute as used before anything is stored, so after a failed write the next
    // attempt also waits its 60 seconds.
    auto const project = recall_->note(cx.background_executor().now());
    if (!project) {
        return;
    }
    // The kept times are read again so that the other projects' times are carried into the new
    // text.
    auto const json = recap::seen_at(recap::last_seen(links_->settings()), *project, wall_now());
    if (auto kept = links_->keep_setting(std::string(recap::last_seen_key), json); !kept) {
        util::log::warn(recap::log_target, "When the writer was last at a project could not be kept: {}", kept.error());
    }
}

void Vael::ask_where_was_i(bool asked, vorn::Context<Vael>& cx)
{
    // A recap the writer asked for cuts short what is being said; an offered one leaves it. The
    // redraw is requested here because the returns below may end the call without one.
    if (asked && dock_->stop_saying()) {
        cx.notify();
    }
    if (!along_->page()) {
        return;
    }
    std::string project = along_->page()->project_id;
    std::string page_id = along_->page()->page_id;
    std::string const text = followed_text(cx);
    if (text.empty()) {
        if (asked) {
            speak(util::SharedString::from_static("Write something first, and I'll remember it for you."), std::chrono::seconds(6), false,
                  cx);
        }
        return;
    }
    reading::RecapRequest request{{project, page_id}, recap::tail(text)};
    // The request took copies of `project` and `page_id`, which leaves `project` free to be moved
    // into the task below and handed back with the answer.
    auto ask = realtime::ask_vael_if_linked<reading::RecapAnswer>(links_->realtime(), realtime::operation::Kind::VaelRecap, std::move(request),
                                                                  reading::recap);
    // Replacing the request drops, and so cancels, the one before it.
    recall_->ask(
        asked, cx.spawn([ask = std::move(ask), asked, project = std::move(project)](
                            vorn::WeakEntity<Vael> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
            auto answer = co_await std::move(ask);
            // The task holds the companion weakly, so a pending recap does not keep it alive; if
            // it is gone, the answer is dropped.
            auto applied = self.update(cx, [&](Vael& v, vorn::Context<Vael>& c) { v.recap_arrived(std::move(answer), asked, project, c); });
            if (!applied) {
                util::log::debug(recap::log_target, "Vael went as it remembered");
            }
        }));
    dock_->show();
    cx.notify();
}

// A failure ends the request but leaves an earlier recap standing, since `arrived` replaces it
// only when given a new one. The writer hears of the failure if they asked; an unasked recap fails
// with just a log line.
void Vael::recap_arrived(std::expected<std::string, realtime::RealtimeError> answer, bool asked, std::string const& project,
                         vorn::Context<Vael>& cx)
{
    // The exchange's own task: taken out without cancelling it while it runs.
    recall_->arrived(answer ? std::optional(recap::Recap{project, util::SharedString(std::move(*answer))}) : std::nullopt);
    // Only the string was moved out above, so `answer` still tells success from failure.
    if (answer) {
        dock_->show();
    } else if (asked) {
        speak(util::SharedString(std::string(answer.error().text())), std::chrono::seconds(6), false, cx);
    } else {
        util::log::info(recap::log_target, "Vael could not say where the writer was: {}", answer.error().text());
    }
    cx.notify();
}

void Vael::dismiss_recap(vorn::Context<Vael>& cx)
{
    recall_->dismiss();
    cx.notify();
}

void Vael::keep_writing(vorn::Entity<editor::Editor> const& editor, document::Position position, vorn::App& app)
{
    editor.update(app, [&](editor::Editor& e, vorn::Context<editor::Editor>& c) { e.place_caret(position, c); });
}

void Vael::back_to_writing(vorn::Window& window, vorn::Context<Vael>& cx)
{
    // Dismissing first means the recap goes even when the editor no longer exists and the call
    // ends below.
    dismiss_recap(cx);
    auto editor = along_->page() ? along_->page()->editor.upgrade() : std::nullopt;
    if (!editor) {
        return;
    }
    auto const& blocks = along_->page()->blocks;
    // The caret goes to the end of the last block, or to position 0 on a page without blocks.
    keep_writing(*editor, blocks.empty() ? document::Position{0} : blocks.back().to, cx);
    if (auto* input = window.input()) {
        input->focus(editor->read(cx).focus_handle(), cx);
    }
    if (floating_->afloat()) {
        afloat::bring_forward(window, cx);
    }
}

}  // namespace workspace::vael
