// The rewrite card: its versions, regeneration and the choice between them.

#include "assist/rewrite/card.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "assist/plain_text.h"
#include "assist/result_card/held_passage.h"
#include "document/text.h"
#include "editor/passage.h"
#include "util/log.h"
#include "util/overloaded.h"
#include "util/utf8.h"
#include "vorn/app/async_app.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace assist::rewrite::card {

using result_card::FollowUp;
using result_card::FollowUpEvent;
namespace tg = realtime::text_generation;

namespace {

// Runs a rewrite card from the selection it opens over to the edit it leaves in the page. A
// request is built from the card's state and streamed by a task that the card itself holds; what
// the stream brings comes back through version_arrived, request_failed and request_ended. These
// update the version list, the selected index and the problem text, which are what the card draws
// from. The card reaches the editor through a weak handle, and it goes away by having the editor
// release the passage.
constexpr std::string_view log_target = "assist::rewrite::card";
// A card shows at most three versions, numbered at most four.
constexpr std::size_t most_versions = 3;
constexpr std::uint32_t highest_number = 4;

std::string_view trimmed(std::string_view text) { return util::utf8::trim_white_space(text); }

}  // namespace

// Builds the request from its arguments alone and changes no card state. A preset sends its
// service key and perhaps a target, while a typed instruction goes out as an instructional edit
// with its words among the custom instructions.
tg::RewriteRequest request_for(std::string const& text, RewriteAsk const& ask, std::vector<Version> const& versions,
                               GenerationKind const& kind, std::uint32_t num_versions, std::uint32_t start_version,
                               std::optional<std::string> const& refinement, std::optional<util::SharedString> const& model,
                               Assistant const& assistant)
{
    tg::RewriteRequest request;
    request.text = text;
    // These are views into `ask` and `refinement`, which the caller keeps alive for the whole
    // call. Trimming only decides whether a text is blank; what is sent keeps its own white space.
    std::vector<std::string_view> instructions;
    std::visit(util::Overloaded{
                   [&](asks::Preset const& preset) {
                       request.operation_type = std::string(service_key(preset.rewrite));
                       if (preset.target) {
                           request.target_value = std::string(preset.target->key);
                       }
                   },
                   [&](asks::Instruction const& instruction) {
                       request.operation_type = "instructional_edit";
                       if (!trimmed(instruction.text).empty()) {
                           instructions.push_back(instruction.text);
                       }
                   },
               },
               ask);
    if (refinement && !trimmed(*refinement).empty()) {
        instructions.push_back(*refinement);
    }
    // A blank line parts the instructions, the writer's first one ahead of the refinement: "Make
    // it formal" and "Keep the names" become "Make it formal\n\nKeep the names". A preset without
    // a refinement adds nothing here.
    for (std::size_t i = 0; i < instructions.size(); ++i) {
        request.custom_instructions += (i == 0 ? "" : "\n\n");
        request.custom_instructions += instructions[i];
    }
    // A refinement rewrites its version, so that version's text is no longer one to avoid.
    std::optional<std::size_t> refined;
    if (auto const* in_place = std::get_if<kinds::Version>(&kind); in_place && refinement) {
        refined = in_place->index;
    }
    for (std::size_t i = 0; i < versions.size(); ++i) {
        std::string_view const avoided = trimmed(versions[i].text);
        // An empty `refined` differs from any index, so without a refinement no version is exempt.
        // A plain regeneration therefore also avoids the text it is about to replace, which steers
        // the service to something new.
        if (!avoided.empty() && refined != i) {
            request.avoid_texts.emplace_back(avoided);
        }
    }
    request.num_versions = num_versions;
    request.start_version = start_version;
    if (model) {
        request.model = std::string(model->view());
    }
    request.project_id = assistant.project_id;
    request.page_id = assistant.page_id;
    return request;
}

// Numbers go on from the highest one in the list, not from its length, so a deleted version's
// number is not handed out while a higher one remains. Versions 1 and 3 give next 4 and room for
// one, so one version from 4; version 1 alone gives two from 2.
std::optional<MoreVersions> more_versions(std::vector<Version> const& versions)
{
    std::uint32_t next = 1;
    if (!versions.empty()) {
        std::uint32_t highest = 0;
        for (Version const& version : versions) {
            highest = std::max(highest, version.number);
        }
        // The test against the largest value keeps the addition from wrapping to 0, and the cap
        // keeps `next` at four or below, so that the unsigned subtraction for `count` cannot go
        // below zero.
        next = std::min(highest == std::numeric_limits<std::uint32_t>::max() ? highest : highest + 1, highest_number);
    }
    // The size is tested before subtracting because both sides are unsigned: a list longer than
    // the limit would otherwise wrap to a huge room.
    std::uint32_t const room = versions.size() >= most_versions ? 0 : static_cast<std::uint32_t>(most_versions - versions.size());
    std::uint32_t const count = std::min(room, highest_number + 1 - next);
    if (count == 0) {
        return std::nullopt;
    }
    return MoreVersions{std::min<std::uint32_t>(count, 2), next};
}

// The kind decides how the place is found. A request in place goes by index and takes the new
// version whole, its number included; the other kinds go by number, so a number that arrives twice
// updates its entry instead of adding a second tab.
std::optional<std::size_t> take_version(std::vector<Version>& versions, GenerationKind const& kind, Version version)
{
    if (auto const* in_place = std::get_if<kinds::Version>(&kind)) {
        // The list may have shrunk while the request ran, so an index past its end drops the
        // version.
        if (in_place->index >= versions.size()) {
            return std::nullopt;
        }
        versions[in_place->index] = std::move(version);
        return in_place->index;
    }
    for (std::size_t i = 0; i < versions.size(); ++i) {
        if (versions[i].number == version.number) {
            versions[i].text = std::move(version.text);
            versions[i].warnings = std::move(version.warnings);
            return i;
        }
    }
    versions.push_back(std::move(version));
    return versions.size() - 1;
}

RewriteCard::RewriteCard(Assistant assistant, std::string text, RewriteAsk ask, std::optional<util::SharedString> model,
                         vorn::WeakEntity<editor::Editor> editor, vorn::Entity<FollowUp> follow_up)
    : assistant_(std::move(assistant)),
      text_(std::move(text)),
      ask_(std::move(ask)),
      model_(std::move(model)),
      editor_(std::move(editor)),
      follow_up_(std::move(follow_up))
{
}

// The checks come before anything is created, so a refused selection leaves no card and sends no
// request. The local strong handle keeps the card alive until `hold` has given the editor its own,
// and it ends with this function.
std::optional<vorn::WeakEntity<RewriteCard>> RewriteCard::start(vorn::Entity<editor::Editor> const& editor, Assistant assistant,
                                                                 RewriteAsk ask, std::optional<util::SharedString> model,
                                                                 vorn::Window& window, vorn::App& app)
{
    auto passage = result_card::selected(app.read_entity(editor));
    if (!passage) {
        util::log::error(log_target, "the selection to rewrite is outside the page: {}", passage.error().message());
        return std::nullopt;
    }
    if (trimmed(passage->text).empty()) {
        return std::nullopt;
    }
    vorn::Entity<RewriteCard> card = app.new_entity<RewriteCard>([&](vorn::Context<RewriteCard>& cx) {
        vorn::Entity<FollowUp> follow_up = cx.new_entity<FollowUp>([&](vorn::Context<FollowUp>& follow_cx) {
            return FollowUp::create("Refine", "Refine this rewrite", "Send refinement", window, follow_cx);
        });
        RewriteCard made(std::move(assistant), passage->text, std::move(ask), std::move(model), editor.downgrade(), follow_up);
        // The subscriptions are kept in the card so that they live as long as it does. The second
        // one redraws the card when the follow-up changes, since the footer depends on whether
        // that field is open.
        made.subscriptions_[0] = cx.subscribe_in(
            follow_up, window,
            [](RewriteCard& self, vorn::Entity<FollowUp> const&, FollowUpEvent const& event, vorn::Window& window,
               vorn::Context<RewriteCard>& cx) { self.follow_up_event(event, window, cx); });
        made.subscriptions_[1] =
            cx.observe(follow_up, [](RewriteCard&, vorn::Entity<FollowUp> const&, vorn::Context<RewriteCard>& cx) { cx.notify(); });
        return made;
    });
    app.update_entity(card, [](RewriteCard& self, vorn::Context<RewriteCard>& cx) {
        self.generate(kinds::Fresh{}, 1, 1, std::nullopt, cx);
    });
    result_card::hold(editor, *passage, card, app);
    return card.downgrade();
}

// The task reads the stream one item at a time and tells three outcomes apart: no item is the end,
// an item holding an error is a failure, and the rest are events. It holds the card weakly, so a
// running request does not keep a closed card alive.
void RewriteCard::generate(GenerationKind kind, std::uint32_t num_versions, std::uint32_t start_version,
                           std::optional<std::string> refinement, vorn::Context<RewriteCard>& cx)
{
    tg::RewriteRequest const request =
        request_for(text_, ask_, versions_, kind, num_versions, start_version, refinement, model_, assistant_);
    auto stream = std::make_shared<tg::TextGeneration>(assistant_.realtime.rewrite(request));
    vorn::Task<void> task = cx.spawn([stream, kind](vorn::WeakEntity<RewriteCard> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        // Set by a finished version or an error, but not by the events skipped below. A stream of
        // such events alone therefore still counts as having given nothing when it ends.
        bool gave_something = false;
        for (;;) {
            auto next = stream->next();
            auto item = co_await std::move(next);
            if (!item) {
                auto const updated = self.update(cx, [&](RewriteCard& card, vorn::Context<RewriteCard>& cx) {
                    card.request_ended(kind, !gave_something, cx);
                });
                if (!updated) {
                    util::log::debug(log_target, "a rewrite card closed as its generation ended");
                }
                co_return;
            }
            std::optional<Version> arrived;
            std::optional<realtime::RealtimeError> failure;
            if (!*item) {
                failure = item->error();
            } else if (auto* final = std::get_if<tg::VersionFinal>(&**item)) {
                arrived = Version{std::move(final->final_text), std::move(final->warnings), final->version};
            } else {
                continue;
            }
            // A failure does not leave the loop: reading goes on until the stream ends, and it is
            // that end which clears `generating_`.
            gave_something = true;
            auto const updated = self.update(cx, [&](RewriteCard& card, vorn::Context<RewriteCard>& cx) {
                if (arrived) {
                    card.version_arrived(std::move(*arrived), cx);
                } else {
                    card.request_failed(*failure, cx);
                }
            });
            // The update fails once the card is gone, and then there is no one left to read the
            // stream for.
            if (!updated) {
                co_return;
            }
        }
    });
    // Putting in the new record destroys the old one along with its task. The kind is kept beside
    // the task so that arrivals can be placed and the view can tell which version is being
    // rewritten.
    generating_.emplace(Generating{std::move(kind), std::move(task)});
    problem_.reset();
    cx.notify();
}

std::optional<GenerationKind> RewriteCard::generating_kind() const
{
    return generating_ ? std::optional(generating_->kind) : std::nullopt;
}

// A request for further versions leaves the selected one ready; only a request in place at the
// selected index holds it back. With version index 1 being regenerated, index 0 is still ready and
// index 1 is not.
bool RewriteCard::selected_ready() const
{
    if (!has_selected()) {
        return false;
    }
    auto const* in_place = generating_ ? std::get_if<kinds::Version>(&generating_->kind) : nullptr;
    return !(in_place && in_place->index == selected_);
}

// An arrival is also selected, so the writer sees it at once; when a request brings two versions,
// the later arrival ends up selected.
void RewriteCard::version_arrived(Version version, vorn::Context<RewriteCard>& cx)
{
    if (!generating_) {
        return;
    }
    if (auto const index = take_version(versions_, generating_->kind, std::move(version))) {
        selected_ = *index;
        cx.notify();
    }
}

// `generating_` stays set here, and the versions already in the list stay as they are, so the card
// can show the error beside them.
void RewriteCard::request_failed(realtime::RealtimeError const& error, vorn::Context<RewriteCard>& cx)
{
    util::log::info(log_target, "a rewrite ended without its versions: {}", error);
    problem_ = util::SharedString(error.text());
    cx.notify();
}

void RewriteCard::request_ended(GenerationKind const& kind, bool gave_nothing, vorn::Context<RewriteCard>& cx)
{
    // An end counts only for a request of the kind now under way. If a regeneration gave way to a
    // request for more versions, an end reported for the former must not clear the latter.
    if (!generating_ || generating_->kind != kind) {
        return;
    }
    // A stream that brought neither a version nor an error would leave the card saying
    // "Rewriting…" with nothing coming: it says so, and Regenerate shows.
    if (gave_nothing) {
        problem_ = util::SharedString(std::string_view("No rewrite came back. Try again."));
    }
    generating_.reset();
    cx.notify();
}

void RewriteCard::select(std::size_t index, vorn::Context<RewriteCard>& cx)
{
    if (index < versions_.size()) {
        selected_ = index;
        cx.notify();
    }
}

// Without a version to replace, as when the first request failed, this starts over with version 1.
// Otherwise the version keeps its number and its place in the list.
void RewriteCard::regenerate(vorn::Context<RewriteCard>& cx)
{
    if (has_selected()) {
        generate(kinds::Version{selected_}, 1, versions_[selected_].number, std::nullopt, cx);
    } else {
        generate(kinds::Fresh{}, 1, 1, std::nullopt, cx);
    }
}

void RewriteCard::add_versions(vorn::Context<RewriteCard>& cx)
{
    if (auto const more = more_versions(versions_)) {
        generate(kinds::More{}, more->count, more->first, std::nullopt, cx);
    }
}

// The selection stays at the same index, which now names the following version, or moves back when
// the last one went: deleting index 2 of three leaves two, and min(2, 1) selects index 1. An empty
// list has to return first, because its size minus one would wrap.
void RewriteCard::delete_selected(vorn::Context<RewriteCard>& cx)
{
    if (!has_selected()) {
        return;
    }
    versions_.erase(versions_.begin() + static_cast<std::ptrdiff_t>(selected_));
    if (versions_.empty()) {
        close(cx);
        return;
    }
    selected_ = std::min(selected_, versions_.size() - 1);
    cx.notify();
}

// The edit happens inside the editor's update, and `replaced` carries the outcome out of it: unset
// means the page did not take the version, while set, even to an empty string, means it did.
void RewriteCard::apply(vorn::Window& window, vorn::Context<RewriteCard>& cx)
{
    if (!has_selected()) {
        return;
    }
    std::string const version = versions_[selected_].text;
    auto editor = editor_.upgrade();
    if (!editor) {
        util::log::debug(log_target, "the editor closed as a rewrite was applied");
        return;
    }
    std::optional<std::string> replaced;
    editor->update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) {
        // The passage is read before it is replaced, since afterwards its old words are gone from
        // the page. If the read fails the edit still goes ahead, and an empty string is recorded
        // as the text it replaced.
        std::optional<std::string> before;
        if (auto const& held = e.passage()) {
            if (auto text = document::text::text_between(e.document(), held->from, held->to, block_separator, leaf_text)) {
                before = std::move(*text);
            }
        }
        // Returning here leaves the passage held and `replaced` unset, so the card survives with
        // its versions.
        if (!e.replace_passage(version, window, ecx)) {
            return;
        }
        replaced = before.value_or(std::string());
        window.input()->focus(e.focus_handle(), ecx);
        e.release_passage(ecx);
    });
    if (!replaced) {
        // Closing now would lose the versions without a word: the card stays and says so.
        problem_ = util::SharedString(std::string_view("This version could not be applied to the page."));
        cx.notify();
        return;
    }
    assistant_.record(host::AppliedKind::Rewrite, std::nullopt, version, std::move(*replaced), cx);
}

void RewriteCard::toggle_collapsed(vorn::Context<RewriteCard>& cx)
{
    collapsed_ = !collapsed_;
    cx.notify();
}

// The card does not drop itself: it asks the editor to let the passage go. If the editor is
// already gone there is nothing to release, and that is only logged.
void RewriteCard::close(vorn::Context<RewriteCard>& cx)
{
    auto const released =
        editor_.update(cx, [](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.release_passage(cx); });
    if (!released) {
        util::log::debug(log_target, "the editor closed before its rewrite card");
    }
}

void RewriteCard::follow_up_event(FollowUpEvent const& event, vorn::Window& window, vorn::Context<RewriteCard>& cx)
{
    std::visit(util::Overloaded{
                   [&](result_card::follow_up_events::Submitted const& submitted) {
                       // A refinement waits in its field while a request is under way.
                       if (!has_selected() || generating_) {
                           return;
                       }
                       // The field is told that its text was sent only after the check above has
                       // passed, so a refused submission keeps what the writer typed.
                       follow_up_.update(cx, [](FollowUp& f, vorn::Context<FollowUp>& cx) { f.sent(cx); });
                       generate(kinds::Version{selected_}, 1, versions_[selected_].number, submitted.text, cx);
                   },
                   [&](result_card::follow_up_events::Closed const&) {
                       // Closing the field gives the keyboard back to the editor, so that the
                       // writer can go on typing in the page.
                       if (auto editor = editor_.upgrade()) {
                           window.input()->focus(editor->read(cx).focus_handle(), cx);
                       }
                   },
               },
               event);
}

}  // namespace assist::rewrite::card
