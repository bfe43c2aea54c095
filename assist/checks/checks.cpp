// The checks of a page: runs, received issues, fixes and what is left in memory.

#include "assist/checks/checks.h"

#include <algorithm>

#include "assist/checks/extraction/extraction.h"
#include "assist/checks/score.h"
#include "editor/scan.h"
#include "realtime/operation/decoded.h"
#include "realtime/realtime.h"
#include "util/log.h"
#include "util/overloaded.h"
#include "util/utf8.h"
#include "vorn/app/context.h"
#include "vorn/elements/div.h"

namespace assist::checks {

using realtime::RealtimeError;

namespace {

// Runs the checks over one page and keeps their results in step with it. start takes a snapshot of
// the page's text, sends it and spawns a task that hands each decoded event to apply; apply adds
// issues while the page still reads as the snapshot, and ends the run through complete or fail.
// running_ marks a run under way and owns its task, so emptying it also ends the reading. issues_
// feeds the editor's marks through refresh and follows them back in edited. create restores what
// keep left in the assist memory.
std::string page_text(document::Document const& document) { return extraction::Extraction::collect(document).text; }

// The issue card the editor draws beside an open mark, drawn by the checks while they live.
editor::annotation::AnnotationCard card_of(vorn::WeakEntity<Checks> checks);

}  // namespace

// Connection and session trouble before a result shares one retry text, while service and
// unreadable errors speak through their own text.
std::string failure_message(RealtimeError const& error)
{
    switch (error.kind()) {
    case RealtimeError::Kind::SessionEnded:
    case RealtimeError::Kind::Busy:
    case RealtimeError::Kind::Unreachable:
        return "Failed to connect to the Checks service. Try again.";
    case RealtimeError::Kind::Interrupted:
        return "The connection was interrupted and the original analysis could not be recovered.";
    case RealtimeError::Kind::Closed:
        return "Checks ended because the session was closed.";
    case RealtimeError::Kind::Service:
    case RealtimeError::Kind::Unreadable:
        return std::string(error.text());
    }
    // Covers a kind outside the listed ones; the switch has no default, so a compiler can warn
    // when a new kind is left out.
    return std::string(error.text());
}

Checks::Checks(vorn::Entity<editor::Editor> const& editor, Assistant assistant, vorn::FocusHandle toolbar_focus,
               vorn::FocusHandle card_focus)
    : assistant_(std::move(assistant)),
      toolbar_focus_(std::move(toolbar_focus)),
      card_focus_(std::move(card_focus)),
      editor_(editor.downgrade())
{
}

Checks Checks::create(vorn::Entity<editor::Editor> const& editor, Assistant assistant, vorn::Context<Checks>& cx)
{
    Checks checks(editor, std::move(assistant), cx.focus_handle(), cx.focus_handle());
    checks.editor_events_ = cx.subscribe(editor, [](Checks& self, vorn::Entity<editor::Editor> const&,
                                                    editor::EditorEvent const& event, vorn::Context<Checks>& cx) {
        if (event == editor::EditorEvent::Edited) {
            self.edited(cx);
        } else if (event == editor::EditorEvent::AnnotationReview) {
            // Only a flag is set here; the notify brings the redraw in which take_review_request
            // consumes it.
            self.review_requested_ = true;
            cx.notify();
        }
    });
    auto const document = cx.read_entity(editor).document();
    std::optional<KeptChecks> kept;
    // The memory is held weakly, so when it is gone the page just starts with nothing to restore.
    if (auto memory = checks.assistant_.memory.upgrade()) {
        kept = cx.update_entity(*memory, [&](AssistMemory& m, vorn::Context<AssistMemory>&) {
            return m.take_checks(checks.assistant_.project_id, checks.assistant_.page_id);
        });
    }
    // The release is the last moment at which the issues and a run can still be moved out, so keep
    // hangs on it. Detached because no member holds this subscription, unlike editor_events_.
    cx.on_release([](Checks& self, vorn::App& app) { self.keep(app); }).detach();
    editor.update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) {
        // The card gets a weak handle, so the editor holding the card does not keep the checks
        // alive.
        e.set_annotation_card(card_of(cx.weak_entity()), ecx);
    });
    if (kept) {
        // Works on the local object before it becomes an entity, so it may fill fields but not
        // start a run; that waits in resuming_ for the deferred step.
        checks.restore(std::move(*kept), document);
    }
    // The annotations and a resumed run need the entity in place.
    cx.defer([](Checks& self, vorn::Context<Checks>& cx) {
        self.refresh(cx);
        // The exchange empties resuming_ before the start, so a kept run is resumed at most once.
        if (auto resuming = std::exchange(self.resuming_, std::nullopt)) {
            self.start(std::move(resuming->checks), std::move(resuming->operation_id), cx);
        }
    });
    return checks;
}

void Checks::restore(KeptChecks kept, document::Document const& document)
{
    // Read before the list is moved away and before close_stale, so the choice to resume rests on
    // what was kept, not on what still fits this document.
    bool const had_issues = !kept.issues.list().empty();
    issues_ = std::move(kept.issues);
    rewrites_ = std::move(kept.rewrites);
    issues_.close_stale(document);
    // Issues that arrived already answer part of the run, and an edited page would get results
    // for a text it no longer holds: only an untouched run on an unchanged page resumes.
    if (kept.analysis && !had_issues && kept.analysis->text == page_text(document)) {
        resuming_ = std::move(kept.analysis);
    }
}

void Checks::start(std::vector<catalog::Check> checks, std::optional<std::string> resume, vorn::Context<Checks>& cx)
{
    auto editor = editor_.upgrade();
    // A second start during a run is dropped without a notice, and the run under way goes on
    // untouched.
    if (!editor || running_) {
        return;
    }
    auto const document = cx.read_entity(*editor).document();
    auto text = page_text(document);
    // A page of nothing but white space or line breaks counts as empty. Returning here leaves
    // earlier outcomes and issues as they were.
    if (util::utf8::trim_white_space(text).empty()) {
        notice_ = util::SharedString(empty_page_notice);
        cx.notify();
        return;
    }
    // Only the checks about to run lose their outcomes: with word choice and accuracy on record,
    // running word choice alone keeps accuracy's.
    std::erase_if(outcomes_, [&](outcomes::Outcome const& o) { return std::ranges::find(checks, o.check) != checks.end(); });
    notice_.reset();
    realtime::checks::ChecksRequest request{text, {}, assistant_.project_id};
    for (auto const check : checks) {
        request.checks.emplace_back(check.wire());
    }
    auto operation = resume ? assistant_.realtime.resume_checks(request, *resume) : assistant_.realtime.analyze_checks(request);
    // Taken before the operation moves into the task; keep later stores this id for the next
    // visit.
    auto operation_id = operation.id();
    // The task reaches the checks through a weak handle, so it never prolongs the page's life.
    // Each event is applied in its own update, and a failed update ends the loop.
    auto task = cx.spawn([operation = std::move(operation)](vorn::WeakEntity<Checks> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        for (;;) {
            auto next = realtime::operation::next_decoded<realtime::checks::ChecksEvent>(operation, &realtime::checks::decode);
            auto item = co_await std::move(next);
            if (!item) {
                break;
            }
            auto alive = self.update(cx, [&](Checks& checks, vorn::Context<Checks>& cx) { checks.apply(std::move(*item), cx); });
            if (!alive) {
                util::log::debug(target, "the page closed as its checks ended");
                co_return;
            }
        }
        auto alive = self.update(cx, [](Checks& checks, vorn::Context<Checks>& cx) {
            // Still running at the end of the stream means that neither a completion nor an error
            // was applied, so the run is closed as interrupted instead of spinning on.
            if (checks.running_) {
                checks.fail(util::SharedString(failure_message(RealtimeError(RealtimeError::Kind::Interrupted))), cx);
            }
        });
        if (!alive) {
            util::log::debug(target, "the page closed as its checks ended");
        }
    });
    std::optional<sweep::Sweep> sweep;
    // The sweep is bounded by position 1 and the content size, so a size of 1 would give an empty
    // stretch and 0 a reversed one. Without a sweep the run goes on, just with no scan shown.
    if (document.content_size() >= 2) {
        sweep = sweep::Sweep{{}, 1, document.content_size()};
        // Must come before running_ is filled, since the sweep is moved into it there.
        editor->update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) { e.start_scan(sweep->unsettled(), ecx); });
    }
    running_ = Running{std::move(operation_id), std::move(checks), std::move(text), std::move(sweep), std::move(task)};
    cx.notify();
}

void Checks::apply(std::expected<realtime::checks::ChecksEvent, RealtimeError> event, vorn::Context<Checks>& cx)
{
    auto editor = editor_.upgrade();
    // An event that finds no run or no editor has nothing to land in and is dropped.
    if (!editor || !running_) {
        return;
    }
    if (!event) {
        util::log::info(target, "checks ended without their results: {}", event.error());
        fail(util::SharedString(failure_message(event.error())), cx);
        return;
    }
    auto const document = cx.read_entity(*editor).document();
    // Text alone decides: an edit that was undone again, or one that leaves the extracted text
    // alike, still lets results in. Offsets are mapped through the present document, not the one
    // that was sent.
    bool const unchanged = page_text(document) == running_->text;
    std::visit(util::Overloaded{
                   [&](realtime::checks::CheckIssue& issue) {
                       // The issue is dropped quietly and the run continues; the writer hears of
                       // the change once, when the completion arrives and the page still differs.
                       if (!unchanged) {
                           return;
                       }
                       // The sweep has to read the issue before the add below moves it away.
                       if (running_->sweep && running_->sweep->settle(issue, extraction::Extraction::collect(document))) {
                           received(running_->sweep->unsettled(), cx);
                       }
                       issues_.add(std::move(issue), document);
                       refresh(cx);
                   },
                   [&](realtime::checks::ChecksComplete& completion) {
                       if (unchanged) {
                           complete(std::move(completion), cx);
                       } else {
                           // Issues applied before the edit stay in the list; only the
                           // completion's results are discarded.
                           fail(util::SharedString(changed_notice), cx);
                       }
                   },
                   [](realtime::checks::OtherEvent&) {},
               },
               *event);
}

void Checks::received(std::vector<document::Range> ranges, vorn::Context<Checks>& cx)
{
    auto editor = editor_.upgrade();
    if (!editor) {
        return;
    }
    editor->update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) {
        // A scan that is missing or already resolved is left alone, so ranges that come late do
        // not bring it back.
        if (e.scan() && !e.scan()->resolved) {
            e.set_scan_ranges(std::move(ranges), ecx);
        }
    });
}

void Checks::complete(realtime::checks::ChecksComplete completion, vorn::Context<Checks>& cx)
{
    // Emptied first, so the checks no longer count as running while the results are stored. The
    // local run keeps the checks, the text and the task until this method returns.
    auto run = std::exchange(running_, std::nullopt);
    auto editor = editor_.upgrade();
    if (!run || !editor) {
        return;
    }
    auto const reliable = outcomes::reliable(completion, run->checks);
    std::vector<catalog::Check> completed;
    if (reliable) {
        // Clears the run's checks again before inserting, so a check does not end up with two
        // outcomes.
        std::erase_if(outcomes_, [&](outcomes::Outcome const& o) { return std::ranges::find(run->checks, o.check) != run->checks.end(); });
        outcomes_.insert(outcomes_.end(), reliable->begin(), reliable->end());
        auto const notice = outcomes::incomplete_notice(*reliable);
        // A run without an incomplete notice also wipes the old one, which matters to score since
        // it is told whether a notice stands.
        notice_ = notice ? std::optional(util::SharedString(*notice)) : std::nullopt;
        for (auto const& o : *reliable) {
            // Checks that ended in another status are left out of this list, so issues_.replace
            // can tell them from the completed ones.
            if (o.status == outcomes::Status::Completed) {
                completed.push_back(o.check);
            }
        }
    } else {
        // An unreliable completion drops the outcomes of checks outside this run as well, and
        // completed stays empty.
        outcomes_.clear();
        notice_ = util::SharedString(outcomes::unreliable_notice);
    }
    current_ = true;
    // Set together with current_: edited compares the page with this text to learn when the
    // results stop holding.
    text_ = run->text;
    auto const document = cx.read_entity(*editor).document();
    // A completion without an issue list is handled as one with an empty list.
    issues_.replace(completion.issues.value_or(std::vector<realtime::checks::CheckIssue>{}), run->checks, completed, document);
    refresh(cx);
    // A finished run resolves its scan, whereas fail clears it.
    editor->update(cx, [](editor::Editor& e, vorn::Context<editor::Editor>& ecx) { e.resolve_scan(ecx); });
    cx.notify();
}

void Checks::fail(util::SharedString message, vorn::Context<Checks>& cx)
{
    // Drops the task with the run. Issues already received stay marked, and the outcomes of checks
    // outside the run are kept.
    running_.reset();
    notice_ = std::move(message);
    if (auto editor = editor_.upgrade()) {
        editor->update(cx, [](editor::Editor& e, vorn::Context<editor::Editor>& ecx) { e.clear_scan(ecx); });
    }
    cx.notify();
}

void Checks::prune_rewrites()
{
    // Rewrites are keyed by issue number, so one whose issue is no longer open could not be shown
    // or applied. Erasing the entry also drops any task it holds.
    std::erase_if(rewrites_, [&](auto const& entry) { return issues_.open(entry.first) == nullptr; });
}

void Checks::refresh(vorn::Context<Checks>& cx)
{
    prune_rewrites();
    if (auto editor = editor_.upgrade()) {
        // Pushes the marks from issues_ to the editor, so it has to follow each change made to the
        // issues on this side.
        editor->update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) { e.set_annotations(issues_.annotations(), ecx); });
    }
    cx.notify();
}

void Checks::edited(vorn::Context<Checks>& cx)
{
    auto editor = editor_.upgrade();
    if (!editor) {
        return;
    }
    auto const& e = cx.read_entity(*editor);
    // The opposite direction to refresh: the editor has already shifted its marks with the edit,
    // and the issues take over their state. It comes before the pruning, which asks which issues
    // are still open.
    issues_.follow(e.annotations());
    prune_rewrites();
    // Results once out of date stay so until the next run, so the page is read out only while they
    // still hold: on a long page that read costs more than the keystroke.
    if (current_ && page_text(e.document()) != text_) {
        current_ = false;
        // Outcomes describe the whole text and go at once, while the issues remain, each following
        // its own mark.
        outcomes_.clear();
        // Only current results are compared with the page: on a long page its text is as large as
        // the page's own.
        std::string().swap(text_);
    }
    // Shut, the checks show only their button, which an edit leaves as it was; the issue cards
    // are drawn with the page, which the edit draws again anyway.
    if (open_) {
        cx.notify();
    }
}

void Checks::set_open(bool open, vorn::Context<Checks>& cx)
{
    open_ = open;
    if (auto editor = editor_.upgrade()) {
        editor->update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) {
            e.set_annotations_shown(open, ecx);
            // Hiding the marks must close the open one too, or its card could outlast the mark it
            // belongs to.
            if (!open) {
                e.set_open_annotation(std::nullopt, ecx);
            }
        });
    }
    cx.notify();
}

void Checks::keep(vorn::App& app)
{
    // Moves the issues and rewrites out, leaving this object hollow, so it belongs at the end of
    // the page's life.
    KeptChecks kept{std::move(issues_), std::nullopt, std::move(rewrites_)};
    for (auto& [number, rewrite] : kept.rewrites) {
        // A rewrite under way cannot outlive the page: its task is dropped and an error put in its
        // place, so the next visit does not show it as still working. Finished ones are kept
        // unchanged.
        if (rewrite.task) {
            rewrite.task.reset();
            rewrite.error = util::SharedString(fixes::stopped_on_leaving);
        }
    }
    if (running_) {
        // Dropping the task drops the operation: the connection stops reading it for this page,
        // and the kept id is what the next visit resumes.
        kept.analysis = KeptAnalysis{std::move(running_->operation_id), std::move(running_->checks), std::move(running_->text)};
        running_.reset();
    }
    auto memory = assistant_.memory.upgrade();
    // With the memory gone, everything gathered above is dropped on return.
    if (!memory) {
        util::log::debug(target, "the workspace closed with the page");
        return;
    }
    app.update_entity(*memory, [&](AssistMemory& m, vorn::Context<AssistMemory>&) {
        m.keep_checks(assistant_.project_id, assistant_.page_id, std::move(kept));
    });
}

std::optional<unsigned> Checks::score() const
{
    // Worked out anew on each call from the live fields, so no cached score has to be reset when a
    // run starts or an edit makes the results stale.
    return score::score(outcomes_, notice_.has_value(), running_.has_value(), current_, issues_);
}

namespace {

editor::annotation::AnnotationCard card_of(vorn::WeakEntity<Checks> checks)
{
    auto build = std::make_shared<std::function<vorn::AnyElement(std::uint64_t, vorn::Window&, vorn::App&)>>(
        [checks](std::uint64_t number, vorn::Window& window, vorn::App& app) {
            auto drawn = checks.update(app, [&](Checks& self, vorn::Context<Checks>& cx) { return self.render_issue(number, window, cx); });
            // Once the checks are released the update fails, and the editor gets an empty element
            // to draw instead.
            return drawn ? std::move(*drawn) : vorn::into_any_element(vorn::div());
        });
    // The bounds and the number with its instant start empty, in cells that copies of the card
    // share.
    return {std::move(build), std::make_shared<std::optional<vorn::Bounds<vorn::Pixels>>>(),
            std::make_shared<std::optional<std::pair<std::uint64_t, vorn::Instant>>>()};
}

}  // namespace

}  // namespace assist::checks
