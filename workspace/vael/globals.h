#pragma once

#include <functional>
#include <vector>

#include "computer/desktop/open_app.h"

// Globals start-up sets for the whole run; the workspace reads whether they exist.
namespace workspace::vael {

// The companion is offered (the deployment enables it).
struct ShowVael {};

namespace computer {
// Lists the applications open on this computer; the companion's requests carry the list.
struct OpenApps {
    std::function<std::vector<::computer::open::OpenApp>()> list;
};
}  // namespace computer

namespace computer_use {
// While present, a new workspace may ask the writer to allow computer use.
struct AskForComputerUse {};
}  // namespace computer_use

}  // namespace workspace::vael
