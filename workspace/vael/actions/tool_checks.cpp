// The companion's tool policy for computer use.

#include "workspace/vael/actions/tool_checks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>

#include "util/json.h"
#include "util/json_compact.h"
#include "util/json_walk.h"
#include "util/utf8.h"

namespace workspace::vael::actions::tools {

namespace {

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

// A member of the arguments' top level: its key and where its value stands in the text.
struct ArgumentMember {
    std::string key;
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The arguments walked as the strict reader meets them, so that a megabyte of steps is never held
// as a tree: their top level, whether any object at any depth names a written file and, for a tool
// that acts on an app, what the objects name. An object names the snapshot of its last element
// token, then what its members name in their order, a member's object or array of objects naming
// what is within it; only the last of a repeated key counts, and the first sentence met refuses
// the call. What an object's members name stands only once it closes (a later key can repeat an
// earlier one, and a window's app can be named after it), so each open object's findings wait on
// one shared stack.
class ArgumentsWalk final : public util::json::Visitor {
public:
    explicit ArgumentsWalk(bool names) : names_(names) {}

    bool object() const { return root_ == util::json::Value::Type::Object; }
    std::vector<ArgumentMember> const& top() const { return top_; }
    bool asks_for_files() const { return files_; }

    // Adds what the arguments name, or gives the sentence that refuses them.
    std::optional<std::string_view> name_into(std::vector<Subject>& subjects) const
    {
        for (auto const& found : found_) {
            if (!found.refusal.empty()) {
                return found.refusal;
            }
        }
        for (auto const& found : found_) {
            add(subjects, found.subject);
        }
        return std::nullopt;
    }

    void opened(util::json::Value::Type type, std::size_t begin) override
    {
        if (depth_++ == 0) {
            root_ = type;
        } else if (depth_ == 2 && object()) {
            top_.back().begin = begin;
        }
        if (!names_) {
            return;
        }
        if (Open* open = innermost_object(); open != nullptr && keys_.back() == "element_token") {
            open->snapshot.reset();
        }
        open_.push_back(Open{type == util::json::Value::Type::Object, found_.size(), keys_.size()});
    }

    void key(std::string_view key) override
    {
        if (key == "debug_image_out" || key == "screenshot_out_file") {
            files_ = true;
        }
        if (depth_ == 1) {
            top_.push_back({std::string(key)});
        }
        if (!names_) {
            return;
        }
        keys_.push_back(key);
        Open& open = open_.back();
        open.window = open.window || key == "window";
        open.app = open.app || key == "app";
        open.pid = open.pid || key == "pid";
        open.window_id = open.window_id || key == "window_id";
    }

    void scalar(util::json::Value const& value) override
    {
        if (depth_ == 0) {
            root_ = value.type;
        } else if (depth_ == 1 && object()) {
            top_.back().begin = value.begin;
            top_.back().end = value.end;
        }
        Open* open = names_ ? innermost_object() : nullptr;
        if (open == nullptr) {
            return;
        }
        using Type = util::json::Value::Type;
        std::string_view const key = keys_.back();
        std::size_t const member = keys_.size() - 1 - open->keys;
        if (key == "element_token") {
            open->snapshot.reset();
            if (auto const colon = value.text.find(':'); value.is(Type::String) && colon != std::string_view::npos) {
                open->snapshot = value.text.substr(0, colon);
            }
        } else if (key == "pid" && value.is(Type::Number)) {
            auto const pid = value.is_integer_token() ? value.as_signed() : std::nullopt;
            if (!pid || *pid < INT32_MIN || *pid > INT32_MAX) {
                found_.push_back({member, {}, "A pid is a whole number."});
            } else {
                found_.push_back({member, Subject{Subject::Pid{*pid}}, {}});
            }
        } else if (key == "app" && value.is(Type::String)) {
            found_.push_back({member, Subject{Subject::Named{std::string(value.text)}}, {}});
        } else if (key == "bundle_id" && value.is(Type::String)) {
            found_.push_back({member, Subject{Subject::Bundle{std::string(value.text)}}, {}});
        } else if ((key == "kind" || key == "scope") && value.is(Type::String) && value.text == "desktop") {
            found_.push_back({member, Subject{Subject::Desktop{}}, {}});
        }
    }

    void closed(std::size_t end) override
    {
        if (--depth_ == 1 && object()) {
            top_.back().end = end;
        }
        if (!names_) {
            return;
        }
        Open const open = std::move(open_.back());
        open_.pop_back();
        if (open.object) {
            close_object(open);
        } else {
            refused_alone(open.found);
        }
        if (open_.empty()) {
            return;
        }
        if (!open_.back().object) {
            // An array within an array names nothing; an object within one names for the array.
            if (open.object) {
                add_to_array(open.found);
            } else {
                found_.resize(open.found);
            }
            return;
        }
        std::size_t const member = keys_.size() - 1 - open_.back().keys;
        for (std::size_t i = open.found; i < found_.size(); ++i) {
            found_[i].member = member;
        }
    }

private:
    // One finding: a subject, or the sentence why the arguments cannot be named; `member` is the
    // member of the innermost open object it came through.
    struct Found {
        std::size_t member;
        Subject subject;
        std::string_view refusal;
    };
    struct Open {
        bool object;
        std::size_t found;  // where its findings start
        std::size_t keys;   // where its keys start
        bool window = false;
        bool app = false;
        bool pid = false;
        bool window_id = false;
        std::optional<std::string_view> snapshot;
    };

    Open* innermost_object() { return !open_.empty() && open_.back().object ? &open_.back() : nullptr; }

    // A closed object's findings become what it names: its own sentences first, then its snapshot
    // and what the last of each key named.
    void close_object(Open const& open)
    {
        std::string_view refusal;
        if (open.window && !open.app && !open.pid) {
            refusal = "Name a window's app with app or pid.";
        } else if (open.window_id && !open.pid && !open.snapshot) {
            refusal = "Pass the pid of the window's app with window_id.";
        }
        if (!refusal.empty()) {
            found_.resize(open.found);
            found_.push_back({0, {}, refusal});
        } else if (found_.size() > open.found) {
            mark_last_keys(open.keys);
            std::size_t kept = open.found;
            for (std::size_t i = open.found; i < found_.size(); ++i) {
                if (!last_[found_[i].member]) {
                    continue;
                }
                if (kept != i) {
                    found_[kept] = std::move(found_[i]);
                }
                ++kept;
            }
            found_.resize(kept);
            refused_alone(open.found);
        }
        if (open.snapshot && (found_.size() == open.found || found_[open.found].refusal.empty())) {
            found_.insert(found_.begin() + static_cast<std::ptrdiff_t>(open.found),
                          Found{0, Subject{Subject::Snapshot{std::string(*open.snapshot)}}, {}});
        }
        keys_.resize(open.keys);
    }

    // An item's findings, from `from` on, join the open array's. Nothing is ever dropped from an
    // array, so a subject it holds already adds nothing, and after a sentence nothing counts: a
    // run of thousands of steps naming one app keeps it once.
    void add_to_array(std::size_t from)
    {
        std::size_t const first = open_.back().found;
        auto const known = [&](Found const& found, std::size_t end) {
            return std::any_of(found_.begin() + static_cast<std::ptrdiff_t>(first), found_.begin() + static_cast<std::ptrdiff_t>(end),
                               [&](Found const& held) {
                                   return !held.refusal.empty() || (found.refusal.empty() && held.subject == found.subject);
                               });
        };
        std::size_t kept = from;
        for (std::size_t i = from; i < found_.size(); ++i) {
            if (known(found_[i], kept)) {
                continue;
            }
            if (kept != i) {
                found_[kept] = std::move(found_[i]);
            }
            ++kept;
        }
        found_.resize(kept);
    }

    // Findings from `from` on that hold a sentence come to that first sentence alone.
    void refused_alone(std::size_t from)
    {
        for (std::size_t i = from; i < found_.size(); ++i) {
            if (!found_[i].refusal.empty()) {
                Found refusal = std::move(found_[i]);
                found_.resize(from);
                found_.push_back(std::move(refusal));
                return;
            }
        }
    }

    // Which of the closing object's members is the last of its key. Objects are small, so most
    // are compared pair by pair; a long one is sorted instead.
    void mark_last_keys(std::size_t first)
    {
        std::span<std::string_view const> const keys(keys_.data() + first, keys_.size() - first);
        last_.assign(keys.size(), true);
        if (keys.size() <= 16) {
            for (std::size_t i = 0; i < keys.size(); ++i) {
                last_[i] = std::find(keys.begin() + static_cast<std::ptrdiff_t>(i) + 1, keys.end(), keys[i]) == keys.end();
            }
            return;
        }
        order_.resize(keys.size());
        for (std::size_t i = 0; i < order_.size(); ++i) {
            order_[i] = i;
        }
        std::ranges::stable_sort(order_, {}, [&](std::size_t i) { return keys[i]; });
        for (std::size_t i = 0; i + 1 < order_.size(); ++i) {
            if (keys[order_[i]] == keys[order_[i + 1]]) {
                last_[order_[i]] = false;
            }
        }
    }

    bool const names_;
    int depth_ = 0;
    std::optional<util::json::Value::Type> root_;
    std::vector<ArgumentMember> top_;
    bool files_ = false;
    std::vector<Open> open_;
    std::vector<std::string_view> keys_;
    std::vector<Found> found_;
    std::vector<bool> last_;
    std::vector<std::size_t> order_;
};

// A run of steps can be a megabyte, so the arguments are walked by the strict reader, which tells
// where each value stands, and only the top-level values the checks read or change go into a
// tree; every other value is written back as it came. The reader's depth bound also keeps a
// service's deeply nested arguments from overflowing the stack of a recursive writer.
constexpr std::array<std::string_view, 9> read_keys{"pid",  "app",       "window_id", "window",
                                                    "observe", "include_screenshot", "max_image_dimension",
                                                    "urls", "bundle_id"};

// Whether run_steps' "observe" object asks for a screenshot (its last "include_screenshot" is true).
bool asks_for_screenshot(util::json::Value const& observe)
{
    if (!observe.is(util::json::Value::Type::Object)) {
        return false;
    }
    util::json::Value const* asked = nullptr;
    for (auto const& member : observe.members) {
        asked = member.key == "include_screenshot" ? &member.value : asked;
    }
    return asked != nullptr && asked->is(util::json::Value::Type::Bool) && asked->boolean;
}

// The top level as the checks read and change it: each key, the last value given for it (parsed
// for the keys the checks read), and the values the checks set, as JSON texts.
class TopLevel {
public:
    TopLevel(std::vector<ArgumentMember> const& members, std::string_view text) : members_(members), text_(text) {}

    // Parses the values the checks read; false when one is not JSON.
    bool read()
    {
        for (auto const& [key, begin, end] : members_) {
            if (std::ranges::find(read_keys, key) == read_keys.end()) {
                continue;
            }
            auto document = util::json::parse(text_.substr(begin, end - begin));
            if (!document) {
                return false;
            }
            auto const kept = std::ranges::find(read_, std::string_view(key), &Read::key);
            if (kept == read_.end()) {
                read_.push_back(Read{key, std::move(*document)});
            } else {
                kept->document = std::move(*document);
            }
        }
        return true;
    }

    std::vector<ArgumentMember> const& members() const { return members_; }
    bool has(std::string_view key) const { return std::ranges::find(members_, key, &ArgumentMember::key) != members_.end(); }
    // The value of a key the checks read, or null when it is not given.
    util::json::Value const* value(std::string_view key) const
    {
        auto const found = std::ranges::find(read_, key, &Read::key);
        return found == read_.end() ? nullptr : &found->document.root();
    }
    bool is_true(std::string_view key) const
    {
        auto const* found = value(key);
        return found != nullptr && found->is(util::json::Value::Type::Bool) && found->boolean;
    }

    // Sets a key to a JSON text: where it stands, or after the others.
    void set(std::string_view key, std::string json)
    {
        auto const found = std::ranges::find(set_, key, &Set::key);
        if (found == set_.end()) {
            set_.push_back(Set{std::string(key), std::move(json)});
        } else {
            found->json = std::move(json);
        }
    }

    // The arguments written back: each key once, where it last stands, its value as written unless
    // the checks set it, then the keys they added.
    std::string written_back() const
    {
        std::unordered_map<std::string_view, std::size_t> last;
        for (std::size_t i = 0; i < members_.size(); ++i) {
            last[members_[i].key] = i;
        }
        std::string out;
        out.reserve(text_.size() + 64);
        out += '{';
        auto const key_of = [&](std::string_view key) {
            if (out.size() > 1) {
                out += ',';
            }
            util::json::write_string(out, key);
            out += ':';
        };
        for (std::size_t i = 0; i < members_.size(); ++i) {
            auto const& [key, begin, end] = members_[i];
            if (last[key] != i) {
                continue;
            }
            key_of(key);
            auto const changed = std::ranges::find(set_, std::string_view(key), &Set::key);
            out.append(changed != set_.end() ? std::string_view(changed->json) : text_.substr(begin, end - begin));
        }
        for (auto const& [key, json] : set_) {
            if (!has(key)) {
                key_of(key);
                out += json;
            }
        }
        out += '}';
        return out;
    }

private:
    struct Read {
        std::string_view key;
        util::json::Document document;
    };
    struct Set {
        std::string key;
        std::string json;
    };

    std::vector<ArgumentMember> const& members_;
    std::string_view text_;
    std::vector<Read> read_;
    std::vector<Set> set_;
};

// A launch opens an app by its identifier with files or pages to open in it. "path" and
// "launch_path" would let the service start any program on this computer, so they are refused
// with the other extra arguments.
constexpr std::array<std::string_view, 5> launch_allowed{"name", "urls", "aumid", "bundle_id", "start_minimized"};

// Paths of a launch's "urls" resolved against the home folder: "~/x" and relative paths; anything
// with a scheme or already absolute stays. The list as JSON when a path changed.
std::optional<std::string> from_home(util::json::Value const& urls, std::string_view home)
{
    std::string base(home);
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    bool changed = false;
    std::string out = "[";
    for (auto const& entry : urls.items) {
        if (out.size() > 1) {
            out += ',';
        }
        std::string_view const text = entry.text;
        if (!entry.is(util::json::Value::Type::String) || text.empty() || text.starts_with('/') ||
            text.find("://") != std::string_view::npos || text.starts_with("mailto:")) {
            util::json::write_compact(out, entry);
            continue;
        }
        changed = true;
        if (text == "~") {
            util::json::write_string(out, base);
        } else if (text.starts_with("~/")) {
            util::json::write_string(out, base + std::string(text.substr(1)));
        } else {
            util::json::write_string(out, base + "/" + std::string(text));
        }
    }
    out += ']';
    return changed ? std::optional(std::move(out)) : std::nullopt;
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
    ArgumentsWalk walk(false);
    return util::json::walk(arguments_json, {}, walk) && walk.asks_for_files();
}

std::expected<Prepared, Refusal> checked(api::vael::command::UseComputer const& call, std::optional<std::string_view> home)
{
    Prepared prepared;
    prepared.tool = tool_named(call.tool);
    if (!prepared.tool) {
        return std::unexpected(refused("Vael isn't given that tool.", "unsupported_tool"));
    }
    // The text is checked as UTF-8 once, which is faster over a megabyte than string by string;
    // the whole of it is read and walked, but only its top level kept.
    if (!util::utf8::is_valid(call.arguments)) {
        return std::unexpected(invalid(not_object));
    }
    ArgumentsWalk walk(prepared.tool->subject == Concerns::app);
    util::json::Options options;
    options.check_string_utf8 = false;
    if (!util::json::walk(call.arguments, options, walk) || !walk.object()) {
        return std::unexpected(invalid(not_object));
    }
    if (walk.asks_for_files()) {
        return std::unexpected(invalid(written_files));
    }
    TopLevel arguments(walk.top(), call.arguments);
    if (!arguments.read()) {
        return std::unexpected(invalid(not_object));
    }
    auto const& tool = *prepared.tool;
    bool const launch = tool.name == "launch_app";
    if (launch) {
        for (auto const& member : arguments.members()) {
            if (std::ranges::find(launch_allowed, member.key) == launch_allowed.end()) {
                return std::unexpected(invalid(launch_keys));
            }
        }
        if (auto const* urls = arguments.value("urls"); urls != nullptr && urls->is(util::json::Value::Type::Array) && home) {
            if (auto resolved = from_home(*urls, *home)) {
                arguments.set("urls", std::move(*resolved));
            }
        }
    }
    if (tool.name == "get_window_state" && !arguments.has("include_screenshot")) {
        arguments.set("include_screenshot", "false");
    }
    auto const bound = std::to_string(max_image_dimension);
    switch (tool.screenshot) {
    case Screenshot::never:
        break;
    case Screenshot::always:
        prepared.screenshot = true;
        arguments.set("max_image_dimension", bound);
        break;
    case Screenshot::on_request:
        if (tool.name == "run_steps") {
            if (auto const* observe = arguments.value("observe"); observe != nullptr && asks_for_screenshot(*observe)) {
                prepared.screenshot = true;
                std::string bounded;
                util::json::write_with_member(bounded, *observe, "max_image_dimension", bound);
                arguments.set("observe", std::move(bounded));
            }
        } else if (arguments.is_true("include_screenshot")) {
            prepared.screenshot = true;
            arguments.set("max_image_dimension", bound);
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
            auto const* bundle = arguments.value("bundle_id");
            if (bundle == nullptr || !bundle->is(util::json::Value::Type::String)) {
                return std::unexpected(invalid(launch_by_id));
            }
            add(prepared.subjects, Subject{Subject::Bundle{std::string(bundle->text)}});
        }
        if (auto sentence = walk.name_into(prepared.subjects)) {
            return std::unexpected(invalid(*sentence));
        }
        if (prepared.subjects.empty()) {
            return std::unexpected(invalid(name_no_app));
        }
        break;
    }
    prepared.arguments = arguments.written_back();
    return prepared;
}

}  // namespace workspace::vael::actions::tools
