// The companion pane's computer-use switches.

#include <utility>

#include "util/log.h"
#include "workspace/local/background.h"
#include "workspace/settings/vael/vael.h"
#include "workspace/vael/apps/uses_apps.h"
#include "workspace/vael/computer/reads_files.h"
#include "workspace/vael/computer_use/ask.h"

namespace workspace::settings::vael {
namespace {

constexpr std::string_view computer_log = "workspace::settings::vael::computer";

Allowed allowed_of(bool on) { return on ? Allowed::On : Allowed::Off; }

// Apps is the only kind tested by name, so any other value selects the file-reading switch. A new
// kind needs its own branch here and where switch_computer_use picks what to ask the system.
workspace::vael::computer_use::Switch const& switch_of(ComputerUseKind kind)
{
    return kind == ComputerUseKind::Apps ? workspace::vael::apps::uses_apps_switch : workspace::vael::computer::reads_files_switch;
}

}  // namespace

// Reads both switches in one background job and applies them in one update, so the pane never
// shows one as read and the other as NotRead on account of this read. switch_computer_use also
// calls it to return to the stored values when a write fails.
void VaelSettings::read_computer_use(vorn::Context<VaelSettings>& cx)
{
    auto read = local::in_background(cx.background_executor(), [local = local_] {
        bool const apps = workspace::vael::apps::uses_apps(local);
        return std::pair{apps, workspace::vael::computer::reads_files(local)};
    });
    computer_read_ = cx.spawn([read = std::move(read)](vorn::WeakEntity<VaelSettings> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto const [apps, files] = co_await std::move(read);
        auto alive = self.update(cx, [&](VaelSettings& pane, vorn::Context<VaelSettings>& cx) {
            pane.computer_read_.reset();
            pane.uses_apps_ = allowed_of(apps);
            pane.reads_files_ = allowed_of(files);
            cx.notify();
        });
        if (!alive) {
            util::log::debug(computer_log, "the settings closed while computer use was read");
        }
    });
}

// Shows the new value at once, then stores it in the background. Presses are queued behind each
// other instead of being refused while a write runs.
void VaelSettings::switch_computer_use(ComputerUseKind kind, bool on, vorn::Context<VaelSettings>& cx)
{
    // Until the stored value has been read there is nothing known to switch from, so the press is
    // dropped.
    if (allowed(kind) == Allowed::NotRead) {
        return;
    }
    allowed(kind) = allowed_of(on);
    // The earlier write moves into the new task, which waits for it before storing its own value.
    // Pressing on and then off thus stores on first and off last; run side by side, the two could
    // finish in either order and leave the wrong value stored.
    auto previous = std::exchange(computer_write_, std::nullopt);
    auto const background = cx.background_executor();
    // The press is the writer's answer itself; a switch turned on then asks what the system lets it
    // reach, as the first workspace did.
    computer_write_ = cx.spawn([previous = std::move(previous), background, local = local_, kind,
                                on](vorn::WeakEntity<VaelSettings> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        if (previous) {
            co_await std::move(*previous);
        }
        bool const kept = co_await local::in_background(background, [local, kind, on] {
            return workspace::vael::computer_use::keep(local, switch_of(kind), on);
        });
        // The pane already shows the value that could not be kept, so it is read back from
        // storage. Returning here also means the system is never asked for access on behalf of a
        // switch that was not stored.
        if (!kept) {
            (void)self.update(cx, [](VaelSettings& pane, vorn::Context<VaelSettings>& cx) { pane.read_computer_use(cx); });
            co_return;
        }
        if (on) {
            // Detached: the folders may take minutes to answer, and neither the next press nor the
            // pane closing waits for that.
            auto const ask = kind == ComputerUseKind::Apps ? workspace::vael::computer_use::Ask::UseApps
                                                           : workspace::vael::computer_use::Ask::ReadFiles;
            background.spawn(workspace::vael::computer_use::ask_system(local, ask, background)).detach();
        }
    });
    cx.notify();
}

}  // namespace workspace::settings::vael
