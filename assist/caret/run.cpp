// A continuation run: its request, the streamed text revealed, and its completion.

#include <random>

#include "assist/caret/analysis/units.h"
#include "assist/caret/caret.h"
#include "assist/caret/plan.h"
#include "assist/caret/reveal.h"
#include "editor/proposal.h"
#include "util/log.h"
#include "vorn/app/context.h"
#include "vorn/window/window.h"

namespace assist::caret {

namespace tg = realtime::text_generation;

namespace {

constexpr std::string_view generation_target = "assist::caret::generation";

std::uint8_t placement_of(std::uint8_t mode)
{
    return mode == 2 ? editor::proposal::Proposal::Paragraphs : editor::proposal::Proposal::Insert;
}

// The pauses and batch sizes of every reveal, drawn from the one generator of the application.
std::mt19937& pace(vorn::App& app)
{
    return app.default_global<reveal::Pace>().generator;
}

}  // namespace

realtime::text_generation::VevuzUvoradRequest VevuzUvorad::request(std::uint8_t intent, analysis::CursorAnalysis const& analysis,
                                                                   std::optional<generation::Revision> const& revision,
                                                                   vorn::App const& app) const
{
    host::AssistHost const& host = assistant_.host.read(app);
    generation::RequestInputs inputs{assistant_.project_id, assistant_.page_id, assistant_.page_number, host.writing_model, host.caret,
                                     nullptr};
    if (assistant_.scenes) {
        // `inputs` borrows the scene list and does not own it, so the pointer is good only for the
        // call below.
        inputs.scenes = &assistant_.scenes->read(app).scenes();
    }
    return generation::request(intent, analysis, revision, inputs);
}

void VevuzUvorad::start(std::uint8_t intent, std::optional<generation::Revision> revision, vorn::Context<VevuzUvorad>& cx)
{
    auto const editor = editor_.upgrade();
    if (!editor) {
        return;
    }
    editor::Editor const& e = cx.read_entity(*editor);
    // A run needs an empty selection, whose head is then the caret, and only one run may exist at
    // a time. While `generation_` is set, another start does nothing.
    if (!e.selection().empty() || generation_) {
        return;
    }
    document::Node const root = e.document().root();
    document::Position const caret = e.selection().head;
    // A notice left by an earlier attempt is cleared before the checks below, which may set a new
    // one.
    notice_.reset();
    cx.notify();
    // Until the settings have been read, the run stops here, before the editor is changed or
    // anything is asked of the service.
    if (cx.read_entity(assistant_.host).settings != host::SettingsState::Read) {
        notice_ = util::SharedString(std::string(settings_unavailable));
        return;
    }
    analysis::Reader const reader(root);
    auto place = analysis::place(reader, caret);
    if (!place) {
        util::log::error(generation_target, "the caret at {} is outside the page", caret);
        notice_ = util::SharedString(std::string(could_not_generate));
        return;
    }
    // The mode has to be worked out before the next line moves the place into the analysis.
    std::uint8_t const mode = plan::mode_for(intent, plan::intent_set(place));
    auto const analysis = analysis::analyze(reader, std::move(*place), caret);
    auto request = this->request(intent, analysis, revision, cx);
    editor->update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) {
        // The empty proposal marks the run's place at the caret before any text has come.
        // `propose` reads its position back from it and gives up when the editor holds no
        // proposal, so it must be there before the first reveal.
        editor::proposal::Proposal empty;
        empty.from = caret;
        empty.to = caret;
        empty.kind = placement_of(mode);
        e.show_proposal(std::move(empty), ecx);
    });
    auto stream = std::make_shared<tg::TextGeneration>(assistant_.realtime.caret_assist(std::move(request)));
    vorn::Task<void> task = cx.spawn([stream](vorn::WeakEntity<VevuzUvorad> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        for (;;) {
            auto next = stream->next();
            auto item = co_await std::move(next);
            // An empty item is the end of the stream. It is passed on once through `answered`, and
            // the task ends.
            if (!item) {
                if (!self.update(cx, [](VevuzUvorad& c, vorn::Context<VevuzUvorad>& cx) { c.answered(cx); })) {
                    util::log::debug(generation_target, "the editor closed as Vevuz Uvorad's answer ended");
                }
                co_return;
            }
            auto const updated = self.update(cx, [&](VevuzUvorad& c, vorn::Context<VevuzUvorad>& cx) { c.received(std::move(*item), cx); });
            if (!updated) {
                util::log::debug(generation_target, "the editor closed as Vevuz Uvorad's answer came");
                co_return;
            }
        }
    });
    finished_.reset();
    revising_ = false;
    generation::Generation run;
    run.stream = std::move(task);
    // Without a revision, the command keeps its default of 255, which `propose` later copies into
    // `finished_`.
    if (revision) {
        run.revision_command = revision->command;
        run.revision_count = revision->count;
    }
    run.mode = mode;
    run.intent = intent;
    // From here on the run counts as in progress: `received` and `answered` act only while
    // `generation_` is set.
    generation_ = std::move(run);
}

void VevuzUvorad::received(std::expected<tg::Event, realtime::RealtimeError> item, vorn::Context<VevuzUvorad>& cx)
{
    // Events of a run that is over change nothing.
    if (!generation_) {
        return;
    }
    if (!item) {
        stream_failed(item.error(), cx);
        return;
    }
    auto& g = *generation_;
    if (auto* content = std::get_if<tg::Content>(&*item)) {
        // New text is only queued. It reaches the editor in small batches through `reveal_step`.
        g.reveal.queued += content->content;
    } else if (auto* final = std::get_if<tg::VersionFinal>(&*item); final && !final->final_text.empty()) {
        // The final text does not mark the run as done, so the last queued cluster is still held
        // back until a version end or the stream's end arrives. A final event with empty text
        // matches no branch and is ignored.
        g.reveal.final = final->final_text;
        g.reveal.queue_final_rest();
    } else if (auto* end = std::get_if<tg::VersionEnd>(&*item); end && end->version == 1) {
        // Only the end of version 1 completes the reveal. The end of another version falls through
        // to the last branch and changes nothing.
        g.done = true;
        g.reveal.queue_final_rest();
    } else if (auto* ended = std::get_if<tg::StreamEnd>(&*item)) {
        // When no version succeeded, `complete` will not accept a blank result and withdraws the
        // run instead.
        g.must_have_text = ended->successful_versions == 0;
        g.done = true;
        g.reveal.queue_final_rest();
    } else {
        return;
    }
    reveal_or_complete(cx);
}

void VevuzUvorad::stream_failed(realtime::RealtimeError const& error, vorn::Context<VevuzUvorad>& cx)
{
    util::log::info(generation_target, "a vevuz uvorad ended without its text: {}", error);
    withdraw(cx);
    // The notice is set last, so it is what remains whatever `withdraw` does to the state.
    notice_ = util::SharedString(std::string(could_not_generate));
}

void VevuzUvorad::reveal_or_complete(vorn::Context<VevuzUvorad>& cx)
{
    // At most one reveal timer is pending, so a burst of events does not speed up the reveal. The
    // pending step calls this method again and picks up whatever has arrived meanwhile.
    if (!generation_ || generation_->completed || generation_->reveal_timer) {
        return;
    }
    auto& g = *generation_;
    if (g.done && g.reveal.queued.empty()) {
        complete(cx);
        return;
    }
    // This happens only while the stream is running and no more than one cluster is queued. No
    // timer is set then, and the next event brings control back here.
    if (g.reveal.revealable(g.done) == 0) {
        return;
    }
    std::uniform_int_distribution<int> pause(0, 50);
    // The bounds are inclusive, so each pause lasts from 30 to 80 ms.
    auto const wait = std::chrono::milliseconds(30 + pause(pace(cx)));
    g.reveal_timer = cx.spawn([wait](vorn::WeakEntity<VevuzUvorad> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(wait);
        if (!self.update(cx, [](VevuzUvorad& c, vorn::Context<VevuzUvorad>& cx) { c.reveal_step(cx); })) {
            util::log::debug(generation_target, "the editor closed as Vevuz Uvorad revealed its text");
        }
    });
}

void VevuzUvorad::reveal_step(vorn::Context<VevuzUvorad>& cx)
{
    if (!generation_) {
        return;
    }
    // The timer must be cleared before the call at the end, which returns at once while one is
    // set; the reveal would otherwise stop after a single step.
    generation_->reveal_timer.reset();
    std::uniform_int_distribution<std::size_t> batch(2, 5);
    std::size_t const b = batch(pace(cx));
    std::size_t const k = generation_->reveal.revealable(generation_->done);
    if (k > 0) {
        // Two to five clusters are moved, or fewer when fewer may be shown: with three available
        // and a batch of five, three are moved.
        generation_->reveal.reveal(std::min(k, b));
        std::string const shown = generation_->reveal.shown;
        (void)propose(shown, false, cx);
    }
    reveal_or_complete(cx);
}

void VevuzUvorad::complete(vorn::Context<VevuzUvorad>& cx)
{
    auto& g = *generation_;
    // Set before anything is proposed, so that `reveal_or_complete` cannot complete the same run a
    // second time.
    g.completed = true;
    // The version's final text is preferred. What has been revealed stands in for it when the
    // stream sent none.
    std::string const result = g.reveal.final.empty() ? g.reveal.shown : g.reveal.final;
    if ((g.must_have_text && analysis::units::blank(result)) || !propose(result, true, cx)) {
        withdraw(cx);
    }
    // The run is dropped by whichever comes last, its completion or the end of its stream. If the
    // stream is still open here, `answered` drops the run later. `generation_` is tested again
    // because `withdraw` may have run just above.
    if (generation_ && !generation_->stream) {
        generation_.reset();
    }
    cx.notify();
}

void VevuzUvorad::answered(vorn::Context<VevuzUvorad>& cx)
{
    if (!generation_) {
        return;
    }
    // Cleared first, so that `complete`, when reached through the call below, sees that the stream
    // is over and drops the run itself.
    generation_->stream.reset();
    cx.notify();
    if (generation_->completed) {
        generation_.reset();
    } else {
        // A stream may end without a version end or stream end event. The text that has arrived is
        // then taken as complete and the rest of it is revealed.
        generation_->done = true;
        generation_->reveal.queue_final_rest();
        reveal_or_complete(cx);
    }
}

bool VevuzUvorad::propose(std::string_view text, bool final, vorn::Context<VevuzUvorad>& cx)
{
    auto const editor = editor_.upgrade();
    // When the editor or its proposal is gone, there is no place left for the text. A false result
    // makes `complete` withdraw the run, while `reveal_step` ignores it.
    if (!editor || !generation_ || !cx.read_entity(*editor).proposal()) {
        return false;
    }
    auto& g = *generation_;
    editor::Editor const& e = cx.read_entity(*editor);
    auto const& held = *e.proposal();
    std::string shaped;
    if (g.mode == 2) {
        shaped = plan::shaped(text, g.mode, {}, {});
    } else {
        analysis::Reader const reader(e.document().root());
        // At position 0 there is no character before the caret, and `from - 1` must not be formed.
        std::string const before = held.from == 0 ? std::string() : reader.char_at(held.from - 1);
        std::string const after = reader.char_at(held.from);
        shaped = plan::shaped(text, g.mode, before, after);
    }
    if (shaped.empty()) {
        // Text that shapes to nothing is skipped while the run goes on. At the end, the last
        // proposed text is kept instead, and only a run that never proposed anything fails.
        if (!final || g.proposed.empty()) {
            return false;
        }
        shaped = g.proposed;
    }
    // An unchanged text is not put into the editor again, as when a batch added only trailing
    // white space. The final call goes on even so, because it must still make the proposal
    // acceptable and give it its actions.
    if (!final && shaped == g.proposed) {
        return true;
    }
    g.proposed = shaped;
    editor::proposal::Proposal next;
    next.text = shaped;
    // `held` refers to the proposal the editor holds now, so its range is copied out before
    // `show_proposal` replaces it.
    next.from = held.from;
    next.to = held.to;
    next.kind = placement_of(g.mode);
    next.acceptable = final;
    if (final) {
        // The result is kept apart from the run, since `complete` may drop `generation_` right
        // after this call.
        finished_ = Finished{shaped, g.revision_command, g.revision_count, g.intent};
        auto self = cx.entity();
        next.actions = std::make_shared<std::function<vorn::AnyElement(editor::caret_tools::CaretSpot, vorn::Window&, vorn::App&)>>(
            [self](editor::caret_tools::CaretSpot, vorn::Window& window, vorn::App& app) {
                return self.update(app, [&](VevuzUvorad& c, vorn::Context<VevuzUvorad>& cx) { return c.render_actions(window, cx); });
            });
    }
    editor->update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) { e.show_proposal(std::move(next), ecx); });
    return true;
}

}  // namespace assist::caret
