// The driver's tools on the writer's X11 desktop.

#include "computer/driver/tools.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "computer/desktop/documents.h"
#include "computer/desktop/open_apps.h"
#include "computer/desktop/x11_snapshot.h"
#include "computer/driver/accessibility.h"
#include "computer/driver/answers.h"
#include "computer/driver/clipboard.h"
#include "computer/driver/display.h"
#include "computer/driver/image.h"
#include "computer/driver/keys.h"
#include "computer/driver/launch.h"

namespace computer::driver {

namespace {

Outcome failed(Code code, std::string sentence)
{
    return Outcome::of({code, std::move(sentence)});
}

std::string line_of(Window const& window)
{
    return fmt::format("{} pid {} \"{}\" {}{}{} {}x{}+{}+{}", window.id, window.pid, window.title,
                       window.on_screen ? "on screen" : "off screen", window.hidden ? ", hidden" : "", window.active ? ", active" : "",
                       window.geometry.width, window.geometry.height, window.geometry.x, window.geometry.y);
}

// The windows a call may see: every client window but the host's.
std::vector<Window> others(std::vector<Window> windows, Host const& host)
{
    std::erase_if(windows, [&](Window const& w) { return (host.pid > 0 && w.pid == host.pid) || (!host.bundle_id.empty() && w.instance == host.bundle_id); });
    return windows;
}

// Attaches a picture of a rectangle of the root, scaled for the host.
std::optional<Failure> attach_picture(Outcome& outcome, Display const& display, Geometry area, Arguments const& arguments)
{
    auto picture = display.picture(area);
    if (!picture) {
        return picture.error();
    }
    auto png = png_of(scaled(*picture, image_dimension(arguments)));
    if (!png) {
        return png.error();
    }
    outcome.png = std::move(*png);
    return std::nullopt;
}

constexpr std::array<std::string_view, 9> acting_tools{"click",     "double_click", "right_click", "type_text", "set_value",
                                                       "press_key", "hotkey",       "scroll",      "invoke_menu"};

bool is_acting(std::string_view name)
{
    return std::ranges::find(acting_tools, name) != acting_tools.end();
}

Failure no_tree(std::string_view what)
{
    return {Code::not_accessible, fmt::format("The window offers no accessibility tree, so {} cannot be done there.", what)};
}

[[nodiscard]] std::expected<std::vector<std::uint32_t>, Failure> hotkey_of(Arguments const& arguments)
{
    auto const* at = arguments.find("keys");
    if (at == nullptr || !at->is(util::json::Value::Type::Array) || at->items.empty() ||
        !std::ranges::all_of(at->items, [](util::json::Value const& k) { return k.is(util::json::Value::Type::String); })) {
        return std::unexpected(Failure{Code::invalid_arguments, "Give the keys as a list: the modifiers, then one key."});
    }
    std::vector<std::uint32_t> keys;
    for (auto const& named : at->items.first(at->items.size() - 1)) {
        auto const modifier = modifier_named(std::string(named.text));
        if (!modifier) {
            return std::unexpected(Failure{Code::invalid_arguments, "Only ctrl, shift, alt and super come before a hotkey's key."});
        }
        keys.push_back(*modifier);
    }
    auto const key = keysym_named(std::string(at->items.back().text));
    if (!key) {
        return std::unexpected(Failure{Code::invalid_arguments, "The hotkey's last key has no name this keyboard knows."});
    }
    keys.push_back(*key);
    return keys;
}

// The wheel button of the direction asked, and how many steps.
[[nodiscard]] std::expected<std::pair<std::uint8_t, int>, Failure> scroll_of(Arguments const& arguments)
{
    auto const direction = arguments.text("direction").value_or("");
    constexpr std::array<std::pair<std::string_view, std::uint8_t>, 4> buttons{{{"up", 4}, {"down", 5}, {"left", 6}, {"right", 7}}};
    auto const found = std::ranges::find(buttons, direction, &std::pair<std::string_view, std::uint8_t>::first);
    if (found == buttons.end()) {
        return std::unexpected(Failure{Code::invalid_arguments, "Scroll up, down, left or right."});
    }
    int steps = 3;
    if (auto const* at = arguments.find("amount")) {
        auto const amount = whole_number(*at);
        if (!amount || *amount < 1 || *amount > 100) {
            return std::unexpected(Failure{Code::invalid_arguments, "Scroll by a whole number of steps from 1 to 100."});
        }
        steps = int(*amount);
    }
    return std::pair{found->second, steps};
}

}  // namespace

Tools::Tools(Display& display, Clipboard& clipboard, Accessibility const* accessibility, Host host)
    : display_(display), clipboard_(clipboard), accessibility_(accessibility), host_(std::move(host))
{
}

Outcome Tools::run(std::string_view name, Arguments const& arguments)
{
    if (name == "start_session" || name == "set_agent_cursor_enabled") {
        return session_tool(name, arguments);
    }
    if (name == "list_apps") {
        return list_apps();
    }
    if (name == "list_windows") {
        return list_windows(arguments);
    }
    if (name == "launch_app") {
        return launch_app(arguments);
    }
    if (name == "get_window_state") {
        return window_state(arguments);
    }
    if (name == "get_desktop_state") {
        return desktop_state(arguments);
    }
    if (name == "zoom") {
        return zoom(arguments);
    }
    if (name == "run_steps") {
        return run_steps(arguments);
    }
    if (name == "clipboard_read" || name == "clipboard_write") {
        return clipboard_tool(name, arguments);
    }
    return acting(name, arguments);
}

Outcome Tools::session_tool(std::string_view name, Arguments const& arguments)
{
    auto const session = arguments.text("session");
    if (!session) {
        return failed(Code::invalid_arguments, "Name the session with session.");
    }
    if (name == "start_session") {
        sessions_.start(*session);
        return {fmt::format("Session {} started.", *session), std::nullopt, content(SessionAnswer{*session, std::nullopt}), false};
    }
    auto const enabled = arguments.flag("enabled");
    if (!enabled) {
        return failed(Code::invalid_arguments, "Say with enabled whether the agent cursor is wanted.");
    }
    sessions_.start(*session).agent_cursor = *enabled;
    // This desktop draws no agent cursor either way; the flag is kept for the session.
    return {fmt::format("The agent cursor is {} for session {}.", *enabled ? "on" : "off", *session), std::nullopt,
            content(SessionAnswer{*session, *enabled}), false};
}

Outcome Tools::list_apps()
{
    auto* const connection = display_.connection();
    // The listing the host's requests tell the companion of, so ids and pids agree, from the host's
    // point of view: its own windows are not among the apps.
    auto apps = open::open_apps_on(connection, host_.pid, open::accessibility_bus(open::accessibility_bus_on(connection)));
    std::erase_if(apps, [&](open::OpenApp const& app) { return !host_.bundle_id.empty() && app.bundle_id == host_.bundle_id; });
    Outcome outcome;
    for (auto const& app : apps) {
        outcome.text += fmt::format("{}{} ({}) pid {}{}: {} window{}", outcome.text.empty() ? "" : "\n", app.name, app.bundle_id, app.pid,
                                    app.frontmost ? ", frontmost" : "", app.windows.size(), app.windows.size() == 1 ? "" : "s");
    }
    if (apps.empty()) {
        outcome.text = "No app shows a window.";
    }
    outcome.structured = content(AppList{std::move(apps)});
    return outcome;
}

Outcome Tools::list_windows(Arguments const& arguments)
{
    std::optional<std::int64_t> pid;
    if (auto const* at = arguments.find("pid")) {
        pid = whole_number(*at);
        if (!pid) {
            return failed(Code::invalid_arguments, "A pid is a whole number.");
        }
    }
    Outcome outcome;
    WindowList listed{others(display_.windows(), host_)};
    if (pid) {
        std::erase_if(listed.windows, [&](Window const& window) { return window.pid != *pid; });
    }
    for (auto const& window : listed.windows) {
        outcome.text += (outcome.text.empty() ? "" : "\n") + line_of(window);
    }
    if (outcome.text.empty()) {
        outcome.text = "No window.";
    }
    outcome.structured = content(listed);
    return outcome;
}

Outcome Tools::desktop_state(Arguments const& arguments)
{
    Outcome outcome;
    WindowList listed{others(display_.windows(), host_)};
    outcome.text = fmt::format("The screen, {}x{}.", display_.screen().width, display_.screen().height);
    for (auto const& window : listed.windows) {
        outcome.text += "\n" + line_of(window);
    }
    if (auto refused = attach_picture(outcome, display_, display_.screen(), arguments)) {
        return Outcome::of(*refused);
    }
    outcome.structured = content(listed);
    return outcome;
}

std::expected<Tools::Target, Failure> Tools::target(Arguments const& arguments)
{
    auto const windows = display_.windows();
    if (names_desktop(arguments)) {
        return Target{0, Window{0, 0, "", "", "", true, false, false, display_.screen()}, true};
    }
    auto const running = [&] { return open::open_apps_on(display_.connection(), 0, std::nullopt); };
    auto const pid = named_pid(arguments, windows, running, host_, sessions_.of(arguments));
    if (!pid) {
        return std::unexpected(pid.error());
    }
    // An element's window is its snapshot's, unless the call names another.
    std::optional<std::uint32_t> element_window;
    if (auto const token = arguments.text("element_token"); token && !arguments.contains("window_id")) {
        auto const snapshot = sessions_.of(arguments).snapshot_of(*token);
        if (!snapshot) {
            return std::unexpected(snapshot.error());
        }
        if ((*snapshot)->pid != *pid) {
            return std::unexpected(Failure{Code::invalid_arguments, "That element belongs to another app."});
        }
        element_window = (*snapshot)->window;
    }
    auto const window = named_window(arguments, *pid, windows, element_window);
    if (!window) {
        return std::unexpected(window.error());
    }
    return Target{*pid, *window, false};
}

Outcome Tools::window_state(Arguments const& arguments)
{
    auto const target = this->target(arguments);
    if (!target) {
        return Outcome::of(target.error());
    }
    auto const& window = target->window;
    std::optional<Accessibility::Read> read;
    if (accessibility_ != nullptr && !target->desktop) {
        auto got = accessibility_->read(target->pid, window);
        if (!got) {
            return Outcome::of(got.error());
        }
        read = std::move(*got);
    }
    std::vector<std::string> lines = read ? read->lines : std::vector<std::string>();
    auto const& snapshot = sessions_.of(arguments).keep(target->pid, window.id, read ? std::move(read->elements) : std::vector<Element>());
    Outcome outcome;
    outcome.text = fmt::format("Snapshot {} of window {} \"{}\", {}x{}+{}+{}.", snapshot.id, window.id, window.title, window.geometry.width,
                               window.geometry.height, window.geometry.x, window.geometry.y);
    WindowState state{snapshot.id, target->pid, window.id, {}};
    if (!read) {
        outcome.text += "\nThe window offers no accessibility tree: only its title and geometry are known.";
    }
    for (std::size_t n = 0; n < lines.size(); ++n) {
        auto const token = token_of(snapshot.id, n);
        outcome.text += fmt::format("\n{} {}", token, lines[n]);
        state.elements.push_back({token, lines[n]});
    }
    // Anything but true, a text or a number included, asks for no picture.
    if (arguments.flag("include_screenshot") == true) {
        if (auto refused = attach_picture(outcome, display_, window.geometry, arguments)) {
            return Outcome::of(*refused);
        }
    }
    outcome.structured = content(state);
    return outcome;
}

Outcome Tools::zoom(Arguments const& arguments)
{
    // x and y place the rectangle here, not an element's point.
    auto const number = [&](char const* key) -> std::optional<double> {
        auto const* at = arguments.find(key);
        return at != nullptr ? finite_number(*at) : std::nullopt;
    };
    auto const x = number("x").value_or(0), y = number("y").value_or(0);
    auto const width = number("width"), height = number("height");
    if (!width || !height || *width < 1 || *height < 1 || *width > 1 << 15 || *height > 1 << 15 || std::abs(x) > 1 << 15 ||
        std::abs(y) > 1 << 15) {
        return failed(Code::invalid_arguments, "Give the rectangle's width and height in window pixels, at least 1 each.");
    }
    auto const target = this->target(arguments);
    if (!target) {
        return Outcome::of(target.error());
    }
    Geometry const area{target->window.geometry.x + std::int32_t(x), target->window.geometry.y + std::int32_t(y), std::uint32_t(*width),
                        std::uint32_t(*height)};
    Outcome outcome;
    outcome.text = fmt::format("{}x{} at {},{} of window {}.", area.width, area.height, std::int32_t(x), std::int32_t(y), target->window.id);
    if (auto refused = attach_picture(outcome, display_, area, arguments)) {
        return Outcome::of(*refused);
    }
    outcome.structured = content(Acted{target->pid, target->window.id});
    return outcome;
}

std::expected<Tools::Asked, Failure> Tools::asked_of(std::string_view name, Arguments const& arguments)
{
    if (name == "type_text") {
        auto const text = arguments.text("text");
        if (!text) {
            return std::unexpected(Failure{Code::invalid_arguments, "Give the text to type with text."});
        }
        auto const keysyms = keysyms_of(*text);
        if (!keysyms) {
            return std::unexpected(Failure{Code::unsupported, "Some of that text has no key to type it with."});
        }
        return Asked{.keys = *keysyms};
    }
    if (name == "press_key") {
        auto const key = arguments.text("key");
        auto const keysym = key ? keysym_named(*key) : std::nullopt;
        if (!keysym) {
            return std::unexpected(Failure{Code::invalid_arguments, "Name the key with key, as \"Return\", \"F5\" or \"a\"."});
        }
        return Asked{.keys = {*keysym}};
    }
    if (name == "hotkey") {
        auto keys = hotkey_of(arguments);
        if (!keys) {
            return std::unexpected(keys.error());
        }
        return Asked{.keys = std::move(*keys)};
    }
    if (name == "scroll") {
        auto const scroll = scroll_of(arguments);
        if (!scroll) {
            return std::unexpected(scroll.error());
        }
        return Asked{.scroll_button = scroll->first, .scroll_amount = scroll->second};
    }
    if (name == "set_value" && !arguments.contains("value")) {
        return std::unexpected(Failure{Code::invalid_arguments, "Give the new value with value."});
    }
    if (name == "invoke_menu") {
        auto const* path = arguments.find("path");
        if (path == nullptr || !path->is(util::json::Value::Type::Array) || path->items.empty()) {
            return std::unexpected(Failure{Code::invalid_arguments, "Give the menu's path as a list of names."});
        }
    }
    return Asked{};
}

Outcome Tools::acting(std::string_view name, Arguments const& arguments)
{
    // What the arguments ask is checked before anything is raised or pressed.
    auto const asked = asked_of(name, arguments);
    if (!asked) {
        return Outcome::of(asked.error());
    }
    auto const target = this->target(arguments);
    if (!target) {
        return Outcome::of(target.error());
    }
    Outcome outcome;
    outcome.structured = content(Acted{target->pid, target->window.id});
    std::optional<Element> element;
    if (auto const token = arguments.text("element_token")) {
        auto const found = sessions_.of(arguments).element(*token);
        if (!found) {
            return Outcome::of(found.error());
        }
        element = *found->element;
    }
    if (name == "invoke_menu") {
        return choose_menu(*target, arguments, std::move(outcome));
    }
    if (name == "set_value") {
        return set_value(element, arguments, std::move(outcome));
    }
    if (element && accessibility_ == nullptr) {
        return Outcome::of(no_tree("acting on an element"));
    }
    if (!target->desktop) {
        display_.activate(target->window);
    }
    if (auto done = act_through_tree(name, *target, element, arguments, *asked, outcome)) {
        return std::move(*done);
    }
    return act_by_input(name, target->window, element, arguments, *asked, std::move(outcome));
}

Outcome Tools::choose_menu(Target const& target, Arguments const& arguments, Outcome outcome)
{
    if (accessibility_ == nullptr) {
        return Outcome::of(no_tree("a menu item"));
    }
    std::vector<std::string> path;
    for (auto const& item : arguments.find("path")->items) {
        if (!item.is(util::json::Value::Type::String)) {
            return failed(Code::invalid_arguments, "Give the menu's path as a list of names.");
        }
        path.push_back(std::string(item.text));
    }
    display_.activate(target.window);
    if (auto const chosen = accessibility_->invoke_menu(target.pid, target.window, path); !chosen) {
        return Outcome::of(chosen.error());
    }
    outcome.text = fmt::format("Chose {}.", path.back());
    return outcome;
}

Outcome Tools::set_value(std::optional<Element> const& element, Arguments const& arguments, Outcome outcome)
{
    if (!element) {
        return failed(Code::invalid_arguments, "Name the element to set with element_token, as "
                                               "get_window_state lists it.");
    }
    if (accessibility_ == nullptr) {
        return Outcome::of(no_tree("setting a value"));
    }
    auto const set = accessibility_->set_value(*element, *arguments.find("value"));
    if (!set) {
        return Outcome::of(set.error());
    }
    if (!*set) {
        return failed(Code::unsupported, "That element takes no such value.");
    }
    outcome.text = "Set the value.";
    return outcome;
}

std::optional<Outcome> Tools::act_through_tree(std::string_view name, Target const& target, std::optional<Element> const& element,
                                               Arguments const& arguments, Asked const& asked, Outcome& outcome)
{
    if (name == "click" && element) {
        // The element's own action first: it works wherever the element lies, on screen or not.
        auto const pressed = accessibility_->press(*element);
        if (!pressed) {
            return Outcome::of(pressed.error());
        }
        if (*pressed) {
            outcome.text = "Pressed the element.";
            return std::move(outcome);
        }
    }
    if (name != "type_text" || accessibility_ == nullptr) {
        return std::nullopt;
    }
    std::optional<Element> editable = element;
    if (!editable) {
        auto focused = accessibility_->focused_editable(target.pid, target.window);
        if (!focused) {
            return Outcome::of(focused.error());
        }
        editable = std::move(*focused);
    }
    if (!editable) {
        return std::nullopt;
    }
    auto const inserted = accessibility_->insert_text(*editable, arguments.text("text").value_or(""));
    if (!inserted) {
        return Outcome::of(inserted.error());
    }
    if (!*inserted) {
        return std::nullopt;
    }
    outcome.text = fmt::format("Typed {} characters at the caret.", asked.keys.size());
    return std::move(outcome);
}

Outcome Tools::act_by_input(std::string_view name, Window const& window, std::optional<Element> const& element, Arguments const& arguments,
                            Asked const& asked, Outcome outcome)
{
    auto const point = named_point(arguments);
    auto centre = std::pair{window.geometry.x + std::int32_t(window.geometry.width / 2),
                            window.geometry.y + std::int32_t(window.geometry.height / 2)};
    if (element) {
        auto const extents = accessibility_->extents(*element);
        if (!extents) {
            return Outcome::of(extents.error());
        }
        if (!*extents || (*extents)->width == 0 || (*extents)->height == 0) {
            return failed(Code::not_accessible, "That element says neither how to press it nor where it lies.");
        }
        centre = {(*extents)->x + std::int32_t((*extents)->width / 2), (*extents)->y + std::int32_t((*extents)->height / 2)};
    }
    auto const at = point && !element ? std::pair{window.geometry.x + std::int32_t(std::lround(point->first)),
                                                  window.geometry.y + std::int32_t(std::lround(point->second))}
                                      : centre;
    if (name == "click" || name == "double_click" || name == "right_click") {
        // Without an element or a point, the window's middle.
        display_.click(at.first, at.second, name == "right_click" ? 3 : 1, name == "double_click" ? 2 : 1);
        outcome.text =
            fmt::format("Clicked at {},{} of window {}.", at.first - window.geometry.x, at.second - window.geometry.y, window.id);
    } else if (name == "scroll") {
        display_.move_pointer(at.first, at.second);
        for (int i = 0; i < asked.scroll_amount; ++i) {
            display_.button(asked.scroll_button, true);
            display_.button(asked.scroll_button, false);
        }
        display_.sync();
        outcome.text = fmt::format("Scrolled {} by {}.", arguments.text("direction").value_or(""), asked.scroll_amount);
    } else if (name == "hotkey") {
        if (!display_.chord(asked.keys)) {
            return failed(Code::unsupported, "This keyboard has no key for part of that hotkey.");
        }
        outcome.text = "Pressed the hotkey.";
    } else {
        // type_text and press_key: every key is found before the first is pressed.
        for (auto const keysym : asked.keys) {
            if (!display_.tap(keysym)) {
                return failed(Code::unsupported,
                              name == "type_text" ? "Some of that text has no key on this keyboard." : "This keyboard has no such key.");
            }
        }
        outcome.text = name == "type_text" ? fmt::format("Typed {} characters by keys.", asked.keys.size()) : "Pressed the key.";
    }
    return outcome;
}

Outcome Tools::run_steps(Arguments const& arguments)
{
    using Type = util::json::Value::Type;
    auto const* steps = arguments.find("steps");
    if (steps == nullptr || !steps->is(Type::Array)) {
        return failed(Code::invalid_arguments, "Give the steps as a list of {\"tool\", \"arguments\"}.");
    }
    for (auto const& step : steps->items) {
        auto const* tool = step.is(Type::Object) ? member(step, "tool") : nullptr;
        auto const* given = step.is(Type::Object) ? member(step, "arguments") : nullptr;
        if (tool == nullptr || !tool->is(Type::String) || !is_acting(tool->text) || (given != nullptr && !given->is(Type::Object))) {
            return failed(Code::invalid_arguments, "Each step names an acting tool and gives its arguments as an object.");
        }
    }
    // A step names its app, window and session as the call does, unless it says otherwise.
    std::size_t done = 0;
    for (auto const& step : steps->items) {
        auto const tool = member(step, "tool")->text;
        auto outcome = acting(tool, arguments.step(member(step, "arguments")));
        if (outcome.is_error) {
            outcome.text += fmt::format("\nStep {} ({}) failed; the {} before it were done.", done + 1, tool, done);
            return outcome;
        }
        ++done;
    }
    auto const* observe = arguments.find("observe");
    auto observed = window_state(arguments.step(observe != nullptr && observe->is(Type::Object) ? observe : nullptr));
    if (!observed.is_error) {
        observed.text = fmt::format("Ran {} step{}.\n{}", done, done == 1 ? "" : "s", observed.text);
    }
    return observed;
}

Outcome Tools::clipboard_tool(std::string_view name, Arguments const& arguments)
{
    if (name == "clipboard_read") {
        auto const text = clipboard_.read();
        if (!text) {
            return failed(Code::timed_out, "The clipboard's owner did not give its text within 2 seconds.");
        }
        return {*text, std::nullopt, content(ClipboardText{*text}), false};
    }
    auto const text = arguments.text("text");
    if (!text) {
        return failed(Code::invalid_arguments, "Give the text for the clipboard with text.");
    }
    clipboard_.write(*text);
    return {fmt::format("The clipboard holds {} bytes of text.", text->size()), std::nullopt, "{}", false};
}

}  // namespace computer::driver
