#include "util/log.h"
#include "workspace/downloads/save.h"
#include "workspace/writing_view/recovery_file.h"
#include "workspace/writing_view/writing_view.h"

// The recovery screen's actions.
namespace workspace::writing_view {

namespace {

// The writer must not leave before the versions are safe somewhere, so both texts say so.
constexpr std::string_view kept_download_failed =
    "Download failed. Keep Orlith open and retry the download before leaving.";
constexpr std::string_view unloaded_download_failed =
    "The recovery file could not be saved. Keep Orlith open and retry the download before leaving.";

}  // namespace

void WritingView::download_recovery(vorn::Context<WritingView>& cx)
{
    auto* recovery = std::get_if<Recovery>(&content_);
    if (recovery == nullptr) {
        return;
    }
    auto& screen = *recovery->screen;
    auto const file = recovery_file::RecoveryFile::of(page_.id, screen.retained);
    auto saving = downloads::save(recovery_file::file_name(page_.id), file.to_bytes(), cx);
    util::SharedString failed(std::holds_alternative<recovery_screen::KeptVersions>(screen.retained) ? kept_download_failed
                                                                                                    : unloaded_download_failed);
    screen.problem.reset();
    screen.saving = cx.spawn([saving = std::move(saving), failed](vorn::WeakEntity<WritingView> self,
                                                                 vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto saved = co_await std::move(saving);
        if (!saved) {
            util::log::warn(target, "the recovery file could not be saved: {}", saved.error().message);
        }
        auto alive = self.update(cx, [&](WritingView& view, vorn::Context<WritingView>& cx) {
            auto* recovery = std::get_if<Recovery>(&view.content_);
            if (recovery == nullptr) {
                return;
            }
            auto& screen = *recovery->screen;
            if (!saved) {
                screen.problem = failed;
            } else if (*saved) {
                screen.notice = util::SharedString(fmt::format("Recovery file saved to {}.", (*saved)->string()));
            }
            cx.notify();
        });
        if (!alive) {
            util::log::debug(target, "the page closed while its recovery file was saved");
        }
    });
    cx.notify();
}

}  // namespace workspace::writing_view
