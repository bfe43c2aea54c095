// Choosing, reading and removing the composer's attachments.

#include "vorn/window/window.h"
#include "workspace/chat/composer/composer.h"

#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/platform/platform.h"
#include "vorn/window_input/window_input.h"

namespace workspace::chat::composer {

namespace attaching {

// Files enter the composer from the chooser or from a ready list of paths. Both ways start one
// task, held in `attachments.attaching`, which reads the files off the main thread and brings the
// results back through a weak handle. While that slot is filled, further requests are ignored, and
// the task empties it itself once its results are in. Errors stay beside the files and make
// `ready` answer false until they are cleared, and `take_attachments` moves what was gathered into
// a turn.
constexpr std::string_view target = "workspace::chat::attachments";

// Room for the frame around the request: its type, operation id and braces.
constexpr std::uint64_t frame_overhead = 80;

using Results = std::vector<std::expected<attachments::ReadFile, std::string>>;

// Every path read in order on a background thread. Made outside the coroutine that awaits it, so
// that the paths move into the lambda from a plain parameter.
vorn::Task<Results> read_in_background(vorn::BackgroundExecutor const& executor, std::vector<std::filesystem::path> paths)
{
    return executor.spawn([paths = std::move(paths)]() -> vorn::Task<Results> {
        Results read;
        read.reserve(paths.size());
        for (auto const& path : paths) {
            // A failed read is kept as an error in its place, so one bad file doesn't stop the
            // ones after it.
            read.push_back(attachments::read(path));
        }
        co_return read;
    });
}

// The shared reading step of a pick and a drop, inside the task held in `attaching`: mark the
// read, read every path on a background thread one after another, then hand the results over in
// one update.
vorn::Task<void> read_files(vorn::WeakEntity<Composer> self, vorn::AsyncApp cx, std::vector<std::filesystem::path> paths)
{
    bool const started = self.update(cx, [&](Composer& composer, vorn::Context<Composer>& cx) {
        // An empty list, as after a cancelled chooser, leaves the flag and the old errors alone.
        // The coroutine still goes on, because the second update has to free the slot.
        if (composer.attachments.attaching && !paths.empty()) {
            composer.attachments.attaching->reading = true;
            composer.attachments.errors.clear();
        }
        cx.notify();
    }).has_value();
    if (!started) {
        co_return;
    }
    Results results = co_await read_in_background(cx.background_executor(), std::move(paths));
    bool const alive = self.update(cx, [&](Composer& composer, vorn::Context<Composer>& cx) {
        // Needed even when nothing was read: a slot left filled would make `choose_files` and
        // `attach_paths` return at once from then on.
        composer.attachments.attaching.reset();
        composer.attachments.add(std::move(results));
        cx.notify();
    }).has_value();
    if (!alive) {
        util::log::debug(target, "the chat closed while files were read");
    }
}

}  // namespace attaching

void Composer::choose_files(vorn::Context<Composer>& cx)
{
    if (attachments.attaching) {
        return;
    }
    auto prompt = cx->platform().prompt_for_paths(vorn::OpenPanelOptions{std::nullopt, true, false, true});
    vorn::Task<void> task = cx.spawn([prompt = std::move(prompt)](vorn::WeakEntity<Composer> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto answer = co_await std::move(prompt);
        std::vector<std::filesystem::path> paths;
        // The answer has three layers: whether one came, whether it is an error, and whether it
        // holds paths. Unless all three are good, `paths` stays empty and `read_files` just frees
        // the slot.
        if (answer && !*answer) {
            util::log::warn(attaching::target, "the file chooser failed: {}", answer->error());
        } else if (answer && **answer) {
            paths = std::move(***answer);
        }
        co_await attaching::read_files(std::move(self), std::move(cx), std::move(paths));
    });
    // The flag starts false because the chooser may still be open; `read_files` raises it once
    // there are paths to read.
    attachments.attaching = attachments::Attaching{std::move(task), false};
    cx.notify();
}

void Composer::attach_paths(std::vector<std::filesystem::path> paths, vorn::Context<Composer>& cx)
{
    if (attachments.attaching || paths.empty()) {
        return;
    }
    vorn::Task<void> task = cx.spawn([paths = std::move(paths)](vorn::WeakEntity<Composer> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        co_await attaching::read_files(std::move(self), std::move(cx), std::move(paths));
    });
    attachments.attaching = attachments::Attaching{std::move(task), false};
    cx.notify();
}

ui::press::ClickHandler Composer::remove_attachment(std::uint64_t id, vorn::Context<Composer>& cx)
{
    return [self = cx.weak_entity(), id](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
        (void)self.update(app, [id](Composer& composer, vorn::Context<Composer>& cx) {
            composer.attachments.remove(id);
            cx.notify();
        });
    };
}

std::optional<std::pair<std::vector<attachments::Attachment>, std::vector<realtime::chat::ContextItem>>>
Composer::take_attachments(realtime::chat::ChatRequest const& request, vorn::Context<Composer>& cx)
{
    std::uint64_t const size = attachments::upload_estimate(request, attachments.files) + attaching::frame_overhead;
    cx.notify();
    // A total equal to the limit is already refused, so an estimate of exactly the limit less 80
    // fails. Files and quotes then stay in the composer.
    if (size >= attachments::upload_limit) {
        attachments.errors = {util::SharedString(attachments::too_large_message)};
        return std::nullopt;
    }
    // Built before `quotes` is emptied. The exchange below empties `files` too, so a second call
    // can't hand out the same files again.
    auto items = attachments.context_items();
    attachments.quotes.clear();
    return std::pair(std::exchange(attachments.files, {}), std::move(items));
}

void Composer::quote(std::string_view text, std::uint32_t page, vorn::Context<Composer>& cx)
{
    (void)attachments.quote(text, page);
    cx.notify();
}

void Composer::continue_without_failed(vorn::Window& window, vorn::Context<Composer>& cx)
{
    // Lets `ready` pass again; the files that were read stay attached.
    attachments.errors.clear();
    if (vorn::WindowInput* input = window.input()) {
        input->focus(focus_, cx);
    }
    cx.notify();
}

}  // namespace workspace::chat::composer
