#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/vael/run.h"
#include "computer/apps/said.h"
#include "vorn/app/app.h"
#include "companion/host/refused.h"
#include "workspace/vael/actions/tool_checks.h"
#include "workspace/vael/apps/subjects.h"

// The companion's "use_computer": a call of the driver's tools on the writer's other applications,
// checked, looked up and sent through the driver service, its answer bounded for the receipt.
namespace workspace::vael::actions {
class Executors;
}  // namespace workspace::vael::actions

namespace workspace::vael::apps {

// The longest text of a tool's answer the receipt carries.
inline constexpr std::size_t longest_tool_text = 39'900;

// "Listed the apps and windows (list_apps).", "Acted in Zenity (type_text).", or for a tool that
// failed "click in Zenity failed: <its first line>".
std::string summary(actions::tools::Tool const& tool, std::vector<Subject> const& reached, ::computer::apps::Said const& said);

// The receipt of the driver's answer; a refusal, with the tool's code, when the tool failed.
[[nodiscard]] actions::Carried result_of(actions::tools::Tool const& tool, std::vector<Subject> const& reached, ::computer::apps::Said const& said);

// Installs the dispatcher's row for "use_computer".
void install(actions::Executors& rows);

}  // namespace workspace::vael::apps
