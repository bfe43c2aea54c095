// The companion pane's learning switch.

#include "util/log.h"
#include "connection/on_main.h"
#include "workspace/settings/saved_preferences.h"
#include "workspace/settings/vael/vael.h"

namespace workspace::settings::vael {
namespace {

constexpr std::string_view learning = "whether Vael learns";

Learns learns_of(api::preferences::Preferences const& document) { return document.vael_story_memory ? Learns::On : Learns::Off; }

}  // namespace

// Loads the preferences document for the one field this pane shows; learns_read turns the result
// into a state. Until then set_learning ignores presses if learns_ is still Loading.
void VaelSettings::read_learns(vorn::Context<VaelSettings>& cx)
{
    auto read = connection::run(cx, connection_, [](api::Client const& client, std::string const& token) { return client.preferences(token); });
    learns_read_ = cx.spawn([read = std::move(read)](vorn::WeakEntity<VaelSettings> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(read);
        auto alive = self.update(cx, [&](VaelSettings& pane, vorn::Context<VaelSettings>& cx) { pane.learns_read(std::move(outcome), cx); });
        if (!alive) {
            util::log::debug(target, "the settings closed while Vael's setting loaded");
        }
    });
}

// Tells three results apart: a failed request gives Failed, a successful one without a document
// gives On, and a document gives whatever its field says.
void VaelSettings::learns_read(connection::RequestResult<std::optional<api::preferences::Preferences>> outcome,
                               vorn::Context<VaelSettings>& cx)
{
    learns_read_.reset();
    if (!outcome) {
        failed(learning, outcome.error(), cx);
        learns_ = Learns::Failed;
    } else {
        // The read never creates the document: an account without one learns until it says not to.
        learns_ = *outcome ? learns_of(**outcome) : Learns::On;
    }
    cx.notify();
}

// Leaves learns_ at its old value while the write runs; learns_written changes it once the service
// has answered.
void VaelSettings::set_learning(bool value, vorn::Context<VaelSettings>& cx)
{
    // One write runs at a time, and a second press is dropped, not queued. A press is also dropped
    // while the current value is unknown, whether still loading or failed to load.
    if (learns_saving_ || learns_ == Learns::Loading || learns_ == Learns::Failed) {
        return;
    }
    learns_save_failed_ = false;
    // Written over the document as the service holds it now, never over a revision read earlier.
    auto write = saved_preferences::write_from_fresh_read(
        cx, connection_, saved_preferences::FieldOf<api::preferences::StoryMemoryField>([value](api::preferences::Preferences const&) {
            // The freshly read document is ignored on purpose: the new value comes from the press
            // alone and doesn't depend on what was stored.
            return std::optional(api::preferences::StoryMemoryField{value});
        }));
    auto task = cx.spawn([write = std::move(write)](vorn::WeakEntity<VaelSettings> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(write);
        auto alive = self.update(cx, [&](VaelSettings& pane, vorn::Context<VaelSettings>& cx) { pane.learns_written(std::move(outcome), cx); });
        if (!alive) {
            util::log::debug(target, "the settings closed while Vael's setting was saved");
        }
    });
    // The requested value is kept beside the task, so the pane can tell what is being saved while
    // learns_ still holds the old setting. Its presence is also what blocks a second write.
    learns_saving_ = LearnsSaving{value, std::move(task)};
    cx.notify();
}

// Success takes both an answer and a document in it. In the other cases learns_ is left alone, so
// the pane falls back to the last known setting with the failure marked beside it.
void VaelSettings::learns_written(connection::RequestResult<std::optional<api::preferences::Preferences>> outcome,
                                  vorn::Context<VaelSettings>& cx)
{
    learns_saving_.reset();
    if (outcome && *outcome) {
        // What the service now holds, which need not be what was sent.
        learns_ = learns_of(**outcome);
    } else {
        // An answer without a document also counts as a failed save, but it carries no error to
        // report, so only the mark below is set.
        if (!outcome) {
            failed(learning, outcome.error(), cx);
        }
        learns_save_failed_ = true;
    }
    cx.notify();
}

}  // namespace workspace::settings::vael
