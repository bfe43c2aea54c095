#pragma once

#include <chrono>
#include <optional>

#include "api/vael/command.h"
#include "vorn/app/app.h"
#include "workspace/navigation/place.h"
#include "companion/host/refused.h"

namespace workspace {
class Workspace;
}  // namespace workspace

// Where the companion's navigation goes, and the wait until a page it opened is shown with its
// editor.
namespace workspace::vael::app {

inline constexpr std::string_view opened_sentence = "Opened the requested app destination.";
inline constexpr std::string_view not_ready =
    "The page opened, but its editor is not ready. Resolve any page recovery prompt before continuing.";
// The page wait looks this often, this many times (20 s in all).
inline constexpr std::chrono::milliseconds page_poll{50};
inline constexpr int page_tries = 400;

// The settings section a navigation's `section` names; preferences for anything else.
std::uint8_t settings_section(std::optional<std::string> const& section);

// The place of a navigation command; none for `back`, or when a required id is missing.
std::optional<navigation::Place> vael_place(api::vael::command::Navigation const& navigation);

// Waits until a page of `project` (that page, when one is named) is open with its editor.
vorn::Task<actions::Carried> page_opened(api::projects::ProjectId project, std::optional<api::pages::PageId> page,
                                         vorn::Window& window, vorn::Context<Workspace>& cx);

}  // namespace workspace::vael::app
