#pragma once

#include <cstdint>
#include <deque>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "api/vael/submission.h"
#include "workspace/vael/actions/refused.h"
#include "workspace/vael/actions/tool_checks.h"

// What a computer-use call reaches, looked up among the applications open now.
namespace workspace::vael::apps {

struct App {
    std::string bundle_id;
    std::string name;
    bool operator==(App const&) const = default;
};

struct Screen {
    bool operator==(Screen const&) const = default;
};
struct Clipboard {
    bool operator==(Clipboard const&) const = default;
};
using Subject = std::variant<App, Screen, Clipboard>;

// "TextEdit", "your screen", "your clipboard".
std::string label(Subject const& subject);

// The running application a name gives: the one whose identifier is the name exactly, else the one
// whose name alone holds the name, ignoring case, and equals it; none rather than a guess.
std::optional<App> find(std::vector<App> const& running, std::string_view name);

struct Lookup {
    std::vector<api::vael::OpenApp> open;
    std::deque<std::pair<std::string, std::int32_t>> snapshots;
    // This program, which the companion never acts on through the driver.
    App own;
    std::int32_t own_pid = 0;
};

// Each named thing as what it reaches, in order; the first refusal otherwise.
[[nodiscard]] std::expected<std::vector<Subject>, std::unique_ptr<actions::Refused>> subjects(
    std::vector<actions::tools::Subject> const& named, Lookup const& lookup);

// Every (snapshot id, pid) pair an answer's structured content holds, at any depth, in order.
void remember_snapshots_within(nlohmann::ordered_json const& value, std::vector<std::pair<std::string, std::int32_t>>& found);

}  // namespace workspace::vael::apps
