#pragma once

#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "computer/desktop/named_app.h"
#include "computer/desktop/open_app.h"
#include "companion/host/refused.h"
#include "workspace/vael/actions/tool_checks.h"

namespace util::json {
struct Value;
}

// What a computer-use call reaches, looked up among the applications open now.
namespace workspace::vael::apps {

using ::computer::apps::App;

struct Screen {
    bool operator==(Screen const&) const = default;
};
struct Clipboard {
    bool operator==(Clipboard const&) const = default;
};
using Subject = std::variant<App, Screen, Clipboard>;

// "TextEdit", "your screen", "your clipboard".
std::string label(Subject const& subject);

struct Lookup {
    std::vector<::computer::open::OpenApp> open;
    // The installed application of a desktop id that does not run.
    std::function<std::optional<App>(std::string_view)> installed;
    std::deque<std::pair<std::string, std::int32_t>> snapshots;
    // This program, which the companion never acts on through the driver.
    App own;
    std::int32_t own_pid = 0;
};

// Each named thing as what it reaches, in order; the first refusal otherwise.
[[nodiscard]] std::expected<std::vector<Subject>, std::unique_ptr<actions::Refused>> subjects(
    std::vector<actions::tools::Subject> const& named, Lookup const& lookup);

// Every (snapshot id, pid) pair an answer's structured content holds, at any depth, in order.
void remember_snapshots_within(util::json::Value const& value, std::vector<std::pair<std::string, std::int32_t>>& found);

}  // namespace workspace::vael::apps
