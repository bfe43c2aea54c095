#pragma once

// Markers start-up sets for the whole run; the workspace reads whether they exist.
namespace workspace::vael {

// The companion is offered (the deployment enables it).
struct ShowVael {};

namespace computer_use {
// While present, a new workspace may ask the writer to allow computer use.
struct AskForComputerUse {};
}  // namespace computer_use

}  // namespace workspace::vael
