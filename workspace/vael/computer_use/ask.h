#pragma once

#include <optional>
#include <string_view>

#include "vorn/app/app.h"
#include "vorn/base/runtime.h"
#include "workspace/local/local_store.h"

// Asking the writer for computer use. Where the design asks the system for its permissions, this
// desktop has none to ask: the writer's own answer in the window's prompt is the permission, kept
// as the feature's switch.
namespace workspace::vael::computer_use {

enum class Ask { ReadFiles, UseApps, Everything };

inline constexpr std::string_view allow = "Allow";
inline constexpr std::string_view refuse = "Not now";
inline constexpr std::string_view files_question = "Let Vael find and read your documents?";
inline constexpr std::string_view apps_question = "Let Vael use the other apps on this computer?";
inline constexpr std::string_view asking_detail = "You can change this in Settings › Vael › Computer use.";

// For each switch of `ask` that holds no answer yet, files first, asks in the window and keeps
// "on" or "off"; a prompt that goes unanswered keeps nothing. A switch already answered, or one
// that cannot be read, is not asked. Never fails; a window that closes ends the asking.
vorn::Task<void> ask_consent(local::LocalStore local, Ask ask, vorn::AsyncWindowContext cx);

// What the system itself lets the switches of `ask` reach, one step after another, each kept where
// it has a record: for files, whether the Desktop, Documents and Downloads folders open and
// whether the notes bridge lets Orlith read notes; for everything, the microphone. Using apps has
// nothing of the system's to ask here. Never fails; what goes wrong is logged.
vorn::Task<void> ask_system(local::LocalStore local, Ask ask, vorn::BackgroundExecutor background);

// Which of `ask` the switches turned on: none when neither is.
std::optional<Ask> allowed_of(bool reads_files, bool uses_apps);

}  // namespace workspace::vael::computer_use
