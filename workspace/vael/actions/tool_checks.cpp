#include "workspace/vael/actions/tool_checks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "util/json.h"
#include "util/utf8.h"

namespace workspace::vael::actions::tools {

namespace {

using nlohmann::json;
using Refusal = std::unique_ptr<Refused>;

constexpr std::array<Tool, 18> table{{
    {"list_apps", Concerns::nothing, Screenshot::never, false},
    {"list_windows", Concerns::nothing, Screenshot::never, false},
    {"launch_app", Concerns::app, Screenshot::never, true},
    {"get_window_state", Concerns::app, Screenshot::on_request, false},
    {"get_desktop_state", Concerns::desktop, Screenshot::always, false},
    {"zoom", Concerns::app, Screenshot::always, false},
    {"click", Concerns::app, Screenshot::never, true},
    {"double_click", Concerns::app, Screenshot::never, true},
    {"right_click", Concerns::app, Screenshot::never, true},
    {"type_text", Concerns::app, Screenshot::never, true},
    {"set_value", Concerns::app, Screenshot::never, true},
    {"press_key", Concerns::app, Screenshot::never, true},
    {"hotkey", Concerns::app, Screenshot::never, true},
    {"scroll", Concerns::app, Screenshot::never, true},
    {"invoke_menu", Concerns::app, Screenshot::never, true},
    {"run_steps", Concerns::app, Screenshot::on_request, true},
    {"clipboard_read", Concerns::clipboard, Screenshot::never, false},
    {"clipboard_write", Concerns::clipboard, Screenshot::never, true},
}};

// Screenshots are bounded so that a call cannot ask the driver for an image of any size.
constexpr int max_image_dimension = 1280;

constexpr std::string_view not_object = "The tool's arguments must be a JSON object.";
constexpr std::string_view written_files =
    "Vael doesn't have the driver write files; leave out screenshot_out_file and debug_image_out.";
constexpr std::string_view launch_keys =
    "Vael opens only an installed app and the files or pages to open in it; extra launch arguments are not allowed.";
constexpr std::string_view launch_by_id = "Open one installed app by its identifier from list_apps.";
constexpr std::string_view name_no_app = "Pass the pid of the app the tool is for, as list_apps or launch_app gives it.";

Refusal invalid(std::string_view sentence) { return refused(sentence, "invalid_arguments"); }

// A text that holds neither name and no "\u" escape (the only way to write one of their letters
// otherwise) names neither, so a long run of steps need not be walked, nor kept as a tree.
bool could_name_files(std::string_view text)
{
    return text.find("debug_image_out") != std::string_view::npos || text.find("screenshot_out_file") != std::string_view::npos ||
           text.find("\\u") != std::string_view::npos;
}

// Walked with a stack of its own: arguments from the service may nest deeply.
bool asks_for_files(util::json::Value const& value, std::string_view text)
{
    if (!could_name_files(text)) {
        return false;
    }
    std::vector<util::json::Value const*> pending{&value};
    while (!pending.empty()) {
        util::json::Value const* at = pending.back();
        pending.pop_back();
        for (auto const& [key, inner] : at->members) {
            if (key == "debug_image_out" || key == "screenshot_out_file") {
                return true;
            }
            pending.push_back(&inner);
        }
        for (auto const& inner : at->items) {
            pending.push_back(&inner);
        }
    }
    return false;
}

// A run of steps can be a megabyte, so the arguments are read by the strict reader, which keeps
// where each value stands, and only the top-level values the checks read or change go into a
// tree; every other value is written back as it came. The reader's depth bound also keeps a
// service's deeply nested arguments from overflowing the stack of a recursive writer.
constexpr std::array<std::string_view, 9> read_keys{"pid",  "app",       "window_id", "window",
                                                    "observe", "include_screenshot", "max_image_dimension",
                                                    "urls", "bundle_id"};

// The top level as the checks see it: every key, its last value where a key repeats, and null in
// place of a value they never read.
std::optional<json> top_level(util::json::Value const& root, std::string_view text)
{
    json top = json::object();
    for (auto const& [key, value] : root.members) {
        json& member = top[std::string(key)];
        member = nullptr;
        if (std::ranges::find(read_keys, key) != read_keys.end()) {
            member = json::parse(text.substr(value.begin, value.end - value.begin), nullptr, false);
            if (member.is_discarded()) {
                return std::nullopt;
            }
        }
    }
    return top;
}

// The arguments written back: each key once, its value as written unless the checks changed it,
// then the keys they added.
std::string written_back(util::json::Value const& root, std::string_view text, json const& before, json const& after)
{
    std::unordered_map<std::string_view, std::size_t> last;
    for (std::size_t i = 0; i < root.members.size(); ++i) {
        last[root.members[i].key] = i;
    }
    std::string out;
    out.reserve(text.size() + 64);
    out += '{';
    auto const key_of = [&](std::string_view key) {
        if (out.size() > 1) {
            out += ',';
        }
        util::json::write_string(out, key);
        out += ':';
    };
    for (std::size_t i = 0; i < root.members.size(); ++i) {
        auto const& [key, value] = root.members[i];
        if (last[key] != i) {
            continue;
        }
        key_of(key);
        std::string const name(key);
        if (after.at(name) != before.at(name)) {
            out += after.at(name).dump();
        } else {
            out.append(text.substr(value.begin, value.end - value.begin));
        }
    }
    for (auto const& [key, value] : after.items()) {
        if (!before.contains(key)) {
            key_of(key);
            out += value.dump();
        }
    }
    out += '}';
    return out;
}

// A launch opens an app by its identifier with files or pages to open in it. "path" and
// "launch_path" would let the service start any program on this computer, so they are refused
// with the other extra arguments.
constexpr std::array<std::string_view, 5> launch_allowed{"name", "urls", "aumid", "bundle_id", "start_minimized"};

// Paths of a launch's "urls" resolved against the home folder: "~/x" and relative paths; anything
// with a scheme or already absolute stays.
void from_home(json& urls, std::string_view home)
{
    std::string base(home);
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    for (auto& entry : urls) {
        if (!entry.is_string()) {
            continue;
        }
        auto const text = entry.get<std::string>();
        if (text.empty() || text.starts_with('/') || text.find("://") != std::string::npos || text.starts_with("mailto:")) {
            continue;
        }
        if (text == "~") {
            entry = base;
        } else if (text.starts_with("~/")) {
            entry = base + text.substr(1);
        } else {
            entry = base + "/" + text;
        }
    }
}

// The last value of a key, which is the one sent on.
util::json::Value const* last_member(util::json::Value const& object, std::string_view key)
{
    util::json::Value const* found = nullptr;
    for (auto const& member : object.members) {
        if (member.key == key) {
            found = &member.value;
        }
    }
    return found;
}

// What one object of the arguments names, and then what the objects within it name, in the order
// met; or the sentence why they cannot be named. The reader's depth bound keeps the recursion short.
std::optional<std::string_view> name_within(util::json::Value const& object, std::vector<Subject>& subjects)
{
    using Type = util::json::Value::Type;
    std::optional<std::string> snapshot;
    if (auto const* token = last_member(object, "element_token"); token != nullptr && token->is(Type::String)) {
        if (auto const colon = token->text.find(':'); colon != std::string_view::npos) {
            snapshot = std::string(token->text.substr(0, colon));
        }
    }
    bool const has_pid = last_member(object, "pid") != nullptr;
    if (last_member(object, "window") != nullptr && last_member(object, "app") == nullptr && !has_pid) {
        return "Name a window's app with app or pid.";
    }
    if (last_member(object, "window_id") != nullptr && !has_pid && !snapshot) {
        return "Pass the pid of the window's app with window_id.";
    }
    if (snapshot) {
        add(subjects, Subject{Subject::Snapshot{std::move(*snapshot)}});
    }
    for (std::size_t i = 0; i < object.members.size(); ++i) {
        auto const& [key, value] = object.members[i];
        if (last_member(object, key) != &value) {
            continue;
        }
        if (key == "pid" && value.is(Type::Number)) {
            auto const pid = value.is_integer_token() ? value.as_signed() : std::nullopt;
            if (!pid || *pid < INT32_MIN || *pid > INT32_MAX) {
                return "A pid is a whole number.";
            }
            add(subjects, Subject{Subject::Pid{*pid}});
        } else if (key == "app" && value.is(Type::String)) {
            add(subjects, Subject{Subject::Named{std::string(value.text)}});
        } else if (key == "bundle_id" && value.is(Type::String)) {
            add(subjects, Subject{Subject::Bundle{std::string(value.text)}});
        } else if ((key == "kind" || key == "scope") && value.is(Type::String) && value.text == "desktop") {
            add(subjects, Subject{Subject::Desktop{}});
        } else if (value.is(Type::Object)) {
            if (auto sentence = name_within(value, subjects)) {
                return sentence;
            }
        } else if (value.is(Type::Array)) {
            for (auto const& item : value.items) {
                if (item.is(Type::Object)) {
                    if (auto sentence = name_within(item, subjects)) {
                        return sentence;
                    }
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

Tool const* tool_named(std::string_view name)
{
    auto const found = std::ranges::find(table, name, &Tool::name);
    return found == table.end() ? nullptr : &*found;
}

void add(std::vector<Subject>& subjects, Subject subject)
{
    if (std::ranges::find(subjects, subject) == subjects.end()) {
        subjects.push_back(std::move(subject));
    }
}

bool writes_files(std::string_view arguments_json)
{
    auto const document = util::json::parse(arguments_json);
    return document && asks_for_files(document->root(), arguments_json);
}

std::expected<Prepared, Refusal> checked(api::vael::command::UseComputer const& call, std::optional<std::string_view> home)
{
    Prepared prepared;
    prepared.tool = tool_named(call.tool);
    if (!prepared.tool) {
        return std::unexpected(refused("Vael isn't given that tool.", "unsupported_tool"));
    }
    // The text is checked as UTF-8 once, which is faster over a megabyte than string by string;
    // the whole of it is read, but only its top level kept unless a key within could ask for a
    // written file, or the tool acts on an app, whose naming is looked for at every depth.
    if (!util::utf8::is_valid(call.arguments)) {
        return std::unexpected(invalid(not_object));
    }
    util::json::Options options;
    options.check_string_utf8 = false;
    if (!could_name_files(call.arguments) && prepared.tool->subject != Concerns::app) {
        options.tree_depth = 1;
    }
    auto const document = util::json::parse(call.arguments, options);
    if (!document || !document->root().is(util::json::Value::Type::Object)) {
        return std::unexpected(invalid(not_object));
    }
    if (asks_for_files(document->root(), call.arguments)) {
        return std::unexpected(invalid(written_files));
    }
    auto const read = top_level(document->root(), call.arguments);
    if (!read) {
        return std::unexpected(invalid(not_object));
    }
    json arguments = *read;
    auto const& tool = *prepared.tool;
    bool const launch = tool.name == "launch_app";
    if (launch) {
        for (auto const& [key, value] : arguments.items()) {
            if (std::ranges::find(launch_allowed, key) == launch_allowed.end()) {
                return std::unexpected(invalid(launch_keys));
            }
        }
        if (auto urls = arguments.find("urls"); urls != arguments.end() && urls->is_array() && home) {
            from_home(*urls, *home);
        }
    }
    if (tool.name == "get_window_state" && !arguments.contains("include_screenshot")) {
        arguments["include_screenshot"] = false;
    }
    switch (tool.screenshot) {
    case Screenshot::never:
        break;
    case Screenshot::always:
        prepared.screenshot = true;
        arguments["max_image_dimension"] = max_image_dimension;
        break;
    case Screenshot::on_request:
        if (tool.name == "run_steps") {
            auto observe = arguments.find("observe");
            if (observe != arguments.end() && observe->is_object() && observe->value("include_screenshot", json()) == true) {
                prepared.screenshot = true;
                (*observe)["max_image_dimension"] = max_image_dimension;
            }
        } else if (arguments.value("include_screenshot", json()) == true) {
            prepared.screenshot = true;
            arguments["max_image_dimension"] = max_image_dimension;
        }
        break;
    }
    switch (tool.subject) {
    case Concerns::nothing:
        break;
    case Concerns::desktop:
        add(prepared.subjects, Subject{Subject::Desktop{}});
        break;
    case Concerns::clipboard:
        add(prepared.subjects, Subject{Subject::Clipboard{}});
        break;
    case Concerns::app:
        if (launch) {
            auto bundle = arguments.find("bundle_id");
            if (bundle == arguments.end() || !bundle->is_string()) {
                return std::unexpected(invalid(launch_by_id));
            }
            add(prepared.subjects, Subject{Subject::Bundle{bundle->get<std::string>()}});
        }
        if (auto sentence = name_within(document->root(), prepared.subjects)) {
            return std::unexpected(invalid(*sentence));
        }
        if (prepared.subjects.empty()) {
            return std::unexpected(invalid(name_no_app));
        }
        break;
    }
    prepared.arguments = written_back(document->root(), call.arguments, *read, arguments);
    return prepared;
}

}  // namespace workspace::vael::actions::tools
