#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/vael/command.h"
#include "companion/host/refused.h"

// The companion's tool policy for computer use: which driver tools it may call, and the arguments
// made safe before any call leaves the application: a JSON object, no files written by the driver,
// a launch only of an installed app by its identifier, screenshots bounded, and a named subject
// for every tool that acts on an app.
namespace workspace::vael::actions::tools {

enum class Concerns : std::uint8_t { nothing, app, desktop, clipboard };
enum class Screenshot : std::uint8_t { never, on_request, always };

struct Tool {
    std::string_view name;
    Concerns subject = Concerns::nothing;
    Screenshot screenshot = Screenshot::never;
    bool acts = false;
};

// The tool of that exact name (letter case counts); none when the companion is not given it.
Tool const* tool_named(std::string_view name);

// What a call concerns, as the driver's answers and the writer's permissions name it.
struct Subject {
    struct Pid {
        std::int64_t pid;
        bool operator==(Pid const&) const = default;
    };
    struct Named {
        std::string name;
        bool operator==(Named const&) const = default;
    };
    struct Bundle {
        std::string id;
        bool operator==(Bundle const&) const = default;
    };
    // The snapshot an element token was read from.
    struct Snapshot {
        std::string id;
        bool operator==(Snapshot const&) const = default;
    };
    struct Desktop {
        bool operator==(Desktop const&) const = default;
    };
    struct Clipboard {
        bool operator==(Clipboard const&) const = default;
    };
    std::variant<Pid, Snapshot, Named, Bundle, Desktop, Clipboard> value;
    bool operator==(Subject const&) const = default;
};

// Adds the subject unless it is listed already.
void add(std::vector<Subject>& subjects, Subject subject);

// A call that passed the checks: its arguments as JSON (each key once), its tool and whether the driver
// will take a screenshot.
struct Prepared {
    Tool const* tool = nullptr;
    std::string arguments;
    bool screenshot = false;
    std::vector<Subject> subjects;
};

// The driver is never asked to write a file: any object at any depth naming one.
bool writes_files(std::string_view arguments_json);

// Checks and prepares the call; the refusal (no context, outcome failed) of the first check that
// fails. `home` resolves a launch's file paths.
[[nodiscard]] std::expected<Prepared, std::unique_ptr<Refused>> checked(api::vael::command::UseComputer const& call,
                                                                        std::optional<std::string_view> home);

}  // namespace workspace::vael::actions::tools
