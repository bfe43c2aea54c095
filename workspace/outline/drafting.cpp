// Drafting pages from the outline's scenes.

#include "workspace/outline/drafting.h"

#include <memory>

#include <fmt/format.h>

#include "realtime/operation/decoded.h"
#include "realtime/realtime.h"
#include "realtime/tessaline/frame.h"
#include "realtime/tessaline/requests.h"
#include "workspace/ai_settings/ai_settings.h"
#include "util/log.h"
#include "util/utf8.h"
#include "workspace/library/library.h"
#include "workspace/outline/current_settings.h"
#include "workspace/outline/links.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/scene_list.h"
#include "workspace/writing_settings/writing_settings.h"

namespace workspace::outline {

namespace drafting {

namespace {

// Drafts pages from the outline's scenes and shows the run on a progress card. draft_pages turns
// the voice and generation settings into one request, starts the card and spawns a task that reads
// the server's events one by one. The task gives each event to drafted, which moves the card on,
// takes in scenes for review, or ends the run as done or failed. A run is known by its number,
// which is checked before an event is applied, so a task left from an earlier run cannot touch the
// card of a newer one.
constexpr std::pair<std::string_view, progress_card::Step> step_names[] = {{"loading_scenes", 1}, {"saving_page", 5}, {"page_saved", 5}};

}  // namespace

// The names map server steps to labels counted from 1: loading_scenes is 1, "Preparing scenes",
// while saving_page and page_saved both give 5, "Save page". labels and minimum have five entries
// each, so a new step needs one in both, and the numbers in step_names have to follow.
progress_card::StepSet const steps{.title = "Drafting page",
                                   .labels = {"Preparing scenes", "Gathering context", "Analyze story", "Write page", "Save page"},
                                   .names = step_names,
                                   .minimum = {5000, 5000, 10000, 0, 0}};

// Optional fields are filled only when there is a choice to send; left unset, they go into the
// request unset as well.
DraftSettings draft_settings(ai_settings::DariVuzarSettings const& voice, settings::GenerationSettings const& generation)
{
    DraftSettings out{.base_style = std::string(ai_settings::wire(voice.base_style)),
                      .description = std::string(ai_settings::wire(voice.characteristics.description)),
                      .dialogue = std::string(ai_settings::wire(voice.characteristics.dialogue)),
                      .interiority = std::string(ai_settings::wire(voice.characteristics.interiority)),
                      .pacing = std::string(ai_settings::wire(voice.characteristics.pacing)),
                      .show_vs_tell = std::string(ai_settings::wire(voice.characteristics.show_vs_tell)),
                      .page_count = generation.page_count,
                      .force_regenerate = generation.force_regenerate};
    // A model id made up of white space counts as no choice, and the model stays unset.
    if (auto const model = util::utf8::trim_white_space(voice.model_id); !model.empty()) {
        out.model = std::string(model);
    }
    if (!voice.custom_instructions.empty()) {
        out.custom_instructions = voice.custom_instructions;
    }
    // A word target goes out only when the count is fixed. Target 800, minimum 600 and maximum
    // 1000 with use_dynamic false give {800, 600, 1000, false}; with use_dynamic true nothing is
    // set, so the flag is false in every target built here.
    if (generation.word_count && !generation.word_count->use_dynamic) {
        auto const& words = *generation.word_count;
        out.word_count = settings::WordTarget{words.target, words.min_words, words.max_words, false};
    }
    return out;
}

realtime::tessaline::DraftRequest draft_request(std::string project_id, DraftSettings settings)
{
    std::optional<realtime::tessaline::WordCount> words;
    if (settings.word_count) {
        words = realtime::tessaline::WordCount{settings.word_count->target, settings.word_count->min_words, settings.word_count->max_words,
                                               settings.word_count->use_dynamic};
    }
    // The characteristics are filled by position, so their order has to match the struct's fields.
    // A swap of two strings would still compile.
    return realtime::tessaline::DraftRequest{
        .project_id = std::move(project_id),
        .page_count = settings.page_count,
        .force_regenerate = settings.force_regenerate,
        .word_count = words,
        .model = std::move(settings.model),
        .base_style = std::move(settings.base_style),
        .custom_instructions = std::move(settings.custom_instructions),
        .characteristics = {std::move(settings.description), std::move(settings.dialogue), std::move(settings.interiority),
                            std::move(settings.pacing), std::move(settings.show_vs_tell)}};
}

// Recovered pages come first and take the server's message or recovered_text, whatever the summary
// says. Otherwise 3 successful pages and 4200 words give "Complete! Generated 3 pages (4200
// words)", and without a total the bracket is left out. With no successful pages, or no count of
// them, the server's message or the plain closing text is used.
std::string headline(realtime::tessaline::DraftFinished const& finished)
{
    if (finished.recovered_pages != 0) {
        return finished.message.value_or(std::string(recovered_text));
    }
    if (finished.summary && finished.summary->successful_pages.value_or(0) > 0) {
        auto const pages = *finished.summary->successful_pages;
        if (finished.summary->total_word_count) {
            return fmt::format("Complete! Generated {} pages ({} words)", pages, *finished.summary->total_word_count);
        }
        return fmt::format("Complete! Generated {} pages", pages);
    }
    return finished.message.value_or(std::string("Generation complete!"));
}

void Drafting::begin(progress_card::RunState run, std::string message)
{
    restart();
    show(std::move(run), std::move(message));
}

// The closing state is written out in full here, so the card ends at 100 whatever the last
// progress event said.
void Drafting::succeeded(std::string message)
{
    end(progress_card::RunState{
            .step = "complete", .workflow_stage = "save_page", .stage_status = "completed", .task_type = "composition", .progress = 100.0f},
        std::move(message));
}

void Drafting::progressed(realtime::tessaline::Progress const& progress)
{
    report(progress.progress, progress.step, progress.message);
    report_stages(progress.workflow_stage, progress.stage_status, progress.task_type);
}

}  // namespace drafting

void Outline::draft_pages(vorn::Context<Outline>& cx)
{
    // With no voice settings there is nothing to build a request from, so the card fails before a
    // run begins. This path does not pass through drafted and has to call follow_drafting and
    // notify itself.
    auto const* voice = cx.read_entity(links_->writing_settings()).dari_vuzar().value();
    if (voice == nullptr) {
        drafting_->fail(std::string(drafting::settings_unavailable));
        follow_drafting(cx);
        cx.notify();
        return;
    }
    // Built once, from the settings as they are now. What the writer changes during the run does
    // not reach this request.
    auto request = drafting::draft_request(links_->project_id(), drafting::draft_settings(*voice, settings_->get()));
    drafting_->begin(progress_card::RunState{.workflow_stage = "load_scenes", .stage_status = "active", .running = true},
                     "Starting page generation...");
    if (links_->realtime() == nullptr) {
        // A missing connection is passed to drafted as an error item, so it fails the card, logs
        // and redraws just as an error during the run does.
        drafted(std::unexpected(realtime::RealtimeError(realtime::RealtimeError::Kind::Unreachable)), cx);
        return;
    }
    auto operation = std::make_shared<realtime::operation::Operation>(links_->realtime()->draft_pages(std::move(request)));
    // Taken after begin, so that it belongs to the new run, and captured by the task to recognise
    // that run later.
    std::uint64_t const number = drafting_->next_number();
    drafting_->follow_with(cx.spawn([operation, number](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        for (;;) {
            // Decoding has two steps: read_frame parses the text, and draft_event turns the frame
            // into an event. Either way a failure is a RealtimeError, which is what drafted takes
            // as the end of the run.
            auto next = realtime::operation::next_decoded<realtime::tessaline::DraftEvent>(
                *operation, [](std::string_view text) -> std::expected<realtime::tessaline::DraftEvent, realtime::RealtimeError> {
                    auto frame = realtime::tessaline::read_frame(text);
                    if (!frame) {
                        return std::unexpected(std::move(frame.error()));
                    }
                    return realtime::tessaline::draft_event(std::move(*frame));
                });
            auto item = co_await std::move(next);
            // An empty item ends the task without a change to the card. An error is different: it
            // comes inside an item and goes on to drafted.
            if (!item) {
                co_return;
            }
            auto going = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) {
                if (!outline.drafting_->current(number)) {
                    return false;
                }
                outline.drafted(std::move(*item), cx);
                // Asked after drafted, because the event just handled may have ended the run.
                return outline.drafting_->following();
            });
            // going is empty when the outline no longer exists, and false when the run has been
            // replaced or is over. Reading stops in each case.
            if (!going || !*going) {
                co_return;
            }
        }
    }));
    follow_drafting(cx);
    cx.notify();
}

// Applies one event or error to the card. An event of a kind not handled here returns early,
// without follow_drafting or a redraw.
void Outline::drafted(std::expected<realtime::tessaline::DraftEvent, realtime::RealtimeError> item, vorn::Context<Outline>& cx)
{
    using namespace realtime::tessaline;
    if (!item) {
        util::log::info(drafting::log_target, "drafting pages ended without its pages: {}", item.error());
        drafting_->fail(fmt::format("Generation failed: {}", item.error().text()));
    } else if (auto* progress = std::get_if<Progress>(&*item)) {
        drafting_->progressed(*progress);
    } else if (auto* review = std::get_if<DraftReview>(&*item)) {
        drafting_->reviewing(progress_card::with_warnings(review->message, review->warnings));
        // A review reaches beyond the card: its scenes are handed to the scene list too.
        scenes_->plan(review->scenes);
    } else if (auto* finished = std::get_if<DraftFinished>(&*item)) {
        if (finished->succeeded) {
            drafting_->succeeded(progress_card::with_warnings(drafting::headline(*finished), finished->warnings));
            // Only a successful run changes what the library should show, so its pages are
            // refreshed here and not after a failure.
            links_->library().update(cx, [](library::Library& library, vorn::Context<library::Library>& cx) { library.refresh_pages(cx); });
        } else {
            // The text is the message, else the error, else the fixed sentence. With no message
            // and the error "No scenes", the card shows "No scenes".
            drafting_->fail(finished->message.value_or(finished->error.value_or(std::string("Page generation failed"))));
        }
    } else {
        return;
    }
    follow_drafting(cx);
    cx.notify();
}

}  // namespace workspace::outline
