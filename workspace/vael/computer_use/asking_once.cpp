// Asking for computer use once at a time.

#include <string>

#include "util/log.h"
#include "workspace/local/background.h"
#include "workspace/vael/apps/uses_apps.h"
#include "workspace/vael/computer/reads_files.h"
#include "workspace/vael/computer_use/ask.h"
#include "workspace/vael/globals.h"
#include "companion/vael.h"
#include "workspace/workspace.h"

namespace workspace {
namespace {

// Only whether this key holds a value decides if the writer is asked; the "yes" kept below is
// never compared.
constexpr std::string_view computer_use_target = "workspace::vael::computer_use";
constexpr std::string_view asked_key = "desktop:vael-computer-asked";

vorn::Task<void> ask_once(local::LocalStore local, vorn::AsyncWindowContext cx)
{
    auto const background = cx.app().background_executor();
    // The store blocks, so this task reads and writes it in background jobs and awaits each in
    // turn.
    auto const asked = co_await local::in_background(background, [local] { return local.setting(asked_key); });
    // An unreadable mark ends the asking, since the writer may have been asked before.
    if (!asked) {
        util::log::warn(computer_use_target, "whether this computer was asked for Vael could not be read: {}", asked.error());
        co_return;
    }
    if (asked->has_value()) {
        co_return;
    }
    // Kept before the writer answers, so that a window closed on the question does not ask again.
    auto const kept = co_await local::in_background(background, [local] { return local.keep_setting(std::string(asked_key), "yes"); });
    // A mark that could not be kept is only logged and the writer is still asked, so a later
    // workspace may ask again.
    if (!kept) {
        util::log::warn(computer_use_target, "that this computer was asked for Vael could not be kept: {}", kept.error());
    }
    co_await vael::computer_use::ask_consent(local, vael::computer_use::Ask::Everything, cx);
    // What the system lets the switches the writer turned on reach.
    auto const allowed = co_await local::in_background(background, [local] {
        // Read back from the store because ask_consent returns nothing; a switch answered on an
        // earlier occasion counts too. Files on with apps unanswered gives Ask::ReadFiles.
        return vael::computer_use::allowed_of(vael::computer::reads_files(local), vael::apps::uses_apps(local));
    });
    if (allowed) {
        co_await vael::computer_use::ask_system(std::move(local), *allowed, background);
    }
}

}  // namespace

void Workspace::ask_for_computer_use(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // The global and the companion are checked when the deferred call runs, not when this method
    // is called.
    cx.defer_in(window, [](Workspace& self, vorn::Window& window, vorn::Context<Workspace>& cx) {
        if (!cx->has_global<vael::computer_use::AskForComputerUse>() || !self.vael()) {
            return;
        }
        // The task holds its own LocalStore and ignores the weak workspace handle, so it doesn't
        // need the workspace to read or keep settings.
        cx.spawn_in(window, [local = self.local()](vorn::WeakEntity<Workspace>, vorn::AsyncWindowContext cx) mutable {
              return ask_once(std::move(local), std::move(cx));
          }).detach();
    });
}

}  // namespace workspace
