// Asking the system for the folders, notes and microphone.

#include <chrono>
#include <variant>

#include "audio/audio.h"
#include "computer/folders.h"
#include "computer/notes.h"
#include "computer/paths.h"
#include "util/log.h"
#include "workspace/local/background.h"
#include "workspace/vael/computer/files.h"
#include "workspace/vael/computer_use/ask.h"
#include "workspace/vael/notes/notes.h"

namespace workspace::vael::computer_use {
namespace {

constexpr std::string_view asking_target = "workspace::vael::computer_use";

// How long the folders may take to answer before this ask is let go; the next ask from the
// settings tries again.
constexpr std::chrono::seconds folders_limit{300};

// The folders' answer, kept; without a home folder nothing is tried, and without an answer in
// time nothing is kept.
void ask_folders(local::LocalStore const& local)
{
    if (auto const home = ::computer::home_folder()) {
        if (auto const answer = ::computer::folders::ask(*home, folders_limit)) {
            computer::keep_folders_allowed(local, *answer == ::computer::folders::Answer::Allowed);
        }
    }
}

// The notes bridge asked whether it lets Orlith read notes: an answer that it does keeps yes, a
// refusal keeps no, anything else (this desktop has no notes host) keeps nothing.
void ask_notes(local::LocalStore const& local)
{
    auto const answered = ::computer::notes::ask(std::nullopt, {"allow"}, false);
    if (answered && std::holds_alternative<::computer::notes::Allowed>(*answered)) {
        notes::keep_allowed(local, true);
        return;
    }
    auto const error = answered ? ::computer::notes::NotesError::no_answer("Notes answered " + ::computer::notes::dump(*answered))
                                : answered.error();
    if (error.which() == ::computer::notes::NotesError::NotPermitted) {
        notes::keep_allowed(local, false);
    }
    util::log::info(asking_target, "this computer didn't let Orlith read Notes: {}", notes::failed(error)->result.summary);
}

}  // namespace

std::optional<Ask> allowed_of(bool reads_files, bool uses_apps)
{
    if (reads_files && uses_apps) {
        return Ask::Everything;
    }
    if (reads_files) {
        return Ask::ReadFiles;
    }
    if (uses_apps) {
        return Ask::UseApps;
    }
    return std::nullopt;
}

vorn::Task<void> ask_system(local::LocalStore local, Ask ask, vorn::BackgroundExecutor background)
{
    if (ask != Ask::UseApps) {
        co_await local::in_background(background, [local] { ask_folders(local); });
        co_await local::in_background(background, [local] { ask_notes(local); });
    }
    if (ask == Ask::Everything) {
        auto const microphone = co_await local::in_background(background, [] { return audio::allow_microphone().has_value(); });
        if (!microphone) {
            util::log::info(asking_target, "the sound server didn't let Orlith use the microphone");
        }
    }
    // X11 gates neither other applications nor the screen: the writer's own switch stands for them.
}

}  // namespace workspace::vael::computer_use
