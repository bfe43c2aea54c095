// The driver's list of tools.

#include "computer/driver/tool_list.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "util/json_writer.h"

namespace computer::driver {

namespace {

struct Key {
    std::string_view name;
    std::string_view type;
    std::string_view description;
};

// How a call names what it acts on; every application tool takes these.
constexpr std::array<Key, 8> naming_keys{{
    {"session", "string", "The session the call belongs to, as start_session made it."},
    {"pid", "integer", "The process id of the app, as list_apps gives it."},
    {"app", "string", "The app's name or id, when it alone names one running app."},
    {"bundle_id", "string", "The app's id (its desktop entry's name)."},
    {"window_id", "integer", "An X window of the app; else its active or first window on screen."},
    {"element_token", "string", "An element of a snapshot, as get_window_state lists it."},
    {"x", "number", "Across the window, in pixels, when no element is named."},
    {"y", "number", "Down the window, in pixels, when no element is named."},
}};

struct Tool {
    std::string_view name;
    std::string_view description;
    bool names_app;
    std::initializer_list<Key> keys;
    std::initializer_list<std::string_view> required;
};

void write_key(util::json::Writer& schema, Key const& key)
{
    schema.key(key.name).begin_object().key("type").string(key.type).key("description").string(key.description).end_object();
}

void write_schema(util::json::Writer& schema, Tool const& tool)
{
    schema.begin_object().key("type").string("object").key("properties").begin_object();
    if (tool.names_app) {
        for (auto const& key : naming_keys) {
            write_key(schema, key);
        }
    } else {
        write_key(schema, {"session", "string", naming_keys[0].description});
    }
    // No tool repeats a naming key, so each key is written once.
    for (auto const& key : tool.keys) {
        write_key(schema, key);
    }
    schema.end_object();
    if (tool.required.size() > 0) {
        schema.key("required").begin_array();
        for (auto const name : tool.required) {
            schema.string(name);
        }
        schema.end_array();
    }
    schema.end_object();
}

Key const screenshot{"include_screenshot", "boolean", "Whether the window's picture comes with the answer."};
Key const dimension{"max_image_dimension", "integer", "The longer side of the picture at most, in pixels (1280)."};
Key const scope{"scope", "string", "\"desktop\" names the whole screen."};

std::initializer_list<Tool> const& tools()
{
    static std::initializer_list<Tool> const all{
        {"start_session", "Starts or renews a session, which keeps the snapshots its calls read.", false, {}, {"session"}},
        {"set_agent_cursor_enabled", "Keeps whether an agent cursor is wanted; none is drawn on this desktop.", false,
         {{"enabled", "boolean", "Whether the agent cursor is wanted."}}, {"enabled"}},
        {"list_apps", "Lists the running apps that show windows, with their windows.", false, {}, {}},
        {"list_windows", "Lists the client windows front to back: id, pid, title, state and geometry.", false,
         {{"pid", "integer", "Only this app's windows."}}, {}},
        {"launch_app", "Starts an installed app by its desktop entry, with files or pages to open.", false,
         {{"bundle_id", "string", "The desktop entry's name, without \".desktop\"."},
          {"name", "string", "The app's name; carries nothing here."},
          {"urls", "array", "Absolute paths and http(s) addresses for the app to open."},
          {"start_minimized", "boolean", "Whether its first window is iconified."},
          {"aumid", "string", "Carries nothing here."}},
         {"bundle_id"}},
        {"get_window_state", "Reads a window's elements as a snapshot, with its picture when asked.", true,
         {screenshot, dimension, scope}, {}},
        {"get_desktop_state", "Looks at the whole screen: its picture and its windows.", false, {dimension}, {}},
        {"zoom", "Looks at a rectangle of a window, scaled to max_image_dimension.", true,
         {{"width", "number", "The rectangle's width in window pixels."},
          {"height", "number", "The rectangle's height in window pixels."},
          dimension},
         {"width", "height"}},
        {"click", "Clicks an element (its action, else the pointer at its centre) or a point.", true, {scope}, {}},
        {"double_click", "Clicks twice at an element or a point.", true, {scope}, {}},
        {"right_click", "Clicks the right button at an element or a point.", true, {scope}, {}},
        {"type_text", "Types text at the element's caret, or the focused one's.", true,
         {{"text", "string", "What to type."}}, {"text"}},
        {"set_value", "Sets an element's value: a number for a slider, the contents for a text field.", true,
         {{"value", "string", "The new value."}}, {"value"}},
        {"press_key", "Presses one key by its name (\"Return\", \"F5\", \"a\").", true,
         {{"key", "string", "The key's name."}}, {"key"}},
        {"hotkey", "Presses a combination: modifiers down in order, the key, then up.", true,
         {{"keys", "array", "\"ctrl\", \"shift\", \"alt\", \"super\" and then one key."}}, {"keys"}},
        {"scroll", "Scrolls at an element or a point.", true,
         {{"direction", "string", "\"up\", \"down\", \"left\" or \"right\"."},
          {"amount", "integer", "How many steps (3)."}},
         {"direction"}},
        {"invoke_menu", "Chooses a menu item by the names along its path.", true,
         {{"path", "array", "The menu's name and each item's, in order."}}, {"path"}},
        {"run_steps", "Runs acting tools in order, stopping at the first failure, then reads the window.", true,
         {{"steps", "array", "Each step: {\"tool\": name, \"arguments\": {...}}."},
          {"observe", "object", "get_window_state's keys for the reading after the steps."}},
         {"steps"}},
        {"clipboard_read", "Reads the clipboard's text.", false, {}, {}},
        {"clipboard_write", "Puts text on the clipboard.", false, {{"text", "string", "The text."}}, {"text"}},
    };
    return all;
}

}  // namespace

bool is_tool(std::string_view name)
{
    for (auto const& tool : tools()) {
        if (tool.name == name) {
            return true;
        }
    }
    return false;
}

std::string tool_list()
{
    // Keys that name the tools' arguments: written by hand, as JSON Schema documents are.
    util::json::Writer listed;
    listed.begin_object().key("tools").begin_array();
    for (auto const& tool : tools()) {
        listed.begin_object().key("name").string(tool.name).key("description").string(tool.description).key("inputSchema");
        write_schema(listed, tool);
        listed.end_object();
    }
    listed.end_array().end_object();
    // Every text of the list is the driver's own, so nothing fails the writer.
    return std::move(listed).finish().value();
}

}  // namespace computer::driver
